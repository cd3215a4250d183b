#pragma once

#include "info/aggressor/SimpleQtyTimeLine.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace quantelo {

// The store of the quantity-time chart: one line per broker id, filled by
// the aggressor calculation and read by the chart's view. Every member but
// needUpdate is read and written holding the aggressor panel's lock.
class SimpleQtyTimeStore {
public:
    using Store = std::map<std::int16_t, std::shared_ptr<SimpleQtyTimeLine>>;

    Store dataStore;
    // The start of the current session while the panel shows the previous
    // one; none while it shows the current one.
    std::optional<std::int64_t> alternativeMaxDate;
    // Data or geometry changed since the view last drew.
    std::atomic<bool> needUpdate{false};

    // Appends to the line of `lineID` (made, hidden, when new) its last
    // value plus `delta`.
    void addPoint(std::int16_t lineID, std::int64_t time, double delta);
    // Starts a new chart: no line.
    void clear();
};

} // namespace quantelo
