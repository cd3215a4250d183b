#pragma once

#include "chart/indicators/MovingAverageIndicator.h"
#include "indicators/IndSMADataSource.h"

namespace quantelo {

// The simple moving average: period 200 by default, at least 1.
class SMAIndicator final : public MovingAverageIndicator {
public:
    QUANTELO_PROPERTY_HOLDER(SMAIndicator)

protected:
    Member member() const override { return {"SMA", 200, 1, ColorEntry::chart_indicator_line_color_2}; }
    std::shared_ptr<IndMADataSource> makeCalculator(const std::shared_ptr<CashItem>& series) const override {
        return IndSMADataSource::make(series, true, period, priceType, -1);
    }
    bool isOwnCalculator(const IndDataSource& calculator) const override {
        return dynamic_cast<const IndSMADataSource*>(&calculator) != nullptr;
    }

private:
    friend class BaseIndicator;
    SMAIndicator() = default;
};

} // namespace quantelo
