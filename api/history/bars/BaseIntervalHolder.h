#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "history/bars/BaseInterval.h"
#include "history/bars/CashItemLevel.h"
#include "history/bars/EPriceType.h"

namespace quantelo {

// The bars of a series, oldest first, ordered by their left times, with the
// searches by time a chart runs on every redraw. Indexes out of range answer
// -1 (times) or 0 (values); bar(at:) alone needs a valid index.
//
// The holder keeps the ranges of its bars beside them, so the searches walk
// contiguous arrays: a bar keeps its left time once it is in a holder, and
// only the last bar grows its right time (a series leaves a bar alone once
// the next is appended, and replaces bars through setArray). The highs and
// lows of the bars before the last are kept beside them the same way, for
// walks over many bars. It takes no lock: its series serialises every use
// on its queue.
class BaseIntervalHolder {
public:
    using BarPtr = std::shared_ptr<BaseInterval>;
    // A bar's high and low as the bar holds them (NaN in a tick bar).
    struct HighLow {
        double high = 0;
        double low = 0;
    };

    // The series' period (codes of Periods).
    std::int64_t period = 0;
    // The time of the first period slot of the series.
    std::int64_t startTime = 0;

    explicit BaseIntervalHolder(std::int64_t period) : period(period) {}
    // The copies and moves renew the kept address of the last bar (a moved
    // holder's own may be left without bars).
    BaseIntervalHolder(const BaseIntervalHolder& other);
    BaseIntervalHolder(BaseIntervalHolder&& other) noexcept;
    BaseIntervalHolder& operator=(const BaseIntervalHolder& other);
    BaseIntervalHolder& operator=(BaseIntervalHolder&& other) noexcept;
    ~BaseIntervalHolder() = default;

    const std::vector<BarPtr>& array() const { return array_; }
    void setArray(std::vector<BarPtr> bars);
    // Hands the bars out and leaves the holder empty, so that a caller that
    // fills the holder again can reuse the list (setArray).
    std::vector<BarPtr> takeArray();
    BaseInterval& bar(std::int64_t index) const { return *array_[static_cast<std::size_t>(index)]; }
    // Adds a bar at the end; the caller keeps the order by time.
    void append(BarPtr bar);
    // Drops the last bar, if any.
    void removeLast();
    BarPtr last() const { return array_.empty() ? nullptr : array_.back(); }
    // The last bar, null when empty: read from the holder itself, so that a
    // caller whose holder lines are cold finds it without going through
    // the bar list's end first.
    BaseInterval* lastBarAddress() const { return lastBar_; }
    // rightTime(count() - 2), kept beside the last bar's address: -1 with
    // fewer than two bars.
    std::int64_t rightTimeBeforeLast() const { return rightBeforeLast_; }
    std::int64_t count() const { return static_cast<std::int64_t>(array_.size()); }
    // Names the holder's bars but the last as they stand: a new revision,
    // unique in the process, comes with every change other than an append
    // (setArray, takeArray, removeLast, a copy or move, in or out). Under one
    // revision the bars before the last keep their values (only the last
    // grows in place), so what a caller read of them stays true.
    std::uint64_t revision() const { return revision_; }
    // Asks for the lines that hold the last two bars' entries and times at
    // once, for a caller about to read them after they have left the caches.
    void prefetchEnd() const {
        const std::size_t n = array_.size();
        if (n == 0) {
            return;
        }
        __builtin_prefetch(array_.data() + n - 1);
        __builtin_prefetch(leftTimes_.data() + n - 1);
        __builtin_prefetch(rightTimes_.data() + n - 1);
        if (n >= 2) {
            __builtin_prefetch(rightTimes_.data() + n - 2);
        }
        __builtin_prefetch(lastBar_);
    }

    // The bar starting at t, else the last bar starting before t; 0 when t
    // precedes every bar or the holder is empty. The ranged form searches
    // [from, to].
    std::int64_t indexAtOrBefore(std::int64_t t) const;
    std::int64_t indexAtOrBefore(std::int64_t t, std::int64_t from, std::int64_t to) const;
    // The bar starting at t, else the first bar starting after t (count when
    // t lies after the last start). The ranged form searches [from, to) and
    // answers at most to; 0 when to < 1.
    std::int64_t indexAfter(std::int64_t t) const;
    std::int64_t indexAfter(std::int64_t t, std::int64_t from, std::int64_t to) const;
    // The bar holding t; past the last bar's start, the slot t falls in,
    // counted on from the last bar with the period's length (0 for tick
    // periods; the last bar for range periods, which have no length).
    std::int64_t index(std::int64_t forTime) const;
    // The bar of [from, to] whose range holds t (a zero-length bar holds its
    // own time); -1 when none, e.g. for a time in a gap.
    std::int64_t indexOfBar(std::int64_t containing, std::int64_t from, std::int64_t to) const;

