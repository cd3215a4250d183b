#pragma once

#include "chart/indicators/MovingAverageIndicator.h"
#include "indicators/IndEMADataSource.h"

namespace quantelo {

// The exponential moving average: period 13 by default, at least 2.
class EMAIndicator final : public MovingAverageIndicator {
public:
    QUANTELO_PROPERTY_HOLDER(EMAIndicator)

protected:
    Member member() const override { return {"EMA", 13, 2, ColorEntry::chart_indicator_line_color_4}; }
    std::shared_ptr<IndMADataSource> makeCalculator(const std::shared_ptr<CashItem>& series) const override {
        return IndEMADataSource::make(series, true, period, priceType, -1);
    }
    bool isOwnCalculator(const IndDataSource& calculator) const override {
        return dynamic_cast<const IndEMADataSource*>(&calculator) != nullptr;
    }

private:
    friend class BaseIndicator;
    EMAIndicator() = default;
};

} // namespace quantelo
