#pragma once

#include "chart/indicators/BollingerBandsIndicator.h"
#include "indicators/IndBBFDataSource.h"

namespace quantelo {

// Bollinger bands flattened around zero, in a pane of their own: the price's
// distance from its average on output 2, the band between outputs 0 and 1
// and a zero marker.
class BBFIndicator final : public BollingerBandsIndicator<IndBBFDataSource> {
public:
    QUANTELO_PROPERTY_HOLDER(BBFIndicator)

protected:
    Member member() const override {
        return {"BBF",
                true,
                static_cast<std::int64_t>(IndBBFDataSource::distanceLineIndex),
                ColorEntry::chart_indicator_line_color_1,
                static_cast<std::int64_t>(IndBBFDataSource::lowerBandIndex),
                ColorEntry::chart_indicator_line_color_2,
                true};
    }

private:
    friend class BaseIndicator;
    BBFIndicator() = default;
};

} // namespace quantelo
