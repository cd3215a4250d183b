#pragma once

#include <cstdint>

namespace quantelo {

// What a chart command sets and what a chart model notice says changed.
enum class ModelDataType : std::uint8_t {
    tfi = 0,
    range = 1,
    style = 2,
    instrument = 3,
    account = 4,
    historyType = 5,
    showAllSessions = 6,
    showEmptyBars = 7,
    // A command only: never announced.
    lastDate = 8,
};

// How the end of a chart's history window is anchored.
enum class ChartHistoryRangeMode : std::uint8_t {
    // Today's end, moved on when the day changes.
    last = 0,
    custom = 1,
    lastFromLeftBorder = 2,
};

} // namespace quantelo
