#pragma once

#include "chart/indicators/PaneIndicator.h"
#include "indicators/IndOBVDataSource.h"

namespace quantelo {

// The on-balance volume: no period, values with two decimals.
class OBVIndicator final : public PaneIndicator {
public:
    QUANTELO_PROPERTY_HOLDER(OBVIndicator)

    // "OBV", with or without a calculator.
    QString shortName() const override { return QStringLiteral("OBV"); }

protected:
    Member member() const override {
        return {"OBV",
                "OBV",
                EIndicatorType::volume,
                std::nullopt,
                2,
                false,
                2,
                false,
                {line("", "property.indicator.line", "", IndOBVDataSource::obvLineIndex,
                      ColorEntry::chart_indicator_line_color_7)},
                std::nullopt};
    }
    std::shared_ptr<IndDataSource> makeCalculator(const std::shared_ptr<CashItem>& series) const override {
        return IndOBVDataSource::make(series);
    }

private:
    friend class BaseIndicator;
    OBVIndicator() = default;
};

} // namespace quantelo
