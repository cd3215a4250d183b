#pragma once

#include "chart/indicators/PaneIndicator.h"
#include "history/bars/EPriceType.h"
#include "indicators/EMovingAverageType.h"
#include "indicators/IndSDDataSource.h"

namespace quantelo {

// The standard deviation of a price around its average: 20 bars by default,
// in the instrument's price format.
class SDIndicator final : public PaneIndicator {
public:
    QUANTELO_PROPERTY_HOLDER(SDIndicator)

    EMovingAverageType movingAverageType = EMovingAverageType::simple;
    EPriceType priceType = EPriceType::close;

    // The base's list, then the price type and the average type.
    DynPropertyList getProperties() override;

protected:
    Member member() const override {
        return {"SD",
                "SD",
                EIndicatorType::volatility,
                20,
                2,
                true,
                5,
                true,
                {line("", "property.indicator.line", "", IndSDDataSource::sdLineIndex,
                      ColorEntry::chart_indicator_line_color_6)},
                std::nullopt};
    }
    std::shared_ptr<IndDataSource> makeCalculator(const std::shared_ptr<CashItem>& series) const override {
        return IndSDDataSource::make(series, period, priceType, movingAverageType);
    }

private:
    friend class BaseIndicator;
    SDIndicator() = default;
};

} // namespace quantelo
