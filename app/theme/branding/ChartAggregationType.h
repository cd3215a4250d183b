#pragma once

#include "protocol/EnumForm.h"

#include <cstdint>

namespace quantelo {

// The kinds of bar aggregation a chart offers. The raw value is an integer;
// one outside 0 to 2 names no kind. The branding forbids kinds by their case
// names ("forbidden_chartAggregations").
enum class ChartAggregationType : std::int64_t {
    tick = 0,
    time = 1,
    renko = 2,
};
QUANTELO_PROTOCOL_ENUM_ALL_CASES(ChartAggregationType)

} // namespace quantelo
