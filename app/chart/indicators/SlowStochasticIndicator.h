#pragma once

#include "chart/indicators/PaneIndicator.h"
#include "indicators/IndStochasticDataSource.h"

#include <cstdint>

namespace quantelo {

// The slow stochastic: %K and %D over 10 bars with 3-bar averages, a band
// that keeps 20 as its upper and 80 as its lower value. Its period row is
// "property.indicator.periodOfIndicator", the key its period is stored
// under.
class SlowStochasticIndicator final : public PaneIndicator {
public:
    QUANTELO_PROPERTY_HOLDER(SlowStochasticIndicator)

    std::int64_t kPeriod = 3;
    std::int64_t dPeriod = 3;

    // "SSO(10,3,3)".
    QString shortName() const override;
    // The base's list with its period row renamed, then %K and %D within
    // the period bounds.
    DynPropertyList getProperties() override;

protected:
    Member member() const override {
        return {
            "SlowStochastic",
            "SSO",
            EIndicatorType::oscilators,
            10,
            1,
            true,
            5,
            false,
            {line("", "property.indicator.line1STOK", "", IndStochasticDataSource::slowKIndex,
                  ColorEntry::chart_indicator_line_color_6),
             line("", "property.indicator.line2STOD", "", IndStochasticDataSource::dLineIndex,
                  ColorEntry::chart_indicator_line_color_1)},
            Band{20, 80, ColorEntry::chart_indicator_line_color_4, ColorEntry::chart_indicator_background_4}};
    }
    std::shared_ptr<IndDataSource> makeCalculator(const std::shared_ptr<CashItem>& series) const override {
        return IndStochasticDataSource::make(series, period, kPeriod, dPeriod);
    }

private:
    friend class BaseIndicator;
    SlowStochasticIndicator() = default;
};

} // namespace quantelo
