#pragma once

#include "chart/core/ChartCalendar.h"
#include "chart/core/ChartCashItemSeriesCacheScreenData.h"
#include "chart/renderers/ChartCashItemSeriesSettings.h"
#include "history/bars/BaseIntervalHolder.h"
#include "history/bars/CashItemLevel.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quantelo {

class ArrayMath;
class BaseInterval;
class CashItem;
class ChartCalendar;

// The screen record of the visible positions: one entry per position that is
// not a padding slot, in position order, with the price range of its bars.
struct ChartCashItemSeriesCacheScreenDataStorage {
    double minLow = std::numeric_limits<double>::max();
    double maxHigh = -std::numeric_limits<double>::max();
    std::vector<ChartCashItemSeriesCacheScreenData> storage;
};

// The chart's main bar series: the bars of a `CashItem` laid on the time
// axis. A position is a slot of that axis, left to right: a bar (its index in
// the bar list), an empty bar (a bar period without a bar, shown when the
// settings ask for empty bars) or a padding slot left of the first bar. The
// series converts times and positions (also before the first and after the
// last position), builds the screen record of the visible positions and
// folds live bar changes into throttled chart refreshes.
//
// Threads: the index map and the screen record change only on the bar
// series' queue, entered from the main thread through `CashItem::perform`,
// so the main thread reads them once the call has returned. `barsUpdated`
// and `markNewBar` are called on that queue and only post to the main
// thread; the throttle itself lives on the main thread.
//
// A series made without a `CashItem` (the default constructor) holds no
// bars and answers neutrally; stand-ins of the tests derive from it.
class ChartCashItemSeries : public std::enable_shared_from_this<ChartCashItemSeries> {
public:
    // An `indexList` entry of a padding slot; other negative entries -k are
    // empty bars whose time is `zeroTimes` at k.
    static constexpr std::int64_t paddingMarker = -123456789;
    // Live changes refresh the chart at most this often (seconds); a burst
    // is folded into one refresh `trailingDelay` later.
    static constexpr double minUpdateTime = 0.2;
    static constexpr double trailingDelay = 0.3;

    // What the series asks of its chart (which it must not keep alive): each
    // closure answers for a chart that is gone as stated.
    struct ChartLink {
        // Whether the chart loads history now; none when the chart is gone.
        std::function<std::optional<bool>()> loadingNow;
        // Redraws the chart (main thread); nothing when it is gone.
        std::function<void()> refresh;
    };
    // The clock and timer of the throttle (main thread). Empty members use a
    // steady clock and a Qt single-shot timer.
    struct Scheduler {
        // Seconds on a steady clock.
        std::function<double()> now;
        // Runs the task on the main thread after the delay in seconds.
        std::function<void(double, std::function<void()>)> runAfter;
    };

    ChartCashItemSeries();
    // Builds the index map of the bars of [fromMs, toMs) at once (on the
    // bar series' queue). A null calendar leaves the calendar parts and date
    // marks out of the screen record.
    ChartCashItemSeries(std::shared_ptr<CashItem> cashItem, std::int64_t fromMs, std::int64_t toMs,
                        std::shared_ptr<ChartCashItemSeriesSettings> settings,
                        std::shared_ptr<const ChartCalendar> calendar, ChartLink chart = {},
                        Scheduler scheduler = {});
    virtual ~ChartCashItemSeries();
    ChartCashItemSeries(const ChartCashItemSeries&) = delete;
    ChartCashItemSeries& operator=(const ChartCashItemSeries&) = delete;

