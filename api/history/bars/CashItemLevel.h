#pragma once

namespace quantelo {

// The values of a bar a reader can ask a bar array for: start time, open,
// close, high, low, volume, ask volume, end time, number of ticks.
enum class CashItemLevel {
    timeIndex,
    openIndex,
    closeIndex,
    highIndex,
    lowIndex,
    volumeIndex,
    volumeAskIndex,
    timeCloseIndex,
    ticksIndex,
};

} // namespace quantelo
