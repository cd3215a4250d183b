/*
 * Splits a requested range into what stored intervals cover and what they leave open. Both
 * functions take the list by value and sort their own copy, so the caller's order is untouched.
 * With [10,20] and [30,40] stored and [15,50] asked for, the cached pieces are [15,20] and
 * [30,40], the missing ones [20,30] and [40,50].
 */
#include "history/cache/HistoryRequestedInterval.h"

#include <algorithm>
#include <limits>

namespace quantelo {

void HistoryRequestedInterval::sortedByFrom(std::vector<HistoryRequestedInterval>& intervals) {
    std::sort(intervals.begin(), intervals.end(),
              [](const auto& a, const auto& b) { return a.from != b.from ? a.from < b.from : a.to < b.to; });
}

std::vector<HistoryRequestedInterval>
HistoryRequestedInterval::missingIntervals(std::vector<HistoryRequestedInterval> stored, std::int64_t from,
                                           std::int64_t to) {
    // The front and back calls below need at least one element.
    if (stored.empty())
        return {{from, to}};
    sortedByFrom(stored);
    std::vector<HistoryRequestedInterval> gaps;
    gaps.reserve(stored.size() + 1);
    // Open-ended gaps before the first and after the last interval let the clipping loop treat the
    // edges like the holes between.
    gaps.emplace_back(std::numeric_limits<std::int64_t>::min(), stored.front().from);
    for (std::size_t i = 0; i + 1 < stored.size(); ++i)
        gaps.emplace_back(stored[i].to, stored[i + 1].from);
    gaps.emplace_back(stored.back().to, std::numeric_limits<std::int64_t>::max());

    std::vector<HistoryRequestedInterval> missing;
    for (const auto& gap : gaps) {
        if (gap.to < from)
            continue;
        if (gap.from > to)
            break;
        const std::int64_t start = std::max(gap.from, from);
        const std::int64_t end = std::min(gap.to, to);
        // Overlapping stored intervals make a gap that runs backwards: no hole.
        if (start <= end)
            missing.emplace_back(start, end);
    }
    return missing;
}

std::vector<HistoryRequestedInterval>
HistoryRequestedInterval::cachedPieces(std::vector<HistoryRequestedInterval> stored, std::int64_t from,
                                       std::int64_t to) {
    sortedByFrom(stored);
    std::vector<HistoryRequestedInterval> pieces;
    for (const auto& s : stored) {
        const std::int64_t a = s.from;
        const std::int64_t b = s.to;
        // The cases run in order: stored lies inside the request, stored covers it, stored
        // overlaps its start, stored overlaps its end.
        if (a >= from && b <= to)
            pieces.emplace_back(a, b);
        else if (a <= from && to <= b)
            pieces.emplace_back(from, to);
        else if (a < from && from < b && b < to)
            pieces.emplace_back(from, b);
        else if (from < a && a < to && to < b)
            pieces.emplace_back(a, to);
    }
    return pieces;
}

} // namespace quantelo
