#pragma once

#include "chart/indicators/MovingAverageIndicator.h"
#include "indicators/IndMMADataSource.h"

namespace quantelo {

// The modified moving average: period 9 by default, at least 2.
class MMAIndicator final : public MovingAverageIndicator {
public:
    QUANTELO_PROPERTY_HOLDER(MMAIndicator)

protected:
    Member member() const override { return {"MMA", 9, 2, ColorEntry::chart_indicator_line_color_6}; }
    std::shared_ptr<IndMADataSource> makeCalculator(const std::shared_ptr<CashItem>& series) const override {
        return IndMMADataSource::make(series, true, period, priceType, -1);
    }
    bool isOwnCalculator(const IndDataSource& calculator) const override {
        return dynamic_cast<const IndMMADataSource*>(&calculator) != nullptr;
    }

private:
    friend class BaseIndicator;
    MMAIndicator() = default;
};

} // namespace quantelo
