#pragma once

#include <cstdint>
#include <vector>

namespace quantelo {

// A closed time interval [from, to] of history, in milliseconds since 1970:
// what the disk cache holds of a series, or what a load still needs.
struct HistoryRequestedInterval {
    std::int64_t from = 0;
    std::int64_t to = 0;

    HistoryRequestedInterval(std::int64_t from, std::int64_t to) : from(from), to(to) {}

    // The parts of [from, to] that no stored interval covers, in time order.
    // Stored intervals that touch (or one that starts at `from`) leave a gap of
    // zero length, kept as an interval whose start equals its end.
    static std::vector<HistoryRequestedInterval>
    missingIntervals(std::vector<HistoryRequestedInterval> stored, std::int64_t from, std::int64_t to);
    // The parts of [from, to] that stored intervals cover, at most one per
    // stored interval, in time order. Touching at one end only is no piece.
    static std::vector<HistoryRequestedInterval> cachedPieces(std::vector<HistoryRequestedInterval> stored,
                                                              std::int64_t from, std::int64_t to);
    // Sorts by `from`, ascending (ties by `to`).
    static void sortedByFrom(std::vector<HistoryRequestedInterval>& intervals);

    friend bool operator==(const HistoryRequestedInterval&, const HistoryRequestedInterval&) = default;
};

} // namespace quantelo
