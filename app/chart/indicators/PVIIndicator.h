#pragma once

#include "chart/indicators/PaneIndicator.h"
#include "history/bars/EPriceType.h"
#include "indicators/IndPVIDataSource.h"

#include <cstdint>

namespace quantelo {

// The positive volume index and its signal average: 255 bars by default,
// starting from `startIndex`.
class PVIIndicator final : public PaneIndicator {
public:
    QUANTELO_PROPERTY_HOLDER(PVIIndicator)

    std::int64_t startIndex = 1;
    EPriceType priceType = EPriceType::close;

    // The base's list, then the price type and the start index (1 and up).
    DynPropertyList getProperties() override;

protected:
    Member member() const override {
        return {"PVI",
                "PVI",
                EIndicatorType::volume,
                255,
                2,
                true,
                5,
                false,
                {line("", "property.indicator.line", "", IndPVIDataSource::pviLineIndex,
                      ColorEntry::chart_indicator_line_color_5),
                 line("", "property.indicator.line", "", IndPVIDataSource::pviSignalIndex,
                      ColorEntry::chart_indicator_line_color_6)},
                std::nullopt};
    }
    std::shared_ptr<IndDataSource> makeCalculator(const std::shared_ptr<CashItem>& series) const override {
        return IndPVIDataSource::make(series, period, priceType, static_cast<double>(startIndex));
    }

private:
    friend class BaseIndicator;
    PVIIndicator() = default;
};

} // namespace quantelo
