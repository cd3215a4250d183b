#pragma once

#include "chart/indicators/PaneIndicator.h"
#include "indicators/EMovingAverageType.h"
#include "indicators/IndATRDataSource.h"

namespace quantelo {

// The average true range: 13 bars by default, in the instrument's price
// format, averaged as the user picks.
class ATRIndicator final : public PaneIndicator {
public:
    QUANTELO_PROPERTY_HOLDER(ATRIndicator)

    EMovingAverageType movingAverageType = EMovingAverageType::simple;

    // The base's list, then the average type.
    DynPropertyList getProperties() override;

protected:
    Member member() const override {
        return {"ATR",
                "ATR",
                EIndicatorType::volatility,
                13,
                2,
                true,
                5,
                true,
                {line("", "property.indicator.line", "", IndATRDataSource::atrLineIndex,
                      ColorEntry::chart_indicator_line_color_4)},
                std::nullopt};
    }
    std::shared_ptr<IndDataSource> makeCalculator(const std::shared_ptr<CashItem>& series) const override {
        return IndATRDataSource::make(series, period, movingAverageType);
    }

private:
    friend class BaseIndicator;
    ATRIndicator() = default;
};

} // namespace quantelo
