#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace quantelo::sim {

struct HistoryInstrument;
struct QuoteInstrument;

// The ticks of an instrument's history as a function of the tick's index (its
// time divided by the tick spacing) alone, so that any two requests agree
// where they overlap and nothing depends on where a request starts.
class TickWalk {
public:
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

    // A bar of the ticks first … last of one side (0 bid, 1 trade, 2 ask; any
    // other: bid).
    struct Bar {
        double open = 0;
        double high = 0;
        double low = 0;
        double close = 0;
        int64_t ticks = 0;
        // The trades' sizes.
        double volume = 0;
    };

    virtual ~TickWalk() = default;

    // The ticks first, first + 1, ... first + count - 1.
    virtual std::vector<Tick> range(int64_t first, int64_t count) const = 0;
    Tick at(int64_t index) const { return range(index, 1).front(); }
    // Made of every tick of the span; a walk may sample a long span coarser.
    virtual Bar bar(int64_t first, int64_t last, int8_t side) const;

    static double priceOf(const Tick& tick, int8_t side) {
        return side == 1 ? tick.tradePrice : side == 2 ? tick.ask : tick.bid;
    }

    // The walk of a history instrument from its quoted prices: a market's walk
    // (MarketWalk) through those prices at `anchorMilliseconds` when the
    // instrument has a daily volatility, else the bounded HistoryWalk.
    static std::shared_ptr<const TickWalk> of(const HistoryInstrument& history, const QuoteInstrument& quoted,
                                              int64_t anchorMilliseconds);
};

} // namespace quantelo::sim
