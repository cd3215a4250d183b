/*
 * Computes made-up ticks as pure functions of the seed and a tick index, so nothing is carried
 * from one call to the next. A call sums the window's moves once for its first tick, then slides
 * the window by one index per tick; that sum sets the price, while sizes and trade side come from
 * separately salted hashes.
 */
#include "sim/HistoryWalk.h"

#include <algorithm>

namespace quantelo::sim {

HistoryWalk::HistoryWalk(uint32_t seed, double bid, double ask, double step, double sizeUnit)
    : seed_(seed), bid_(bid), spread_(std::max(ask - bid, 0.0)), step_(step), sizeUnit_(sizeUnit) {}

uint64_t HistoryWalk::mix(int64_t index, uint64_t salt) const {
    // splitmix64 of the seed, the index and the salt.
    uint64_t z = (seed_ << 32) ^ static_cast<uint64_t>(index) * 0x9E3779B97F4A7C15ull ^ salt;
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int HistoryWalk::move(int64_t index) const { return static_cast<int>(mix(index, 1) % 3) - 1; }

HistoryWalk::Tick HistoryWalk::tick(int64_t index, int64_t moves) const {
    Tick out;
    // Never at or below zero: the lowest bid is one step.
    out.bid = std::max(bid_ + step_ * static_cast<double>(moves), step_);
    out.ask = out.bid + spread_;
    out.bidSize = static_cast<double>(1 + mix(index, 2) % 10) * sizeUnit_;
    out.askSize = static_cast<double>(1 + mix(index, 3) % 10) * sizeUnit_;
    out.tradeSide = static_cast<int8_t>(mix(index, 4) % 2);
    out.tradePrice = out.tradeSide == 0 ? out.ask : out.bid;
    out.tradeSize = static_cast<double>(1 + mix(index, 5) % 10) * sizeUnit_;
    return out;
}

std::vector<HistoryWalk::Tick> HistoryWalk::range(int64_t first, int64_t count) const {
    std::vector<Tick> out;
    if (count <= 0)
        return out;
    out.reserve(static_cast<size_t>(count));
    int64_t moves = 0;
    // The window ends at the tick itself: for first = 100 it covers the indexes 37 to 100, 64
    // moves.
    for (int64_t i = first - kWindow + 1; i <= first; ++i)
        moves += move(i);
    out.push_back(tick(first, moves));
    for (int64_t index = first + 1; index < first + count; ++index) {
        // From 100 to 101, move(101) enters and move(37) leaves, so a further tick costs two moves
        // instead of 64.
        moves += move(index) - move(index - kWindow);
        out.push_back(tick(index, moves));
    }
    return out;
}

} // namespace quantelo::sim
