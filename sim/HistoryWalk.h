#pragma once

#include <cstdint>
#include <vector>

namespace quantelo::sim {

// The ticks of the history node: a walk whose price at a tick depends only on
// the seed and the tick's index (its time divided by the tick spacing), so
// that any two requests agree where they overlap and nothing depends on where
// a request starts. Each tick's bid is the starting bid plus the step times
// the sum of the last kWindow random moves of -1, 0 or +1, which wanders like
// the quote node's walk and stays within kWindow steps of its start.
class HistoryWalk {
public:
    static constexpr int64_t kWindow = 64;

    struct Tick {
        double bid = 0;
        double ask = 0;
        double bidSize = 0;
        double askSize = 0;
        // A trade at the ask (a buy, side 0) or at the bid (a sell, side 1).
        double tradePrice = 0;
        double tradeSize = 0;
        int8_t tradeSide = 0;
    };

    HistoryWalk(uint32_t seed, double bid, double ask, double step);

    Tick at(int64_t index) const;
    // The ticks first, first + 1, ... first + count - 1.
    std::vector<Tick> range(int64_t first, int64_t count) const;

private:
    uint64_t mix(int64_t index, uint64_t salt) const;
    int move(int64_t index) const;
    Tick tick(int64_t index, int64_t moves) const;

    uint64_t seed_;
    double bid_;
    double spread_;
    double step_;
};

} // namespace quantelo::sim
