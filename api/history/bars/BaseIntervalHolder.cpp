/*
 * Keeps a series' bars as shared pointers beside parallel lists of their start times, end times
 * and highs and lows, all in the same order and of the same length. The lookups by time search the
 * start times by halving, so they are right only while bars come in rising time order, which
 * nothing here checks. The last bar may still change, so its list entries are provisional until
 * append rewrites them. Every change of the lists is followed by keepLastBar, which renews the
 * cached last bar.
 */
#include "history/bars/BaseIntervalHolder.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace quantelo {

std::uint64_t BaseIntervalHolder::newRevision() {
    // Relaxed order is enough: the number only has to be unique among holders used on different
    // threads, and no other data is published through it.
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

BaseIntervalHolder::BaseIntervalHolder(const BaseIntervalHolder& other)
    : period(other.period), startTime(other.startTime), array_(other.array_), leftTimes_(other.leftTimes_),
      rightTimes_(other.rightTimes_), highLows_(other.highLows_) {
    // The copy shares the bar objects, so a last bar that grows shows in both holders; revision_
    // gets a fresh number from its member initializer.
    keepLastBar();
}

BaseIntervalHolder::BaseIntervalHolder(BaseIntervalHolder&& other) noexcept
    : period(other.period), startTime(other.startTime), array_(std::move(other.array_)),
      leftTimes_(std::move(other.leftTimes_)), rightTimes_(std::move(other.rightTimes_)),
      highLows_(std::move(other.highLows_)) {
    keepLastBar();
    other.clearLists();
}

BaseIntervalHolder& BaseIntervalHolder::operator=(const BaseIntervalHolder& other) {
    if (this != &other) {
        period = other.period;
        startTime = other.startTime;
        array_ = other.array_;
        leftTimes_ = other.leftTimes_;
        rightTimes_ = other.rightTimes_;
        highLows_ = other.highLows_;
        // Member initializers do not run on assignment, so the new revision is drawn here.
        revision_ = newRevision();
        keepLastBar();
    }
    return *this;
}

BaseIntervalHolder& BaseIntervalHolder::operator=(BaseIntervalHolder&& other) noexcept {
    // Without this test a self-move would end in clearLists and lose the bars.
    if (this != &other) {
        period = other.period;
        startTime = other.startTime;
        array_ = std::move(other.array_);
        leftTimes_ = std::move(other.leftTimes_);
        rightTimes_ = std::move(other.rightTimes_);
        highLows_ = std::move(other.highLows_);
        revision_ = newRevision();
        keepLastBar();
        other.clearLists();
    }
    return *this;
}

void BaseIntervalHolder::setArray(std::vector<BarPtr> bars) {
    array_ = std::move(bars);
    leftTimes_.clear();
    rightTimes_.clear();
    highLows_.clear();
    leftTimes_.reserve(array_.size());
    rightTimes_.reserve(array_.size());
    highLows_.reserve(array_.size());
    for (const BarPtr& bar : array_) {
        leftTimes_.push_back(bar->leftTimeTicks);
        rightTimes_.push_back(bar->rightTimeTicks);
        highLows_.push_back({bar->high, bar->low});
    }
    revision_ = newRevision();
    keepLastBar();
}

std::vector<BaseIntervalHolder::BarPtr> BaseIntervalHolder::takeArray() {
    std::vector<BarPtr> bars = std::move(array_);
    clearLists();
    return bars;
}

void BaseIntervalHolder::append(BarPtr bar) {
    if (!array_.empty()) {
        // The bar before has stopped growing.
        const BaseInterval& before = *array_.back();
        // The entries stored when this bar was appended may be out of date: an end of 60000 that
        // grew to 61000 is corrected here, before keepLastBar copies it into rightBeforeLast_.
        rightTimes_.back() = before.rightTimeTicks;
        highLows_.back() = {before.high, before.low};
    }
    leftTimes_.push_back(bar->leftTimeTicks);
    rightTimes_.push_back(bar->rightTimeTicks);
    highLows_.push_back({bar->high, bar->low});
    // Moved last, because the lines above still read through bar.
    array_.push_back(std::move(bar));
    keepLastBar();
}

void BaseIntervalHolder::removeLast() {
    if (array_.empty()) {
        return;
    }
    array_.pop_back();
    leftTimes_.pop_back();
    rightTimes_.pop_back();
    highLows_.pop_back();
    // The bar now at the end may grow again, so values read under the old revision no longer hold
    // for certain.
    revision_ = newRevision();
    keepLastBar();
}

std::int64_t BaseIntervalHolder::indexAtOrBefore(std::int64_t t) const {
    return indexAtOrBefore(t, 0, count() - 1);
}

std::int64_t BaseIntervalHolder::indexAtOrBefore(std::int64_t t, std::int64_t from, std::int64_t to) const {
    from = std::max<std::int64_t>(from, 0);
    to = std::min(to, count() - 1);
    const std::int64_t* times = leftTimes_.data();
    while (from <= to) {
        const std::int64_t mid = from + (to - from) / 2;
        const std::int64_t left = times[mid];
        if (left == t) {
            return mid;
        }
        if (left < t) {
            from = mid + 1;
        } else {
            to = mid - 1;
        }
    }
    // With starts 0, 60, 120 and t 90 the loop leaves to at 1, the last start below t. It is -1
    // when t precedes every bar or there are none, hence the floor of 0.
    return to >= 1 ? to : 0;
}

std::int64_t BaseIntervalHolder::indexAfter(std::int64_t t) const { return indexAfter(t, 0, count()); }

std::int64_t BaseIntervalHolder::indexAfter(std::int64_t t, std::int64_t from, std::int64_t to) const {
    to = std::min(to, count());
    if (to < 1) {
        return 0;
    }
    from = std::clamp<std::int64_t>(from, 0, to);
    // The first start at or after t: an equal start gives its own index.
    const auto first = leftTimes_.begin() + from;
    const auto last = leftTimes_.begin() + to;
    return std::lower_bound(first, last, t) - leftTimes_.begin();
}

std::int64_t BaseIntervalHolder::index(std::int64_t forTime) const {
    const std::int64_t lastIndex = count() - 1;
    const std::int64_t lastLeft = leftTime(lastIndex);
    if (forTime <= lastLeft) {
        return indexOfBar(forTime, 0, lastIndex);
    }
    if (period < 1) {
        return 0;
    }
    const std::int64_t length = BaseInterval::periodLength(period);
    if (length == 0) {
        return lastIndex;
    }
    // Counts elapsed slots, so the answer can lie beyond the last bar: last bar 9 starting at
    // 600000, period 1 (60000 ms) and time 725000 give 9 + 2 = 11.
    return lastIndex + (forTime - lastLeft) / length;
}

std::int64_t BaseIntervalHolder::indexOfBar(std::int64_t t, std::int64_t from, std::int64_t to) const {
    if (to < from) {
        return -1;
    }
    if (to - from == 0) {
        const std::int64_t l = leftTime(from);
        const std::int64_t r = rightTime(from);
        if (l == -1 || r == -1) {
            return -1;
        }
        return (l <= t && t < r) || (l == t && t == r) ? from : -1;
    }
    if (from < 0 || to >= count()) {
        // The narrowing would meet a missing bar.
        return -1;
    }
    // Narrow [from, to] to the two neighbouring bars around t: the last bar
    // starting at or before t and the one after it (a bar starting at t is
    // the answer at once).
    const auto first = leftTimes_.begin() + from;
    const auto last = leftTimes_.begin() + to + 1;
    const std::int64_t atOrBefore = (std::upper_bound(first, last, t) - leftTimes_.begin()) - 1;
    if (atOrBefore >= from && leftTimes_[static_cast<std::size_t>(atOrBefore)] == t) {
        return atOrBefore;
    }
    // The clamp keeps both neighbours inside the range, even when t lies before the first start or
    // after the last.
    const std::int64_t lower = std::clamp(atOrBefore, from, to - 1);
    const std::int64_t upper = lower + 1;
    const std::int64_t lf = leftTime(lower);
    const std::int64_t rf = rightTime(lower);
    const std::int64_t lt = leftTime(upper);
    const std::int64_t rt = rightTime(upper);
    if (lf == -1 || rf == -1 || lt == -1 || rt == -1) {
        return -1;
    }
    if (lf <= t && t < rf) {
        return lower;
    }
    if (lt <= t && t < rt) {
        return upper;
    }
    // Two tick bars: the later one from its own time on.
    if (lf == rf && lt == rt && lf <= t && t <= rt) {
        // Between two zero-length bars the earlier one answers: starts 100 and 105 with t 103 give
        // the bar at 100, while t 107 falls through to -1.
        return lt <= t ? upper : lower;
    }
    return -1;
}

BarRange BaseIntervalHolder::timeRange(std::int64_t ofSlot) const {
    const std::int64_t length = BaseInterval::periodLength(period);
    // Plain arithmetic that ignores the bars: startTime 0, length 60000 and slot 2 give 120000 to
    // 180000. With a length of 0 each slot is an empty range at startTime.
    const std::int64_t left = startTime + ofSlot * length;
    return {left, left + length};
}

double BaseIntervalHolder::value(std::int64_t index, CashItemLevel level) const {
    if (!holds(index)) {
        return 0;
    }
    return valueOf(bar(index), level, period == 0);
}

double BaseIntervalHolder::valueOf(const BaseInterval& b, CashItemLevel level, bool tickHolder) {
    switch (level) {
    case CashItemLevel::timeIndex: return static_cast<double>(b.leftTimeTicks);
    case CashItemLevel::openIndex: return b.open;
    case CashItemLevel::closeIndex: return b.close;
    // A tick bar has no high or low, so its close and open stand in; in a holder of another period
    // the NaN is passed on.
    case CashItemLevel::highIndex: return tickHolder && std::isnan(b.high) ? b.close : b.high;
    case CashItemLevel::lowIndex: return tickHolder && std::isnan(b.low) ? b.open : b.low;
    case CashItemLevel::volumeIndex: return b.volume;
    case CashItemLevel::volumeAskIndex: return b.askVolume();
    case CashItemLevel::timeCloseIndex: return static_cast<double>(b.rightTimeTicks);
    case CashItemLevel::ticksIndex: return static_cast<double>(b.ticks);
    }
    return 0;
}

} // namespace quantelo
