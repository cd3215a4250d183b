#pragma once

#include <cstdint>

#include "history/periods/ExtChartDataType.h"
#include "history/periods/TimePeriods.h"

namespace quantelo {

// One chart aggregation that a history node can build: `value` units of
// `period`, of the kind `aggregationType`; `historyPeriodType` is the node's
// own number for it in history requests.
struct SupportedAggregation {
    ExtChartDataType aggregationType = ExtChartDataType::time;
    TimePeriods period = TimePeriods::minute;
    std::int32_t value = 0;
    std::int16_t historyPeriodType = 0;

    friend bool operator==(const SupportedAggregation&, const SupportedAggregation&) = default;
};

} // namespace quantelo
