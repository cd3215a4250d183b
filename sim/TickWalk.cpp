/*
 * Builds a price bar by folding the ticks that range() returns, and chooses which walk serves an
 * instrument. A daily volatility selects MarketWalk, which also takes the anchor time; without one
 * the result is a HistoryWalk, which does not use it.
 */
#include "sim/TickWalk.h"

#include "sim/HistoryWalk.h"
#include "sim/MarketWalk.h"
#include "sim/Scenario.h"

#include <algorithm>

namespace quantelo::sim {

TickWalk::Bar TickWalk::bar(int64_t first, int64_t last, int8_t side) const {
    Bar out;
    // A span whose last lies below its first still asks for one tick, so that front() and back()
    // have something to read: 10 to 7 gives a count of 1, 5 to 9 gives 5.
    const auto walked = range(first, std::max<int64_t>(1, last - first + 1));
    out.open = priceOf(walked.front(), side);
    out.close = priceOf(walked.back(), side);
    out.high = out.open;
    out.low = out.open;
    for (const Tick& tick : walked) {
        out.high = std::max(out.high, priceOf(tick, side));
        out.low = std::min(out.low, priceOf(tick, side));
        out.volume += tick.tradeSize;
    }
    out.ticks = static_cast<int64_t>(walked.size());
    return out;
}

std::shared_ptr<const TickWalk> TickWalk::of(const HistoryInstrument& history, const QuoteInstrument& quoted,
                                             int64_t anchorMilliseconds) {
    const double sizeUnit = quoted.sizeUnit.value_or(1.0);
    if (history.dailyVolatility) {
        MarketWalk::Settings settings;
        settings.seed = history.seed;
        settings.bid = quoted.bid;
        settings.ask = quoted.ask;
        settings.priceStep = quoted.tickSize.value_or(quoted.step);
        settings.tickMilliseconds = history.tickMilliseconds;
        settings.dailyVolatility = *history.dailyVolatility;
        settings.anchorMilliseconds = anchorMilliseconds;
        settings.sizeUnit = sizeUnit;
        return std::make_shared<MarketWalk>(settings);
    }
    return std::make_shared<HistoryWalk>(history.seed, quoted.bid, quoted.ask, quoted.step, sizeUnit);
}

} // namespace quantelo::sim
