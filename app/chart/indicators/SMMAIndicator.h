#pragma once

#include "chart/indicators/MovingAverageIndicator.h"
#include "indicators/IndSMMADataSource.h"

namespace quantelo {

// The smoothed moving average: period 9 by default, at least 1.
class SMMAIndicator final : public MovingAverageIndicator {
public:
    QUANTELO_PROPERTY_HOLDER(SMMAIndicator)

protected:
    Member member() const override { return {"SMMA", 9, 1, ColorEntry::chart_indicator_line_color_7}; }
    std::shared_ptr<IndMADataSource> makeCalculator(const std::shared_ptr<CashItem>& series) const override {
        return IndSMMADataSource::make(series, true, period, priceType, -1);
    }
    bool isOwnCalculator(const IndDataSource& calculator) const override {
        return dynamic_cast<const IndSMMADataSource*>(&calculator) != nullptr;
    }

private:
    friend class BaseIndicator;
    SMMAIndicator() = default;
};

} // namespace quantelo
