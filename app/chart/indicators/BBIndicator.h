#pragma once

#include "chart/indicators/BollingerBandsIndicator.h"
#include "indicators/IndBBDataSource.h"

namespace quantelo {

// Bollinger bands over the price: the average on output 1, the band
// between outputs 0 and 2.
class BBIndicator final : public BollingerBandsIndicator<IndBBDataSource> {
public:
    QUANTELO_PROPERTY_HOLDER(BBIndicator)

protected:
    Member member() const override {
        return {"BB",
                false,
                static_cast<std::int64_t>(IndBBDataSource::middleLineIndex),
                ColorEntry::chart_indicator_line_color_2,
                static_cast<std::int64_t>(IndBBDataSource::lowerBandIndex),
                ColorEntry::chart_indicator_line_color_1,
                false};
    }

private:
    friend class BaseIndicator;
    BBIndicator() = default;
};

} // namespace quantelo