    // ---- Queries (main thread, after a build has returned)
    // The positions: padding slots, empty bars and bars.
    virtual std::int64_t count() const;
    // The loaded bars at the last screen record.
    virtual std::int64_t fullCount() const { return fullCount_; }
    // The value of a level at a position; for the time levels also of padding
    // slots, empty bars and positions after the last one. 0 where none.
    virtual double timeForIndex(std::int64_t index, CashItemLevel level = CashItemLevel::timeIndex) const;
    // timeForIndex(first + k, highIndex) into highs[k] and the low into
    // lows[k] for each k (the spans of one size): the bars outside the screen
    // record are read in one short read of the bar series (one visit to its
    // queue each through timeForIndex). A subclass is read through its own
    // timeForIndex.
    void highsAndLows(std::int64_t first, std::span<double> highs, std::span<double> lows) const;
    // The first position of [first, last] for which test(position, high, low)
    // holds, the high and low read as highsAndLows reads them (0 and 0 for a
    // padding slot or an empty bar); none when no position passes. The bars
    // are read where they lie, without copies: those of the screen record
    // first, the rest, from the first bar outside it on, in one short read of
    // the bar series. `test` may run on the series' queue while this thread
    // waits, so it must touch nothing but its own state.
    template <typename Test>
    std::optional<std::int64_t> findBar(std::int64_t first, std::int64_t last, Test&& test) const;
    // The last position of [first, last] for which test holds, the bars read
    // as findBar reads them, from last backwards.
    template <typename Test>
    std::optional<std::int64_t> findLastBar(std::int64_t first, std::int64_t last, Test&& test) const;
    // The fractional position of a time, and its inverse.
    virtual double indexForTime(double time) const;
    virtual double timeForFractionalIndex(double index) const;
    // The position whose slot holds the time; -1 when none.
    std::int64_t screenIndexForTime(double time) const;
    // The slot [start, end) of a position in ms; (0, 0) when none.
    std::pair<double, double> timeRangeForIndex(std::int64_t index) const;
    // The milliseconds k bars span after the last bar.
    double durationOfBars(std::int64_t k) const;
    // The left time of the first indexed bar.
    std::int64_t dataStartTime() const;
    // The loaded bar of a bar index (a copy of the live last bar); null
    // outside the bars.
    std::shared_ptr<const BaseInterval> baseIntervalAt(std::int64_t barIndex) const;
    // The bar drawn at a visible position (from the screen snapshot); null
    // for a padding slot, an empty bar or a position not on screen. Valid
    // until the next screen record.
    virtual const BaseInterval* barAtPosition(std::int64_t position) const;
    // The history period; 0 for ticks.
    virtual std::int64_t period() const { return period_; }
    const ChartCashItemSeriesCacheScreenDataStorage& chartScreenData() const { return chartScreenData_; }
    const std::vector<std::int64_t>& indexList() const { return indexList_; }
    std::int64_t leftRelativeBorder() const { return leftRelativeBorder_; }
    std::int64_t rightRelativeBorder() const { return rightRelativeBorder_; }
    std::int64_t barDuration() const { return barDuration_; }
    bool nonLinearTimeLine() const { return nonLinearTimeLine_; }
    bool dayBasedData() const { return dayBasedData_; }
    std::int64_t paddingBarsCount() const { return paddingBarsCount_; }
    std::shared_ptr<CashItem> cashItem() const { return cashItem_.lock(); }

    // The stamp of the time line (what indexForTime answers): after each
    // change of it another value, never given to any other series; 0 while
    // the answers may change unannounced, so that no position found on it
    // is to be kept. A series of bars takes a new stamp at each build or
    // extension of its index map and when a screen record moves the end of
    // its last bar, and answers 0 once its bars are gone; a series made
    // without bars answers 0 unless a derived one announces its own.
    std::uint64_t timeLineStamp() const { return madeWithBars_ && cashItem_.expired() ? 0 : timeLineStamp_; }

    virtual ChartCashItemSeriesSettings& settings() { return *settings_; }
    virtual const ChartCashItemSeriesSettings& settings() const { return *settings_; }

    // ---- Indicator screen series (main thread, after a build has returned)
    // One output an indicator draws: the index of the calculator's output
    // and the element's shift in bars (a line's side series and each series
    // of a filled area count as elements of their own).
    struct IndicatorScreenElement {
        std::int64_t index = 0;
        std::int64_t timeShift = 0;
    };
    // The screen series of an indicator for positions from...to: one series
    // per output in `dataSets`; an element's output gets to − from + 1
    // values, the value of the bar at each position moved by its shift, NaN
    // where there is none; the others share one empty series.
    std::vector<std::shared_ptr<ArrayMath>>
    calculateIndicatorsScreenData(std::int64_t from, std::int64_t to,
                                  const std::vector<std::shared_ptr<ArrayMath>>& dataSets,
                                  const std::vector<IndicatorScreenElement>& elements) const;
    // The screen-series value of output `line` at a position; NaN outside.
    double indicatorValue(std::int64_t index, std::int64_t line,
                          const std::vector<std::shared_ptr<ArrayMath>>& screenSeries) const;
    // The first position of the last screen record.
    std::int64_t lastStart() const { return lastStart_; }

