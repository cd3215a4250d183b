#pragma once

#include "market/level2/MDObject.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace quantelo {

// The outcome of a refresh of the Level 2 book: both sides as plain level
// values in display order, best first, with what the colouring needs. Made
// on the book's queue and published as a shared_ptr<const MDBookResult>: no
// thread changes it after, so the main thread reads it without a lock. The
// levels' quotes live as long as the result does (the book keeps them).
struct MDBookResult {
    std::vector<MDObject> bids;
    std::vector<MDObject> asks;
    double maxSizeBid = 0;
    double maxSizeAsk = 0;
    // Milliseconds; the earliest stays the largest value when a side had no
    // market level.
    std::int64_t minTimeBid = std::numeric_limits<std::int64_t>::max();
    std::int64_t minTimeAsk = std::numeric_limits<std::int64_t>::max();
    std::int64_t maxTimeBid = 0;
    std::int64_t maxTimeAsk = 0;
};

} // namespace quantelo
