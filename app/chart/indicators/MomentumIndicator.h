#pragma once

#include "chart/indicators/LineOscillatorIndicator.h"
#include "indicators/IndMomentumDataSource.h"

namespace quantelo {

// The momentum: 10 bars by default.
class MomentumIndicator final : public LineOscillatorIndicator {
public:
    QUANTELO_PROPERTY_HOLDER(MomentumIndicator)

protected:
    Member member() const override {
        return {"Momentum",
                "Mom",
                10,
                2,
                static_cast<std::int64_t>(IndMomentumDataSource::momentumLineIndex),
                ColorEntry::chart_indicator_line_color_8,
                std::nullopt,
                false,
                Option::priceType};
    }
    std::shared_ptr<IndDataSource> makeCalculator(const std::shared_ptr<CashItem>& series) const override {
        return IndMomentumDataSource::make(series, period, priceType);
    }
    void applyOption(IndDataSource& calculator, EMovingAverageType average, EPriceType price) const override {
        if (auto* own = dynamic_cast<IndMomentumDataSource*>(&calculator)) {
            own->setPriceType(price);
        }
        (void)average;
        (void)price;
    }

private:
    friend class BaseIndicator;
    MomentumIndicator() = default;
};

} // namespace quantelo
