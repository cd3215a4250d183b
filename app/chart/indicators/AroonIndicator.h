#pragma once

#include "chart/indicators/PaneIndicator.h"
#include "indicators/IndAroonDataSource.h"

namespace quantelo {

// The Aroon lines: line 1 the bars since the highest high, line 2 since the
// lowest low, over 14 bars by default.
class AroonIndicator final : public PaneIndicator {
public:
    QUANTELO_PROPERTY_HOLDER(AroonIndicator)

protected:
    Member member() const override {
        return {"Aroon",
                "AROON",
                EIndicatorType::oscilators,
                14,
                2,
                true,
                5,
                false,
                {line("", "property.indicator.line", "1", IndAroonDataSource::upLineIndex,
                      ColorEntry::chart_indicator_line_color_1),
                 line("", "property.indicator.line", "2", IndAroonDataSource::downLineIndex,
                      ColorEntry::chart_indicator_line_color_2)},
                std::nullopt};
    }
    std::shared_ptr<IndDataSource> makeCalculator(const std::shared_ptr<CashItem>& series) const override {
        return IndAroonDataSource::make(series, period);
    }

private:
    friend class BaseIndicator;
    AroonIndicator() = default;
};

} // namespace quantelo