    // ---- Builds (main thread; each runs on the bar series' queue)
    void setPaddingBarsCount(std::int64_t count);
    // Rebuilds (false) or extends with the bars after the last indexed one
    // (true) the index map.
    void recalculateIndices(bool incremental);
    // Rebuilds the screen record of positions from...to and the snapshot of
    // their bars; a record without a bar keeps the previous one.
    void updateScreenData(std::int64_t from, std::int64_t to);

    // ---- Live changes (the bar series' queue)
    // A bar was appended: the next applied update extends the index map.
    void markNewBar();
    // A bar changed: posts the throttle's step to the main thread, at most
    // one post pending; nothing while a trailing refresh is pending (it
    // reads the bars after this change).
    void barsUpdated();

    // ---- Throttle (main thread)
    void scheduleUpdate();
    void applyUpdate();
    bool timerScheduled() const { return timerScheduled_; }

    // The maximal run of missing bars still filled with empty bars.
    static std::int64_t maxGap(std::int64_t period);

protected:
    // A derived series that answers indexForTime itself calls this after
    // each change of those answers; the first call lets callers keep the
    // positions they find on it (timeLineStamp). Inline: a new bar's step
    // renews the stamp without a call into another code page.
    void timeLineChanged() {
        // A stamp names one time line of one series: a number of the series,
        // unique in the process (taken again when its own count of changes
        // wraps), above that count. The count is the series' own: a new bar
        // touches no line another series' queue writes.
        timeLineStamp_ = (timeLineStamp_ + 1) & 0xffff'ffffU;
        if (timeLineStamp_ == 0 || timeLineSeries_ == 0) [[unlikely]] {
            takeTimeLineSeries();
        }
        timeLineStamp_ |= timeLineSeries_ << 32;
    }

private:
    // Takes a new number of the series and starts its count at 1.
    [[gnu::noinline]] void takeTimeLineSeries();
    void deriveTimeFrameFields();
    [[gnu::always_inline]] inline void recalculateIndicesOnQueue(bool incremental, CashItem& item);
    // The live step: the map held every bar but the last (or all of them),
    // and the last follows without a gap. It reads what it needs of the
    // item's bars first (kind none: the whole walk is needed), then writes
    // only the ends of the series' own arrays.
    struct LastBarStep {
        enum Kind : std::uint8_t { none, grown, added };
        Kind kind = none;
        std::int64_t loaded = 0;
        std::int64_t lastRight = 0; // added: the right time of the bar before
        std::int64_t left = 0;      // added: the new bar's left time
        std::int64_t right = 0;     // the last bar's right time
    };
    [[gnu::always_inline]] inline LastBarStep readLastBar(const BaseIntervalHolder& holder) const;
    [[gnu::always_inline]] inline void applyLastBar(const LastBarStep& step);
    // The live step where it applies (false: nothing changed, the whole walk
    // is needed); `held`, when given, is the caller's hold on the item,
    // released once the bars are read.
    [[gnu::always_inline]] inline bool extendByLastBar(const BaseIntervalHolder& holder,
                                                       std::shared_ptr<CashItem>* held);
    // Rebuilds the map, or extends it bar by bar over every case.
    [[gnu::noinline]] void walkIndices(bool incremental, CashItem& item);
    // Asks for the lines of the map's array ends a live step writes.
    [[gnu::always_inline]] inline void prefetchMapEnds() const;
    // recalculateIndices called off the item's queue: kept out of the live
    // step's lines.
    [[gnu::noinline, gnu::cold]] void recalculateIndicesElsewhere(bool incremental, CashItem& item);
    void updateScreenDataOnQueue(std::int64_t from, std::int64_t to, CashItem& item);
    void receiveBarsUpdated();
    double now() const;
    // The left and right time of an indexed bar.
    std::int64_t barLeft(std::int64_t barIndex) const;
    std::int64_t barRight(std::int64_t barIndex) const;
    // Slot of a position; an empty bar's slot is its time and one bar.
    std::pair<std::int64_t, std::int64_t> slot(std::int64_t index) const;
    double barValue(std::int64_t barIndex, CashItemLevel level) const;
    double lastPosition() const;
    bool isRenko() const;

