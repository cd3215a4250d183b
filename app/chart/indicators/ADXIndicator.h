#pragma once

#include "chart/indicators/PaneIndicator.h"
#include "indicators/IndADXDataSource.h"

namespace quantelo {

// The average directional index with its two directional lines: 14 bars by
// default.
class ADXIndicator final : public PaneIndicator {
public:
    QUANTELO_PROPERTY_HOLDER(ADXIndicator)

protected:
    Member member() const override {
        return {"ADX",
                "ADX",
                EIndicatorType::trend,
                14,
                1,
                true,
                5,
                false,
                {line("ADX ", "property.indicator.line", "", IndADXDataSource::adxIndex,
                      ColorEntry::chart_indicator_line_color_6),
                 line("+DI ", "property.indicator.line", "", IndADXDataSource::plusDIIndex,
                      ColorEntry::chart_indicator_line_color_2),
                 line("-DI ", "property.indicator.line", "", IndADXDataSource::minusDIIndex,
                      ColorEntry::chart_indicator_line_color_3)},
                std::nullopt};
    }
    std::shared_ptr<IndDataSource> makeCalculator(const std::shared_ptr<CashItem>& series) const override {
        return IndADXDataSource::make(series, period);
    }

private:
    friend class BaseIndicator;
    ADXIndicator() = default;
};

} // namespace quantelo
