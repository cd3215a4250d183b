#pragma once

#include <cstdint>

namespace quantelo {

// A time's bar position as a conversion last found it, with the stamp of the
// time line it was found on (ChartCashItemSeries::timeLineStamp). While the
// time (to the bit) and the stamp stay, the position stays: the next
// conversion of the same point takes it instead of searching the series.
// A stamp of 0 holds nothing.
struct KeptBarPosition {
    std::uint64_t stamp = 0;
    double time = 0;
    double index = 0;
};

} // namespace quantelo
