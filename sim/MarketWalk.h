#pragma once

#include "foundation/concurrency/Mutex.h"
#include "sim/TickWalk.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quantelo::sim {

// The ticks of a market: a random walk at three scales, each a function of the
// seed and the tick's index alone. Day by day the price moves by a normal step
// of the daily volatility; within a day it wanders from one day's level to the
// next by a bridge of minute steps, and within a minute from one minute's level
// to the next by a bridge of tick steps. The whole walk is shifted so that the
// bid at the anchor is the quoted bid, which makes the history end where the
// live quotes start; prices are rounded to the price step and stay above 0.
class MarketWalk final : public TickWalk {
public:
    struct Settings {
        uint32_t seed = 1;
        double bid = 1.0;
        double ask = 1.0;
        double priceStep = 0.0001;
        // Divides a minute.
        int64_t tickMilliseconds = 1000;
        // The typical daily move as a fraction of the bid.
        double dailyVolatility = 0.01;
        int64_t anchorMilliseconds = 0;
        // Sizes are 1 to 10 times this.
        double sizeUnit = 1.0;
    };

    explicit MarketWalk(const Settings& settings);

    using TickWalk::at;
    std::vector<Tick> range(int64_t first, int64_t count) const override;
    // A span longer than a few hours takes its high and low from the levels at
    // the start of each minute; a shorter one from every tick.
    Bar bar(int64_t first, int64_t last, int8_t side) const override;

private:
    // The levels of one day at each minute's start (1441, the next day's start
    // last) and of one minute at each tick (ticks a minute + 1).
    struct Path {
        int64_t day = 0;
        bool dayLoaded = false;
        std::shared_ptr<const std::vector<double>> minutes;
        int64_t minute = 0;
        bool minuteLoaded = false;
        std::vector<double> ticks;
    };

    uint64_t mix(int64_t index, uint64_t salt) const;
    // About normal, mean 0, variance 1.
    double normal(int64_t index, uint64_t salt) const;
    // The level at the start of a day, 0 at the anchor's day.
    double dayStart(int64_t day) const;
    void loadDay(Path& path, int64_t day) const;
    // The day's levels at each minute's start, walked afresh.
    std::shared_ptr<const std::vector<double>> walkDay(int64_t day) const;
    void loadMinute(Path& path, int64_t minuteOfDay) const;
    double level(Path& path, int64_t tick) const;
    double minuteLevel(Path& path, int64_t minute) const;
    double price(double level) const;
    Tick tickOf(int64_t index, double bid) const;

    Settings settings_;
    int64_t ticksPerMinute_;
    double spread_;
    double dayStep_;
    double minuteStep_;
    double tickStep_;
    int64_t anchorDay_;
    double anchorLevel_;
    // The day walked last. An answer's bars come one after another from the
    // same few days, and a day's minute levels take 1440 steps to walk: a bar
    // of a minute would otherwise walk its whole day again.
    mutable Mutex dayMutex_;
    mutable int64_t walkedDay_ GUARDED_BY(dayMutex_) = 0;
    mutable std::shared_ptr<const std::vector<double>> walkedMinutes_ GUARDED_BY(dayMutex_);
};

} // namespace quantelo::sim
