#pragma once

#include "chart/indicators/PaneIndicator.h"
#include "indicators/IndMFIDataSource.h"

namespace quantelo {

// The money flow index: 14 bars by default, an 80/20 band.
class MFIIndicator final : public PaneIndicator {
public:
    QUANTELO_PROPERTY_HOLDER(MFIIndicator)

protected:
    Member member() const override {
        return {
            "MFI",
            "MFI",
            EIndicatorType::volume,
            14,
            1,
            true,
            5,
            false,
            {line("", "property.indicator.line", "", IndMFIDataSource::mfiLineIndex,
                  ColorEntry::chart_indicator_line_color_8)},
            Band{80, 20, ColorEntry::chart_indicator_line_color_3, ColorEntry::chart_indicator_background_3}};
    }
    std::shared_ptr<IndDataSource> makeCalculator(const std::shared_ptr<CashItem>& series) const override {
        return IndMFIDataSource::make(series, period);
    }

private:
    friend class BaseIndicator;
    MFIIndicator() = default;
};

} // namespace quantelo
