/*
 * Turns a tick index into a price by going down three nested random walks: the day's start, the
 * minutes of that day, the ticks of that minute. Each finer walk is bent to meet the coarser one's
 * levels at both ends, so days and minutes join without a jump. A call keeps its current day and
 * minute in a Path, which makes neighbouring indexes cheap, and calls share the last walked day
 * under a mutex. A day must be loaded before one of its minutes.
 */
#include "sim/MarketWalk.h"

#include <algorithm>
#include <cmath>

namespace quantelo::sim {

namespace {

constexpr int64_t kWalkMinutesPerDay = 1440;
constexpr int64_t kWalkMinute = 60000;
// Spans longer than this are sampled at the minutes' starts.
constexpr int64_t kTickBarMinutes = 240;

// normal hashes with salt * 4 + part, so these give 44 to 46, 48 to 50 and 52 to 54, apart from
// each other and from the 2 to 5 that tickOf uses.
constexpr uint64_t kDaySalt = 11;
constexpr uint64_t kMinuteSalt = 12;
constexpr uint64_t kTickSalt = 13;

// Rounds down where plain division rounds towards zero: floorOf(-1, 1440) is -1, not 0, so times
// before 1970 fall in the right day. The divisor must be positive.
int64_t floorOf(int64_t value, int64_t divisor) {
    return value / divisor - ((value % divisor != 0 && value < 0) ? 1 : 0);
}

} // namespace

// Each scale's step is the coarser one divided by the root of the number of steps in it. With a
// bid of 1, a volatility of 0.01 and ticks of 1000 ms, the day step is 0.01, the minute step about
// 0.00026 and the tick step about 0.000034.
MarketWalk::MarketWalk(const Settings& settings)
    : settings_(settings),
      ticksPerMinute_(std::max<int64_t>(1, kWalkMinute / std::max<int64_t>(1, settings.tickMilliseconds))),
      spread_(
          std::max(0.0, std::round((settings.ask - settings.bid) / settings.priceStep) * settings.priceStep)),
      dayStep_(settings.dailyVolatility * settings.bid),
      minuteStep_(dayStep_ / std::sqrt(static_cast<double>(kWalkMinutesPerDay))),
      tickStep_(minuteStep_ / std::sqrt(static_cast<double>(ticksPerMinute_))),
      anchorDay_(floorOf(floorOf(settings.anchorMilliseconds, kWalkMinute), kWalkMinutesPerDay)),
      anchorLevel_(0) {
    Path path;
    // Comes last because level needs the steps and the anchor's day; price later subtracts this
    // level to land on the quoted bid at the anchor.
    anchorLevel_ =
        level(path, floorOf(settings.anchorMilliseconds, std::max<int64_t>(1, settings.tickMilliseconds)));
}

uint64_t MarketWalk::mix(int64_t index, uint64_t salt) const {
    // splitmix64 of the seed, the index and the salt.
    uint64_t z = (static_cast<uint64_t>(settings_.seed) << 32) ^
                 static_cast<uint64_t>(index) * 0x9E3779B97F4A7C15ull ^ (salt * 0xD1B54A32D192ED03ull);
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double MarketWalk::normal(int64_t index, uint64_t salt) const {
    // The sum of three uniform numbers, centred and scaled to variance 1.
    double sum = 0;
    // Each part is in 0 to 1 with variance 1/12, so three have variance 1/4 and doubling gives 1.
    // The result stays within -3 to 3.
    for (uint64_t part = 0; part < 3; ++part)
        sum += static_cast<double>(mix(index, salt * 4 + part) >> 11) * 0x1.0p-53;
    return (sum - 1.5) * 2.0;
}

// Adds the steps from the anchor's day forward or takes them off backward, so one loop at most
// runs and the cost grows with the distance. Either way the next day's start is this one plus this
// day's step, which walkDay relies on.
double MarketWalk::dayStart(int64_t day) const {
    double out = 0;
    for (int64_t d = anchorDay_; d < day; ++d)
        out += dayStep_ * normal(d, kDaySalt);
    for (int64_t d = day; d < anchorDay_; ++d)
        out -= dayStep_ * normal(d, kDaySalt);
    return out;
}

void MarketWalk::loadDay(Path& path, int64_t day) const {
    if (path.dayLoaded && path.day == day)
        return;
    std::shared_ptr<const std::vector<double>> walked;
    {
        // The lock covers just the pointer's copy, not the walk below. Two threads may walk the
        // same day at once, but they get equal levels.
        MutexLock lock(dayMutex_);
        if (walkedMinutes_ && walkedDay_ == day)
            walked = walkedMinutes_;
    }
    if (!walked) {
        walked = walkDay(day);
        MutexLock lock(dayMutex_);
        walkedDay_ = day;
        walkedMinutes_ = walked;
    }
    path.minutes = std::move(walked);
    path.day = day;
    path.dayLoaded = true;
    // Minutes are numbered within their day, so a minute kept from the old day would pass for the
    // same minute of the new one.
    path.minuteLoaded = false;
}

std::shared_ptr<const std::vector<double>> MarketWalk::walkDay(int64_t day) const {
    const double from = dayStart(day);
    const double to = from + dayStep_ * normal(day, kDaySalt);
    auto minutes = std::make_shared<std::vector<double>>(kWalkMinutesPerDay + 1, 0.0);
    double walked = 0;
    for (int64_t m = 1; m <= kWalkMinutesPerDay; ++m) {
        // The index counts minutes over all days, so no two days draw the same steps.
        walked += minuteStep_ * normal(day * kWalkMinutesPerDay + m - 1, kMinuteSalt);
        (*minutes)[static_cast<size_t>(m)] = walked;
    }
    // A bridge from this day's start to the next's.
    const double end = walked;
    // At m = 0 this gives from; at m = 1440 the walked end cancels out and leaves to.
    for (int64_t m = 0; m <= kWalkMinutesPerDay; ++m) {
        const double share = static_cast<double>(m) / kWalkMinutesPerDay;
        (*minutes)[static_cast<size_t>(m)] += from + share * (to - from) - share * end;
    }
    return minutes;
}

void MarketWalk::loadMinute(Path& path, int64_t minuteOfDay) const {
    if (path.minuteLoaded && path.minute == minuteOfDay)
        return;
    const double from = (*path.minutes)[static_cast<size_t>(minuteOfDay)];
    // Minute 1439 reads entry 1440, the next day's start, which is why a day holds 1441 levels.
    const double to = (*path.minutes)[static_cast<size_t>(minuteOfDay + 1)];
    const int64_t firstTick = (path.day * kWalkMinutesPerDay + minuteOfDay) * ticksPerMinute_;
    path.ticks.assign(static_cast<size_t>(ticksPerMinute_ + 1), 0.0);
    double walked = 0;
    for (int64_t j = 1; j <= ticksPerMinute_; ++j) {
        walked += tickStep_ * normal(firstTick + j - 1, kTickSalt);
        path.ticks[static_cast<size_t>(j)] = walked;
    }
    const double end = walked;
    for (int64_t j = 0; j <= ticksPerMinute_; ++j) {
        const double share = static_cast<double>(j) / static_cast<double>(ticksPerMinute_);
        path.ticks[static_cast<size_t>(j)] += from + share * (to - from) - share * end;
    }
    path.minute = minuteOfDay;
    path.minuteLoaded = true;
}

double MarketWalk::level(Path& path, int64_t tick) const {
    const int64_t ticksPerDay = ticksPerMinute_ * kWalkMinutesPerDay;
    // With 60 ticks a minute, tick -1 is in day -1 at position 86399, which is minute 1439, tick
    // 59.
    const int64_t day = floorOf(tick, ticksPerDay);
    const int64_t inDay = tick - day * ticksPerDay;
    loadDay(path, day);
    loadMinute(path, inDay / ticksPerMinute_);
    return path.ticks[static_cast<size_t>(inDay % ticksPerMinute_)];
}

// Needs no tick walk: a minute's bridge starts at this very level, so it equals level at the
// minute's first tick.
double MarketWalk::minuteLevel(Path& path, int64_t minute) const {
    const int64_t day = floorOf(minute, kWalkMinutesPerDay);
    loadDay(path, day);
    return (*path.minutes)[static_cast<size_t>(minute - day * kWalkMinutesPerDay)];
}

double MarketWalk::price(double level) const {
    const double step = settings_.priceStep;
    return std::max(step, std::round((settings_.bid + level - anchorLevel_) / step) * step);
}

TickWalk::Tick MarketWalk::tickOf(int64_t index, double bid) const {
    Tick out;
    out.bid = bid;
    out.ask = bid + spread_;
    out.bidSize = static_cast<double>(1 + mix(index, 2) % 10) * settings_.sizeUnit;
    out.askSize = static_cast<double>(1 + mix(index, 3) % 10) * settings_.sizeUnit;
    out.tradeSide = static_cast<int8_t>(mix(index, 4) % 2);
    out.tradePrice = out.tradeSide == 0 ? out.ask : out.bid;
    out.tradeSize = static_cast<double>(1 + mix(index, 5) % 10) * settings_.sizeUnit;
    return out;
}

std::vector<TickWalk::Tick> MarketWalk::range(int64_t first, int64_t count) const {
    std::vector<Tick> out;
    if (count <= 0)
        return out;
    out.reserve(static_cast<size_t>(count));
    // Kept across the loop so that a minute is walked once for all its ticks.
    Path path;
    for (int64_t index = first; index < first + count; ++index)
        out.push_back(tickOf(index, price(level(path, index))));
    return out;
}

TickWalk::Bar MarketWalk::bar(int64_t first, int64_t last, int8_t side) const {
    // At 60 ticks a minute, spans below 14400 ticks of distance go through every tick.
    if (last - first < kTickBarMinutes * ticksPerMinute_)
        return TickWalk::bar(first, last, side);
    const Tick open = at(first);
    const Tick close = at(last);
    Bar out;
    out.open = priceOf(open, side);
    out.close = priceOf(close, side);
    double highBid = std::max(open.bid, close.bid);
    double lowBid = std::min(open.bid, close.bid);
    Path path;
    // Rounds up, as a minute that began before the span is not part of it: first = 61 at 60 ticks
    // a minute starts with minute 2.
    const int64_t firstMinute = floorOf(first + ticksPerMinute_ - 1, ticksPerMinute_);
    const int64_t lastMinute = floorOf(last, ticksPerMinute_);
    for (int64_t minute = firstMinute; minute <= lastMinute; ++minute) {
        const double bid = price(minuteLevel(path, minute));
        highBid = std::max(highBid, bid);
        lowBid = std::min(lowBid, bid);
    }
    // Trades are at the bid or at the ask.
    const double highSpread = side == 1 || side == 2 ? spread_ : 0;
    // Asks shift both ends by the spread, trades only the high, and the other sides neither.
    const double lowSpread = side == 2 ? spread_ : 0;
    out.high = std::max({highBid + highSpread, out.open, out.close});
    out.low = std::min({lowBid + lowSpread, out.open, out.close});
    out.ticks = last - first + 1;
    // Trades of 1 to 10 units, 5.5 on average.
    out.volume = std::round(static_cast<double>(out.ticks) * 5.5) * settings_.sizeUnit;
    return out;
}

} // namespace quantelo::sim
