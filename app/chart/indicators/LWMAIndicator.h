#pragma once

#include "chart/indicators/MovingAverageIndicator.h"
#include "indicators/IndLWMADataSource.h"

namespace quantelo {

// The linear weighted moving average: period 9 by default, at least 2.
class LWMAIndicator final : public MovingAverageIndicator {
public:
    QUANTELO_PROPERTY_HOLDER(LWMAIndicator)

protected:
    Member member() const override { return {"LWMA", 9, 2, ColorEntry::chart_indicator_line_color_5}; }
    std::shared_ptr<IndMADataSource> makeCalculator(const std::shared_ptr<CashItem>& series) const override {
        return IndLWMADataSource::make(series, true, period, priceType, -1);
    }
    bool isOwnCalculator(const IndDataSource& calculator) const override {
        return dynamic_cast<const IndLWMADataSource*>(&calculator) != nullptr;
    }

private:
    friend class BaseIndicator;
    LWMAIndicator() = default;
};

} // namespace quantelo