    // The ranges of the loaded bars up to the last indexed one, by bar index;
    // both ends side by side, so that a new bar's extension writes one line.
    struct BarBorders {
        std::int64_t left = 0;
        std::int64_t right = 0;
    };

    // Whether the bars are read from the bar series (not a subclass, and the
    // bar series is there).
    bool readsOwnBars() const;
    // Calls read with the bar series' bars inside one short read of its
    // queue; false, without a call, when the bar series is gone.
    bool readBars(const std::function<void(const BaseIntervalHolder&)>& read) const;
    std::int64_t screenBarCount() const { return static_cast<std::int64_t>(screenBars_.size()); }
    // A value of the k-th bar of the snapshot.
    double screenBarValue(std::int64_t k, CashItemLevel level) const {
        return BaseIntervalHolder::valueOf(*screenBars_[static_cast<std::size_t>(k)], level,
                                           screenBarsPeriod_ == 0);
    }
    // The screen record's bar of an entry of indexList_, if it holds it.
    bool recordHolds(std::int64_t entry) const {
        return entry >= guiFrom_ && entry <= guiTo_ && entry - guiFrom_ < screenBarCount();
    }
    // The entry of indexList_ at a position; -1 outside it.
    std::int64_t entryAt(std::int64_t index) const {
        return index >= 0 && index < static_cast<std::int64_t>(indexList_.size())
                   ? indexList_[static_cast<std::size_t>(index)]
                   : std::int64_t{-1};
    }
    // The high and low of an entry as findBar reads them: the screen
    // record's bar where it holds it, else the bar of `bars` as a holder of
    // the chart's period reads it; 0 and 0 for an empty slot or a bar not
    // loaded. False, with nothing read, for a bar outside the record when no
    // bars are given.
    bool entryHighLow(std::int64_t entry, const BaseIntervalHolder* bars, double& high, double& low) const {
        high = 0;
        low = 0;
        if (entry < 0) {
            return true;
        }
        if (recordHolds(entry)) {
            high = screenBarValue(entry - guiFrom_, CashItemLevel::highIndex);
            low = screenBarValue(entry - guiFrom_, CashItemLevel::lowIndex);
            return true;
        }
        if (bars == nullptr) {
            return false;
        }
        if (entry < bars->count()) {
            const BaseInterval& bar = bars->bar(entry);
            const bool tickBars = period_ == 0;
            high = tickBars && std::isnan(bar.high) ? bar.close : bar.high;
            low = tickBars && std::isnan(bar.low) ? bar.open : bar.low;
        }
        return true;
    }

    // What a new bar's step reads and writes, side by side at the start of
    // the object (its lines are cold when the step comes).
    std::weak_ptr<CashItem> cashItem_;
    // The item's bars, which live as long as the item: read only once the
    // item is locked, and asked for before (their lines are cold then, and
    // the lock would otherwise be waited for first).
    const BaseIntervalHolder* itemBars_ = nullptr;
    // The identity of the item's queue: the step asks whether it runs there
    // without reading the queue object (a line and page of its own).
    const void* itemQueue_ = nullptr;
    std::int64_t toMs_ = 0;
    std::int64_t lastIndexedBar_ = -1;
    std::int64_t rightRelativeBorder_ = 0;
    std::int64_t loadedBars_ = 0;
    std::vector<std::int64_t> indexList_;
    std::vector<BarBorders> barBorders_;
    // Made over a bar series (which may be gone since).
    bool madeWithBars_ = false;
    // Written with the index map (on the bar series' queue), read after.
    // Every write that can change what indexForTime answers (the index map,
    // the borders, the bar borders, the time frame) is followed by
    // timeLineChanged(): drawings keep positions found on the stamp.
    std::uint64_t timeLineStamp_ = 0;
    std::uint64_t timeLineSeries_ = 0;

    std::shared_ptr<ChartCashItemSeriesSettings> settings_;
    std::shared_ptr<const ChartCalendar> calendar_;
    ChartLink chart_;
    Scheduler scheduler_;
    std::int64_t fromMs_ = 0;

