#pragma once

#include "sim/TickWalk.h"

#include <cstdint>
#include <vector>

namespace quantelo::sim {

// The bounded ticks of the history node: a walk whose price at a tick depends only on
// the seed and the tick's index (its time divided by the tick spacing), so
// that any two requests agree where they overlap and nothing depends on where
// a request starts. Each tick's bid is the starting bid plus the step times
// the sum of the last kWindow random moves of -1, 0 or +1, which wanders like
// the quote node's walk and stays within kWindow steps of its start.
class HistoryWalk final : public TickWalk {
public:
    static constexpr int64_t kWindow = 64;

    // Sizes are 1 to 10 times `sizeUnit`.
    HistoryWalk(uint32_t seed, double bid, double ask, double step, double sizeUnit = 1.0);

    using TickWalk::at;
    std::vector<Tick> range(int64_t first, int64_t count) const override;

private:
    uint64_t mix(int64_t index, uint64_t salt) const;
    int move(int64_t index) const;
    Tick tick(int64_t index, int64_t moves) const;

    uint64_t seed_;
    double bid_;
    double spread_;
    double step_;
    double sizeUnit_;
};

} // namespace quantelo::sim