    // Inline: a chart's live step reads a bar's times in a few instructions.
    std::int64_t leftTime(std::int64_t index) const {
        return holds(index) ? leftTimes_[static_cast<std::size_t>(index)] : -1;
    }
    std::int64_t rightTime(std::int64_t index) const {
        if (!holds(index)) {
            return -1;
        }
        const auto at = static_cast<std::size_t>(index);
        return at + 1 == array_.size() ? lastBar_->rightTimeTicks : rightTimes_[at];
    }
    // The right time of the last bar; -1 when empty.
    std::int64_t lastRightTime() const { return rightTime(count() - 1); }
    // The range of slot n counted from startTime.
    BarRange timeRange(std::int64_t ofSlot) const;

    // The highs and lows of every bar but the last (which may still grow;
    // read it from the bar), side by side in bar order.
    std::span<const HighLow> settledHighsAndLows() const {
        return {highLows_.data(), highLows_.empty() ? 0 : highLows_.size() - 1};
    }

    // A price of bar i; in a tick holder (period 0) high and low read the open.
    // Inline: the averages read every bar through it on each build.
    double price(std::int64_t index, EPriceType priceType) const {
        if (!holds(index)) {
            return 0;
        }
        return priceOf(bar(index), priceType, period == 0);
    }
    // The price of one bar of a holder, as price() reads it (tickHolder: the
    // holder's period is 0).
    static double priceOf(const BaseInterval& b, EPriceType priceType, bool tickHolder) {
        switch (priceType) {
        case EPriceType::open: return b.open;
        case EPriceType::close: return b.close;
        case EPriceType::high: return tickHolder ? b.open : b.high;
        case EPriceType::low: return tickHolder ? b.open : b.low;
        case EPriceType::median: return b.medianPrice();
        case EPriceType::typical: return b.typicalPrice();
        case EPriceType::weight: return b.weightedPrice();
        }
        return 0;
    }
    // The prices of bars [from, to) into `out`, as price() reads them, in one
    // tight walk (the price is chosen once, not per bar): the walks to many
    // bars overlap. [from, to) must lie within the bars.
    void readPrices(std::size_t from, std::size_t to, EPriceType priceType, double* out) const {
        switch (priceType) {
        case EPriceType::open: return readPricesAs<EPriceType::open>(from, to, out);
        case EPriceType::close: return readPricesAs<EPriceType::close>(from, to, out);
        case EPriceType::high: return readPricesAs<EPriceType::high>(from, to, out);
        case EPriceType::low: return readPricesAs<EPriceType::low>(from, to, out);
        case EPriceType::median: return readPricesAs<EPriceType::median>(from, to, out);
        case EPriceType::typical: return readPricesAs<EPriceType::typical>(from, to, out);
        case EPriceType::weight: return readPricesAs<EPriceType::weight>(from, to, out);
        }
        readPricesAs<EPriceType::close>(from, to, out);
    }
    // A value of bar i; in a tick holder a NaN high reads the close and a NaN
    // low the open.
    double value(std::int64_t index, CashItemLevel level) const;
    // The value of one bar of a holder, as value() reads it (tickHolder: the
    // holder's period is 0).
    static double valueOf(const BaseInterval& b, CashItemLevel level, bool tickHolder);

private:
    bool holds(std::int64_t index) const { return index >= 0 && index < count(); }
    // The loop holds nothing but the walk to each bar and its price, so that
    // many walks are under way at once (a check per bar of the index and of
    // the holder's ends halved them).
    template <EPriceType type>
    void readPricesAs(std::size_t from, std::size_t to, double* out) const {
        const BarPtr* bars = array_.data();
        const bool ticks = period == 0;
        for (std::size_t i = from; i < to; ++i)
            out[i - from] = priceOf(*bars[i], type, ticks);
    }
    static std::uint64_t newRevision();
    // Renews lastBar_ and rightBeforeLast_ after any change of the lists.
    void keepLastBar() {
        const std::size_t n = array_.size();
        lastBar_ = n == 0 ? nullptr : array_.back().get();
        rightBeforeLast_ = n < 2 ? -1 : rightTimes_[n - 2];
    }
    // Leaves the holder without bars (also a moved-from one, whose lists
    // the standard leaves unspecified).
    void clearLists() {
        array_.clear();
        leftTimes_.clear();
        rightTimes_.clear();
        highLows_.clear();
        revision_ = newRevision();
        keepLastBar();
    }

    std::vector<BarPtr> array_;
    std::uint64_t revision_ = newRevision();
    // The last bar of array_ (null when empty) and the right time kept for
    // the one before it, beside the lists' own fields: a new bar's step
    // reads them in the holder's own lines.
    BaseInterval* lastBar_ = nullptr;
    std::int64_t rightBeforeLast_ = -1;
    std::vector<std::int64_t> leftTimes_;
    // The right times as the bars had them when the next bar came; the last
    // bar's is read from the bar.
    std::vector<std::int64_t> rightTimes_;
    // The highs and lows as the bars had them when the next bar came; the
    // last bar's are read from the bar.
    std::vector<HighLow> highLows_;
};

} // namespace quantelo