    // Derived from the bar series' period.
    std::int64_t period_ = 0;
    bool renko_ = false;
    bool nonLinearTimeLine_ = false;
    std::int64_t barDuration_ = 1;
    std::int64_t relativePeriodBar_ = 1;
    std::int64_t tickInOneBar_ = 1;
    bool dayBasedData_ = false;

    // The index map (built on the queue).
    // (indexList_, lastIndexedBar_, barBorders_, rightRelativeBorder_ and
    // loadedBars_ are kept above.)
    std::int64_t paddingBarsCount_ = 0;
    std::vector<double> zeroTimes_;
    std::int64_t leftRelativeBorder_ = 0;
    // The left time of the first indexed bar, once one is indexed.
    std::optional<std::int64_t> firstDataLeft_;
    bool needIncrementallyRecalcIndices_ = false;

    // The screen record and its snapshot (built on the queue).
    std::int64_t fullCount_ = 0;
    std::int64_t lastStart_ = 0;
    std::int64_t guiFrom_ = 0;
    std::int64_t guiTo_ = 0;
    // The bars of the record's entries guiFrom_ on (the live last bar a
    // copy), read as a holder of screenBarsPeriod_ reads them.
    std::vector<BaseIntervalHolder::BarPtr> screenBars_;
    std::int64_t screenBarsPeriod_ = 1440;
    ChartCashItemSeriesCacheScreenDataStorage chartScreenData_;
    // The record before, whose entries the next record is made in: entries
    // renewed in place keep their calendar reference instead of counting it
    // up for each new entry and down for each old one.
    ChartCashItemSeriesCacheScreenDataStorage spareScreenData_;
    // The calendar days split so far by their first moment, and the parts
    // of each time split on its own (in a day the zone changes its offset
    // in, or that could not be split), kept for the series' life.
    std::map<std::int64_t, ChartCalendar::Day> splitDays_;
    struct Parts {
        int year, month, day, weekOfYear;
        bool known;
    };
    std::unordered_map<std::int64_t, Parts> splitTimes_;

    // The throttle (main thread) and its hop from the queue.
    double lastUpdate_ = 0;
    bool timerScheduled_ = false;
    std::atomic<bool> updatePosted_{false};
    // timerScheduled_ as the queue sees it: lowered before the trailing
    // refresh reads the bars.
    std::atomic<bool> trailingPending_{false};
};

template <typename Test>
std::optional<std::int64_t> ChartCashItemSeries::findBar(std::int64_t first, std::int64_t last,
                                                         Test&& test) const {
    const auto n = static_cast<std::int64_t>(indexList_.size());
    std::optional<std::int64_t> found;
    // The positions from `from` on while the screen record holds their bars.
    // Answers the position found, or the first one left (past last when
    // none is).
    const auto walkRecord = [&](std::int64_t from) {
        for (std::int64_t index = from; index <= last; ++index) {
            double high = 0;
            double low = 0;
            if (!entryHighLow(entryAt(index), nullptr, high, low)) {
                return index;
            }
            if (test(index, high, low)) {
                found = index;
                return index;
            }
        }
        return last + 1;
    };
    // The positions from `from` on with the bar series' bars.
    const auto walkBars = [&](std::int64_t from, const BaseIntervalHolder& bars) {
        std::int64_t index = from;
        // The map's bar entries rise one by one in position order, the empty
        // and padding slots between them negative: positions whose first and
        // last entries lie as far apart as they do hold one run of bars, read
        // from the holder's column of highs and lows (all but the record's
        // bars and the last one, which may still grow, which are read one by
        // one).
        const std::int64_t mapped = std::min(last, n - 1);
        const std::int64_t firstEntry = entryAt(from);
        const std::int64_t lastEntry = entryAt(mapped);
        if (from <= mapped && firstEntry >= 0 && lastEntry - firstEntry == mapped - from) {
            // A test that cannot change itself (callable as const) and
            // copies as plain bytes runs as a local copy, its captures then
            // kept in registers over the run.
            using Plain = std::remove_cvref_t<Test>;
            constexpr bool copied = std::is_trivially_copyable_v<Plain> &&
                                    std::is_invocable_r_v<bool, const Plain&, std::int64_t, double, double>;
            std::conditional_t<copied, const Plain, const Plain&> runTest = test;
            const std::span<const BaseIntervalHolder::HighLow> settled = bars.settledHighsAndLows();
            const auto settledCount = static_cast<std::int64_t>(settled.size());
            const bool tickBars = period_ == 0;
            const std::int64_t recordFirst = guiFrom_;
            const std::int64_t recordLast = std::min(guiTo_, guiFrom_ + screenBarCount() - 1);
            const std::int64_t shift = from - firstEntry;
            std::int64_t entry = firstEntry;
            while (entry <= lastEntry) {
                std::int64_t runEnd = std::min(lastEntry, settledCount - 1);
                if (recordFirst <= recordLast && entry <= recordLast) {
                    runEnd = std::min(runEnd, recordFirst - 1);
                }
                // (No call in this loop: the test's state stays in registers.)
                for (; entry <= runEnd; ++entry) {
                    const BaseIntervalHolder::HighLow& bar = settled[static_cast<std::size_t>(entry)];
                    double high = bar.high;
                    double low = bar.low;
                    if (tickBars && (std::isnan(high) || std::isnan(low))) [[unlikely]] {
                        const BaseInterval& tick = bars.bar(entry);
                        high = std::isnan(high) ? tick.close : high;
                        low = std::isnan(low) ? tick.open : low;
                    }
                    if (runTest(entry + shift, high, low)) {
                        found = entry + shift;
                        return;
                    }
                }
                if (entry > lastEntry) {
                    break;
                }
                // A bar of the record, the last bar or one not loaded.
                double high = 0;
                double low = 0;
                entryHighLow(entry, &bars, high, low);
                if (test(entry + shift, high, low)) {
                    found = entry + shift;
                    return;
                }
                ++entry;
            }
            index = mapped + 1;
        }
        for (; index <= last; ++index) {
            double high = 0;
            double low = 0;
            entryHighLow(entryAt(index), &bars, high, low);
            if (test(index, high, low)) {
                found = index;
                return;
            }
        }
    };
    // A subclass is read through its own timeForIndex, as is a series whose
    // bar series is gone.
    const auto throughTimes = [&](std::int64_t from) -> std::optional<std::int64_t> {
        for (std::int64_t index = from; index <= last; ++index) {
            if (test(index, timeForIndex(index, CashItemLevel::highIndex),
                     timeForIndex(index, CashItemLevel::lowIndex))) {
                return index;
            }
        }
        return std::nullopt;
    };
    if (!readsOwnBars()) {
        return throughTimes(first);
    }
    // The screen record's bars need no read of the bar series.
    const std::int64_t rest = walkRecord(first);
    if (found || rest > last) {
        return found;
    }
    if (!readBars([&](const BaseIntervalHolder& bars) { walkBars(rest, bars); })) {
        return throughTimes(rest);
    }
    return found;
}

template <typename Test>
std::optional<std::int64_t> ChartCashItemSeries::findLastBar(std::int64_t first, std::int64_t last,
                                                             Test&& test) const {
    std::optional<std::int64_t> found;
    std::int64_t index = last;
    const auto throughTimes = [&]() -> std::optional<std::int64_t> {
        for (; index >= first; --index) {
            if (test(index, timeForIndex(index, CashItemLevel::highIndex),
                     timeForIndex(index, CashItemLevel::lowIndex))) {
                return index;
            }
        }
        return std::nullopt;
    };
    if (!readsOwnBars()) {
        return throughTimes();
    }
    // The screen record's bars first, as findBar reads them.
    for (; index >= first; --index) {
        double high = 0;
        double low = 0;
        if (!entryHighLow(entryAt(index), nullptr, high, low)) {
            break;
        }
        if (test(index, high, low)) {
            return index;
        }
    }
    if (index < first) {
        return std::nullopt;
    }
    const bool read = readBars([&](const BaseIntervalHolder& bars) {
        for (; index >= first; --index) {
            double high = 0;
            double low = 0;
            entryHighLow(entryAt(index), &bars, high, low);
            if (test(index, high, low)) {
                found = index;
                return;
            }
        }
    });
    return read ? found : throughTimes();
}

} // namespace quantelo
