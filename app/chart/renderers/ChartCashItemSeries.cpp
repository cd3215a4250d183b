#include "chart/renderers/ChartCashItemSeries.h"

#include "chart/core/ChartCalendar.h"
#include "history/ChartDataType.h"
#include "history/Periods.h"
#include "history/bars/BaseInterval.h"
#include "history/series/CashItem.h"
#include "indicators/ArrayMath.h"
#include "platform/MainQueue.h"
#include "platform/SerialQueue.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <typeinfo>

namespace quantelo {

namespace {

bool seriesSecondsPeriod(std::int64_t p) { return p != 0 && p % Periods::second == 0; }
bool seriesRangePeriod(std::int64_t p) { return p != 0 && p % Periods::range == 0; }
bool seriesTimeBasedPeriod(std::int64_t p) { return p >= 1 && !seriesRangePeriod(p); }

double seriesClockSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A time in whole ms, or none when it is not finite or outside int64.
std::optional<std::int64_t> seriesWholeMs(double t) {
    if (!std::isfinite(t) || t < -9.2e18 || t > 9.2e18) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(t);
}

// seriesWholeMs of a bar's time, as a whole ms time through a double (0
// where that is none): itself wherever a double holds it exactly.
std::int64_t barWholeMs(std::int64_t t) {
    constexpr std::int64_t exact = std::int64_t{1} << 53;
    if (-exact <= t && t <= exact) [[likely]] {
        return t;
    }
    return seriesWholeMs(static_cast<double>(t)).value_or(0);
}

} // namespace

ChartCashItemSeries::ChartCashItemSeries()
    : settings_(std::make_shared<ChartCashItemSeriesSettings>()), lastUpdate_(seriesClockSeconds()) {}

ChartCashItemSeries::ChartCashItemSeries(std::shared_ptr<CashItem> cashItem, std::int64_t fromMs,
                                         std::int64_t toMs,
                                         std::shared_ptr<ChartCashItemSeriesSettings> settings,
                                         std::shared_ptr<const ChartCalendar> calendar, ChartLink chart,
                                         Scheduler scheduler)
    : cashItem_(cashItem), itemBars_(cashItem ? &cashItem->nonEmptyCashArray() : nullptr),
      itemQueue_(cashItem ? cashItem->queue().identity() : nullptr), toMs_(toMs), madeWithBars_(true),
      settings_(settings ? std::move(settings) : std::make_shared<ChartCashItemSeriesSettings>()),
      calendar_(std::move(calendar)), chart_(std::move(chart)), scheduler_(std::move(scheduler)),
      fromMs_(fromMs) {
    lastUpdate_ = now();
    deriveTimeFrameFields();
    recalculateIndices(false);
}

ChartCashItemSeries::~ChartCashItemSeries() = default;

void ChartCashItemSeries::takeTimeLineSeries() {
    static std::atomic<std::uint64_t> lastSeries{0};
    timeLineSeries_ = lastSeries.fetch_add(1, std::memory_order_relaxed) + 1;
    timeLineStamp_ = 1;
}

double ChartCashItemSeries::now() const { return scheduler_.now ? scheduler_.now() : seriesClockSeconds(); }

bool ChartCashItemSeries::isRenko() const { return renko_; }

void ChartCashItemSeries::deriveTimeFrameFields() {
    const auto item = cashItem_.lock();
    if (!item) {
        tickInOneBar_ = 1;
        return;
    }
    const std::int64_t p = item->period();
    period_ = p;
    renko_ = item->chartDataType() == ChartDataType::renko;
    if (p < 1) {
        relativePeriodBar_ = 0;
    } else if (seriesSecondsPeriod(p)) {
        relativePeriodBar_ = p / Periods::second * 1000;
    } else if (!seriesRangePeriod(p)) {
        relativePeriodBar_ = p * 60000;
    } else {
        relativePeriodBar_ = 0;
    }
    if (seriesTimeBasedPeriod(p)) {
        barDuration_ = seriesSecondsPeriod(p) ? p / Periods::second * 1000 : p * 60000;
    } else {
        barDuration_ = 1000;
    }
    if (p == Periods::minute || p == Periods::day) {
        nonLinearTimeLine_ = item->chartDataType() != ChartDataType::default_;
    } else {
        nonLinearTimeLine_ = true;
    }
    dayBasedData_ = p >= Periods::day && p <= Periods::week;
    tickInOneBar_ = p != 0 ? p * 60000 : 1;
}

std::int64_t ChartCashItemSeries::maxGap(std::int64_t p) {
    if (p < 1) {
        return 0;
    }
    if (p < Periods::day) {
        return Periods::day / p;
    }
    if (p < Periods::month) {
        return Periods::month / p;
    }
    return 12;
}

// ---- Builds

void ChartCashItemSeries::setPaddingBarsCount(std::int64_t count) {
    paddingBarsCount_ = std::max<std::int64_t>(count, 0);
    recalculateIndices(false);
}

inline void ChartCashItemSeries::prefetchMapEnds() const {
    // The ends of the map's arrays are far from anything a live step read
    // last (a frame or a whole build came in between): their lines are
    // asked for together, before the bars' own, instead of one after
    // another.
    const std::int64_t last = lastIndexedBar_;
    if (last >= 0) {
        __builtin_prefetch(indexList_.data() + indexList_.size(), 1);
        __builtin_prefetch(barBorders_.data() + last, 1);
        __builtin_prefetch(barBorders_.data() + last + 1, 1);
    }
}

// Defined before its callers, which it is inlined into: the live step's
// code then lies in one run of lines.
inline ChartCashItemSeries::LastBarStep
ChartCashItemSeries::readLastBar(const BaseIntervalHolder& holder) const {
    LastBarStep step;
    // A bar is indexed only after a full build, which also placed the first
    // bar and the empty bars' first time.
    const std::int64_t last = lastIndexedBar_;
    if (last < 0) {
        return step;
    }
    // (The callers have asked for the ends of the map's arrays.)
    // What the holder keeps in its own lines (the last bar's address and
    // the right time of the one before) spares a walk through its lists.
    const BaseInterval* const lastBar = holder.lastBarAddress();
    __builtin_prefetch(lastBar);
    const std::int64_t loaded = holder.count();
    const auto lastAt = static_cast<std::size_t>(last);
    if (barBorders_.size() != lastAt + 1 || loaded < last + 1 || loaded > last + 2) [[unlikely]] {
        return step;
    }
    step.loaded = loaded;
    if (loaded == last + 1) [[unlikely]] {
        // The last bar grew.
        step.kind = LastBarStep::grown;
        step.right = lastBar->rightTimeTicks;
        return step;
    }
    // The bar before the new one no longer grows: the holder keeps its
    // right time. The new bar's times are read from the bar, both in one
    // line (a bar keeps its left time in a holder).
    const std::int64_t lastRight = holder.rightTimeBeforeLast();
    const BaseInterval& added = *lastBar;
    const std::int64_t left = added.leftTimeTicks;
    // A bar after the range, or one after a gap that empty bars may fill,
    // takes the whole walk.
    if (left >= toMs_ || lastRight < left) [[unlikely]] {
        return step;
    }
    step.kind = LastBarStep::added;
    step.lastRight = lastRight;
    step.left = left;
    step.right = added.rightTimeTicks;
    return step;
}

inline void ChartCashItemSeries::applyLastBar(const LastBarStep& step) {
    const std::int64_t last = lastIndexedBar_;
    const auto lastAt = static_cast<std::size_t>(last);
    if (step.kind == LastBarStep::grown) [[unlikely]] {
        barBorders_[lastAt].right = step.right;
    } else {
        barBorders_[lastAt].right = step.lastRight;
        barBorders_.push_back(BarBorders{step.left, step.right});
        indexList_.push_back(last + 1);
        lastIndexedBar_ = last + 1;
    }
    rightRelativeBorder_ = step.right;
    loadedBars_ = step.loaded;
    timeLineChanged();
}

inline bool ChartCashItemSeries::extendByLastBar(const BaseIntervalHolder& holder,
                                                 std::shared_ptr<CashItem>* held) {
    const LastBarStep step = readLastBar(holder);
    if (step.kind == LastBarStep::none) [[unlikely]] {
        return false;
    }
    if (held != nullptr) {
        // The item is let go before the series writes its own arrays: its
        // release is a locked instruction, which would otherwise wait until
        // every one of those cold writes has landed.
        held->reset();
    }
    applyLastBar(step);
    return true;
}

inline void ChartCashItemSeries::recalculateIndicesOnQueue(bool incremental, CashItem& item) {
    if (!incremental || !extendByLastBar(item.nonEmptyCashArray(), nullptr)) {
        walkIndices(incremental, item);
    }
}

void ChartCashItemSeries::recalculateIndices(bool incremental) {
    // A new bar's step finds every line it needs cold: they are asked for
    // in one go instead of each after the one its address is read from.
    // A prefetch never faults, so the item's may be asked for before it is
    // known to be alive.
    __builtin_prefetch(itemBars_);
    __builtin_prefetch(reinterpret_cast<const char*>(itemBars_) + 64);
    // The series' own fields of the step span three lines; the last (the
    // map's array ends and the time line stamp) is otherwise first touched
    // by the step's last writes.
    __builtin_prefetch(&barBorders_, 1);
    __builtin_prefetch(&timeLineSeries_, 1);
    if (incremental) {
        prefetchMapEnds();
    }
    auto item = cashItem_.lock();
    if (!item) {
        return;
    }
    // Called on the queue (as the series' own updates are), it runs at once,
    // without wrapping the call into a task (an allocation and its release
    // for each new bar).
    if (SerialQueue::isCurrent(itemQueue_)) [[likely]] {
        if (!incremental || !extendByLastBar(*itemBars_, &item)) {
            walkIndices(incremental, *item);
        }
        return;
    }
    recalculateIndicesElsewhere(incremental, *item);
}

void ChartCashItemSeries::recalculateIndicesElsewhere(bool incremental, CashItem& item) {
    item.perform([&] { recalculateIndicesOnQueue(incremental, item); });
}

void ChartCashItemSeries::walkIndices(bool incremental, CashItem& item) {
    const BaseIntervalHolder& holder = item.nonEmptyCashArray();
    holder.prefetchEnd();
    const std::int64_t p = item.period();
    const std::int64_t gap = maxGap(p);
    const std::int64_t loaded = holder.count();
    // Read only where an empty bar is placed: a new bar's extension then
    // touches no line of the first bar.
    const auto firstBarDuration = [&holder] { return holder.rightTime(0) - holder.leftTime(0); };

    // Extending a map that holds no bar yet is a full build: the padding
    // slots are placed left of the first bar.
    if (incremental && (!firstDataLeft_ || lastIndexedBar_ < 0)) {
        incremental = false;
    }
    std::int64_t first = 0;
    if (!incremental) {
        indexList_.clear();
        zeroTimes_.assign(1, 0.0);
        leftRelativeBorder_ = 0;
        rightRelativeBorder_ = 0;
        firstDataLeft_.reset();
        lastIndexedBar_ = -1;
        barBorders_.clear();
        indexList_.assign(static_cast<std::size_t>(paddingBarsCount_), paddingMarker);
        first = holder.indexAtOrBefore(fromMs_);
    } else {
        first = lastIndexedBar_ + 1;
        // The last indexed bar may have grown since.
        const auto last = static_cast<std::size_t>(lastIndexedBar_);
        barBorders_[last].right = holder.rightTime(lastIndexedBar_);
        rightRelativeBorder_ = barBorders_[last].right;
    }
    if (zeroTimes_.empty()) {
        zeroTimes_.assign(1, 0.0);
    }
    barBorders_.resize(static_cast<std::size_t>(std::max(loaded, lastIndexedBar_ + 1)));

    // The instrument is asked for only where bars leave a gap (a new bar
    // that follows the last one touches none of it).
    // The settings are read only where a bar leaves a gap: a new bar that
    // follows the last one reads none of their lines.
    std::optional<bool> showEmptyBarsHolder;
    const auto showEmptyBars = [&] {
        if (!showEmptyBarsHolder) {
            showEmptyBarsHolder = settings_->showEmptyBars;
        }
        return *showEmptyBarsHolder;
    };
    std::optional<std::shared_ptr<const SymbolInfo>> symbolHolder;
    const auto symbol = [&]() -> const SymbolInfo* {
        if (!symbolHolder) {
            symbolHolder = item.symbol();
        }
        return symbolHolder->get();
    };
    for (std::int64_t b = first; b < loaded && holder.leftTime(b) < toMs_; ++b) {
        const std::int64_t left = holder.leftTime(b);
        const std::int64_t right = holder.rightTime(b);
        if (leftRelativeBorder_ == 0 && !firstDataLeft_) {
            leftRelativeBorder_ = left;
        }
        rightRelativeBorder_ = right;
        if (lastIndexedBar_ >= 0) {
            const std::int64_t prevRight = barBorders_[static_cast<std::size_t>(lastIndexedBar_)].right;
            if (prevRight < left && showEmptyBars()) {
                const std::int64_t missing = holder.bar(lastIndexedBar_)
                                                 .periodsUntil(left, symbol(), item.showExtendedSession(), p,
                                                               item.instrumentCalendar());
                if (missing >= 1 && missing < gap) {
                    const std::int64_t duration = firstBarDuration();
                    for (std::int64_t k = 0; k <= missing; ++k) {
                        zeroTimes_.push_back(static_cast<double>(prevRight + k * duration));
                        indexList_.push_back(-static_cast<std::int64_t>(zeroTimes_.size() - 1));
                    }
                }
            }
        }
        if (!firstDataLeft_) {
            firstDataLeft_ = left;
        }
        barBorders_[static_cast<std::size_t>(b)] = BarBorders{left, right};
        indexList_.push_back(b);
        lastIndexedBar_ = b;
    }
    if (!incremental && paddingBarsCount_ > 0) {
        leftRelativeBorder_ -= paddingBarsCount_ * barDuration_;
    }
    loadedBars_ = loaded;
    timeLineChanged();
}

void ChartCashItemSeries::updateScreenData(std::int64_t from, std::int64_t to) {
    const auto item = cashItem_.lock();
    if (!item || to < std::max<std::int64_t>(from, 0)) {
        return;
    }
    item->perform([&] { updateScreenDataOnQueue(from, to, *item); });
}

void ChartCashItemSeries::updateScreenDataOnQueue(std::int64_t from, std::int64_t to, CashItem& item) {
    const BaseIntervalHolder& holder = item.nonEmptyCashArray();
    const std::int64_t p = item.period();
    const std::int64_t start = std::max<std::int64_t>(from, 0);
    const auto n = static_cast<std::int64_t>(indexList_.size());
    const std::int64_t loaded = holder.count();

    // The snapshot of the visible bars; the live last bar is copied, the
    // others no longer change. Made again in the previous snapshot, whose
    // lists keep their memory from frame to frame.
    {
        // The list of the previous snapshot is filled again: a bar it holds
        // at the same place already is kept as it is, without touching its
        // reference count (a frame of the same bars moves no count at all).
        std::vector<BaseIntervalHolder::BarPtr>& bars = screenBars_;
        const std::int64_t end = std::min(to, loaded - 1);
        const auto size = static_cast<std::size_t>(std::max<std::int64_t>(end - start + 1, 0));
        bars.resize(std::min(bars.size(), size));
        bars.reserve(size);
        for (std::int64_t b = start; b <= end; ++b) {
            const BaseIntervalHolder::BarPtr& bar = holder.array()[static_cast<std::size_t>(b)];
            const auto k = static_cast<std::size_t>(b - start);
            if (k == bars.size()) {
                bars.push_back(b == loaded - 1 ? bar->clone() : bar);
            } else if (b == loaded - 1) {
                bars[k] = bar->clone();
            } else if (bars[k] != bar) {
                bars[k] = bar;
            }
        }
        screenBarsPeriod_ = p;
    }
    lastStart_ = from;
    guiFrom_ = start;
    guiTo_ = to;
    fullCount_ = loaded;
    const std::int64_t rightBefore = rightRelativeBorder_;
    bool lastBarMoved = false;
    if (renko_) {
        rightRelativeBorder_ = loaded > 0 ? holder.rightTime(loaded - 1) : 0;
    }
    // The last indexed bar may have grown since the map was built.
    if (lastIndexedBar_ >= 0 && lastIndexedBar_ < loaded) {
        std::int64_t& lastRight = barBorders_[static_cast<std::size_t>(lastIndexedBar_)].right;
        const std::int64_t right = holder.rightTime(lastIndexedBar_);
        lastBarMoved = lastRight != right;
        lastRight = right;
        if (!renko_) {
            rightRelativeBorder_ = lastRight;
        }
    }
    if (lastBarMoved || rightRelativeBorder_ != rightBefore) {
        timeLineChanged();
    }

    ChartCashItemSeriesCacheScreenDataStorage record = std::move(spareScreenData_);
    spareScreenData_ = {};
    record.minLow = std::numeric_limits<double>::max();
    record.maxHigh = -std::numeric_limits<double>::max();
    record.storage.reserve(static_cast<std::size_t>(to - start + 1));
    std::size_t made = 0;

    // Each calendar day is split once: an entry in the same day as the one
    // before takes that day's parts; another day is found among those split
    // before or split now. A time in a day the zone changes its offset in is
    // split on its own.
    const ChartCalendar::Day* day = nullptr;
    // The parts of a time; all 0 where none are known (or no calendar is set).
    const auto partsOf = [&](std::int64_t time) -> ChartCalendar::Parts {
        if (!calendar_) {
            return {};
        }
        if (day != nullptr && time >= day->start && time < day->end) {
            return day->parts;
        }
        day = nullptr;
        auto after = splitDays_.upper_bound(time);
        if (after != splitDays_.begin() && time < std::prev(after)->second.end) {
            day = &std::prev(after)->second;
        } else if (auto split = calendar_->dayOf(time)) {
            day = &splitDays_.emplace_hint(after, split->start, *split)->second;
        }
        if (day != nullptr) {
            return day->parts;
        }
        auto found = splitTimes_.find(time);
        if (found == splitTimes_.end()) {
            Parts one{0, 0, 0, 0, false};
            if (const auto split = calendar_->split(static_cast<double>(time))) {
                one = Parts{split->year, split->month, split->day, split->weekOfYear, true};
            }
            found = splitTimes_.emplace(time, one).first;
        }
        const Parts& one = found->second;
        return one.known ? ChartCalendar::Parts{one.year, one.month, one.day, one.weekOfYear}
                         : ChartCalendar::Parts{};
    };

    const auto timeAt = [&](std::int64_t position) {
        return seriesWholeMs(timeForIndex(position, CashItemLevel::timeIndex)).value_or(0);
    };
    // The parts of the last entry with a time, which the marks compare with.
    ChartCalendar::Parts prev = partsOf(from > 0 ? timeAt(from - 1) : timeAt(from));

    const bool markDays = p <= Periods::day || seriesRangePeriod(p) || seriesSecondsPeriod(p);
    const bool markWeeks = p <= Periods::week || seriesRangePeriod(p) || seriesSecondsPeriod(p);
    const bool markMonths = p <= Periods::month || seriesSecondsPeriod(p);
    const bool markYears = p <= Periods::year || seriesSecondsPeriod(p);
    bool pendingWeek = false;
    bool pendingMonth = false;
    using Mark = ChartCashItemSeriesCacheScreenDataDateChangeType;
    const bool tickHolder = holder.period == 0;
    const auto borders = static_cast<std::int64_t>(barBorders_.size());
    // The record's range, kept here over the walk.
    double minLow = record.minLow;
    double maxHigh = record.maxHigh;

    for (std::int64_t i = start; i <= to; ++i) {
        // What the entry holds, read first; then each of its fields is
        // written once.
        std::int64_t v = -1;
        std::int64_t time = 0;
        const BaseInterval* bar = nullptr;
        if (i < n) {
            v = indexList_[static_cast<std::size_t>(i)];
            if (v == paddingMarker) {
                continue;
            }
            if (v >= 0) {
                // A bar's time read straight from its borders (barLeft), as
                // timeForIndex does; a bar the series no longer holds is
                // drawn as a hole.
                time = barWholeMs(v < borders ? barBorders_[static_cast<std::size_t>(v)].left : -1);
                if (v < loaded) {
                    bar = &holder.bar(v);
                }
            } else {
                time = timeAt(i);
            }
        } else {
            time = rightRelativeBorder_ + (i - n) * barDuration_;
        }
        const ChartCalendar::Parts now = partsOf(time);

        // Made in its place in the record (every entry made is kept), over
        // the entry the spare record left there when it has one.
        ChartCashItemSeriesCacheScreenData* entry = nullptr;
        if (made == record.storage.size()) {
            entry = &record.storage.emplace_back(calendar_, time);
        } else {
            entry = &record.storage[made];
            if (entry->calendar != calendar_) {
                entry->calendar = calendar_;
            }
        }
        ++made;
        ChartCashItemSeriesCacheScreenData& e = *entry;
        // Split in the record's calendar (parts of 0 where none are known).
        e.renewSplit(time, now.year, now.month, now.day, now.weekOfYear);
        e.baseIntervalIndex = i < n ? v : -1;
        e.hole = bar == nullptr;
        if (bar != nullptr) {
            // The holder's values of the bar (BaseIntervalHolder::value), read
            // from the bar at hand.
            const double open = bar->open;
            const double close = bar->close;
            double high = close;
            double low = open;
            if (p != 0 || renko_) {
                high = tickHolder && std::isnan(bar->high) ? close : bar->high;
                low = tickHolder && std::isnan(bar->low) ? open : bar->low;
            }
            e.open = open;
            e.high = high;
            e.low = low;
            e.close = close;
            e.volume = bar->volume;
            e.setSessionPeriodType(bar->sessionPeriodType);
            e.separator = bar->separator;
            minLow = std::min(minLow, p == 0 ? std::min(open, close) : low);
            maxHigh = std::max(maxHigh, p == 0 ? std::max(open, close) : high);
        } else {
            e.open = 0;
            e.high = 0;
            e.low = 0;
            e.close = 0;
            e.volume = 0;
            e.setSessionPeriodType(TradeSessionPeriodType::null);
            e.separator = false;
        }

        Mark mark = Mark::none;
        const bool dayChanged = prev.day != now.day;
        if (markDays && dayChanged) {
            mark = Mark::day;
        }
        if (markWeeks && (prev.weekOfYear != now.weekOfYear || pendingWeek)) {
            if (dayChanged) {
                mark = Mark::week;
                pendingWeek = false;
            } else {
                pendingWeek = true;
            }
        }
        if (markMonths) {
            bool monthMark = false;
            if (prev.month != now.month) {
                if (dayChanged) {
                    monthMark = true;
                } else {
                    pendingMonth = true;
                }
            } else if (pendingMonth && dayChanged) {
                monthMark = true;
            }
            if (monthMark) {
                pendingMonth = false;
                mark = mark == Mark::week ? Mark::monthWeek : Mark::month;
            }
        }
        if (markYears && prev.year != now.year) {
            mark = mark == Mark::monthWeek ? Mark::yearWeek : Mark::year;
        }
        e.dateChangeType = mark;
        if (time >= 1) {
            prev = now;
        }
    }
    record.storage.erase(record.storage.begin() + static_cast<std::ptrdiff_t>(made), record.storage.end());
    record.minLow = minLow;
    record.maxHigh = maxHigh;
    if (record.minLow != std::numeric_limits<double>::max() &&
        record.maxHigh != -std::numeric_limits<double>::max()) {
        spareScreenData_ = std::move(chartScreenData_);
        chartScreenData_ = std::move(record);
    } else {
        spareScreenData_ = std::move(record);
    }
    // Indicator screen series are built with the indicator renderers.
}

// ---- Indicator screen series

std::vector<std::shared_ptr<ArrayMath>> ChartCashItemSeries::calculateIndicatorsScreenData(
    std::int64_t from, std::int64_t to, const std::vector<std::shared_ptr<ArrayMath>>& dataSets,
    const std::vector<IndicatorScreenElement>& elements) const {
    const auto empty = std::make_shared<ArrayMath>(0);
    std::vector<std::shared_ptr<ArrayMath>> screen(dataSets.size(), empty);
    const std::int64_t size = to - from + 1;
    if (size <= 0) {
        return screen;
    }
    const auto n = static_cast<std::int64_t>(indexList_.size());
    for (const IndicatorScreenElement& element : elements) {
        if (element.index < 0 || element.index >= static_cast<std::int64_t>(dataSets.size())) {
            continue;
        }
        const std::shared_ptr<ArrayMath>& source = dataSets[static_cast<std::size_t>(element.index)];
        std::vector<double> target(static_cast<std::size_t>(size), std::numeric_limits<double>::quiet_NaN());
        if (source) {
            source->readValues([&](std::span<const double> values) {
                const auto count = static_cast<std::int64_t>(values.size());
                for (std::int64_t i = std::max<std::int64_t>(from, 0); i <= to; ++i) {
                    // Positions after the last one continue the bar indexes.
                    const std::int64_t bar = i < n ? indexList_[static_cast<std::size_t>(i)]
                                                   : (n > 0 ? indexList_.back() : 0) + (i - n + 1);
                    const std::int64_t j = (i - from) + element.timeShift;
                    if (bar == -1 || j < 0 || j >= size) {
                        continue;
                    }
                    if (bar >= 0 && bar < count) {
                        target[static_cast<std::size_t>(j)] = values[static_cast<std::size_t>(bar)];
                    }
                }
            });
        }
        screen[static_cast<std::size_t>(element.index)] = std::make_shared<ArrayMath>(std::move(target));
    }
    return screen;
}

double
ChartCashItemSeries::indicatorValue(std::int64_t index, std::int64_t line,
                                    const std::vector<std::shared_ptr<ArrayMath>>& screenSeries) const {
    const std::int64_t i = index - lastStart_;
    if (screenSeries.empty() || i < 0 || line < 0 || line >= static_cast<std::int64_t>(screenSeries.size()) ||
        !screenSeries[static_cast<std::size_t>(line)]) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return (*screenSeries[static_cast<std::size_t>(line)])[i];
}

// ---- Queries

std::int64_t ChartCashItemSeries::count() const { return static_cast<std::int64_t>(indexList_.size()); }

std::int64_t ChartCashItemSeries::barLeft(std::int64_t barIndex) const {
    if (barIndex < 0 || barIndex >= static_cast<std::int64_t>(barBorders_.size())) {
        return -1;
    }
    return barBorders_[static_cast<std::size_t>(barIndex)].left;
}

std::int64_t ChartCashItemSeries::barRight(std::int64_t barIndex) const {
    if (barIndex < 0 || barIndex >= static_cast<std::int64_t>(barBorders_.size())) {
        return -1;
    }
    return barBorders_[static_cast<std::size_t>(barIndex)].right;
}

double ChartCashItemSeries::barValue(std::int64_t barIndex, CashItemLevel level) const {
    if (level == CashItemLevel::timeIndex) {
        return static_cast<double>(barLeft(barIndex));
    }
    if (level == CashItemLevel::timeCloseIndex) {
        return static_cast<double>(barRight(barIndex));
    }
    if (barIndex >= guiFrom_ && barIndex <= guiTo_ && barIndex - guiFrom_ < screenBarCount()) {
        return screenBarValue(barIndex - guiFrom_, level);
    }
    const auto bar = baseIntervalAt(barIndex);
    if (!bar) {
        return 0;
    }
    BaseIntervalHolder one(period_);
    one.append(std::const_pointer_cast<BaseInterval>(bar));
    return one.value(0, level);
}

double ChartCashItemSeries::timeForIndex(std::int64_t index, CashItemLevel level) const {
    if (cashItem_.expired() || index < 0) {
        return 0;
    }
    const auto n = static_cast<std::int64_t>(indexList_.size());
    const bool timeLevel = level == CashItemLevel::timeIndex || level == CashItemLevel::timeCloseIndex;
    if (!timeLevel) {
        if (index >= n) {
            return 0;
        }
        const std::int64_t entry = indexList_[static_cast<std::size_t>(index)];
        return entry < 0 ? 0 : barValue(entry, level);
    }
    if (index >= n) {
        const std::int64_t last = n > 0 ? indexList_.back() : -1;
        const double base =
            static_cast<double>(level == CashItemLevel::timeIndex ? barLeft(last) : barRight(last));
        const std::int64_t k = index - n + (renko_ ? 0 : 1);
        return base + durationOfBars(k);
    }
    const std::int64_t entry = indexList_[static_cast<std::size_t>(index)];
    if (entry == paddingMarker) {
        return static_cast<double>(dataStartTime() + (index - paddingBarsCount_) * barDuration_);
    }
    if (entry < 0) {
        const auto k = static_cast<std::size_t>(-entry);
        return k < zeroTimes_.size() ? zeroTimes_[k] : 0;
    }
    return barValue(entry, level);
}

void ChartCashItemSeries::highsAndLows(std::int64_t first, std::span<double> highs,
                                       std::span<double> lows) const {
    const std::size_t size = std::min(highs.size(), lows.size());
    const std::shared_ptr<CashItem> item = cashItem_.lock();
    if (typeid(*this) != typeid(ChartCashItemSeries) || !item) {
        for (std::size_t k = 0; k < size; ++k) {
            const std::int64_t index = first + static_cast<std::int64_t>(k);
            highs[k] = timeForIndex(index, CashItemLevel::highIndex);
            lows[k] = timeForIndex(index, CashItemLevel::lowIndex);
        }
        return;
    }
    // The screen record's bars at once; the rest from the series' queue in
    // one short read (on this thread when the queue is idle).
    const auto n = static_cast<std::int64_t>(indexList_.size());
    const auto entryAt = [&](std::size_t k) {
        const std::int64_t index = first + static_cast<std::int64_t>(k);
        return index >= 0 && index < n ? indexList_[static_cast<std::size_t>(index)] : std::int64_t{-1};
    };
    const auto inRecord = [&](std::int64_t entry) {
        return entry >= guiFrom_ && entry <= guiTo_ && entry - guiFrom_ < screenBarCount();
    };
    bool outside = false;
    for (std::size_t k = 0; k < size; ++k) {
        const std::int64_t entry = entryAt(k);
        highs[k] = 0;
        lows[k] = 0;
        if (entry < 0) {
            continue;
        }
        if (inRecord(entry)) {
            highs[k] = screenBarValue(entry - guiFrom_, CashItemLevel::highIndex);
            lows[k] = screenBarValue(entry - guiFrom_, CashItemLevel::lowIndex);
        } else {
            outside = true;
        }
    }
    if (!outside) {
        return;
    }
    item->performRead([&] {
        const BaseIntervalHolder& holder = item->nonEmptyCashArray();
        BaseIntervalHolder one(period_);
        for (std::size_t k = 0; k < size; ++k) {
            const std::int64_t entry = entryAt(k);
            if (entry < 0 || inRecord(entry) || entry >= holder.count()) {
                continue;
            }
            if (holder.period == period_) {
                highs[k] = holder.value(entry, CashItemLevel::highIndex);
                lows[k] = holder.value(entry, CashItemLevel::lowIndex);
            } else {
                // As barValue reads it: in a holder of the chart's period.
                one.setArray({holder.array()[static_cast<std::size_t>(entry)]});
                highs[k] = one.value(0, CashItemLevel::highIndex);
                lows[k] = one.value(0, CashItemLevel::lowIndex);
            }
        }
    });
}

bool ChartCashItemSeries::readsOwnBars() const {
    return typeid(*this) == typeid(ChartCashItemSeries) && !cashItem_.expired();
}

bool ChartCashItemSeries::readBars(const std::function<void(const BaseIntervalHolder&)>& read) const {
    const std::shared_ptr<CashItem> item = cashItem_.lock();
    if (!item) {
        return false;
    }
    item->performRead([&] { read(item->nonEmptyCashArray()); });
    return true;
}

double ChartCashItemSeries::durationOfBars(std::int64_t k) const {
    if (cashItem_.expired()) {
        return 0;
    }
    return static_cast<double>(k) * static_cast<double>(barDuration_);
}

std::int64_t ChartCashItemSeries::dataStartTime() const {
    if (paddingBarsCount_ >= 1 && firstDataLeft_) {
        return *firstDataLeft_;
    }
    return leftRelativeBorder_;
}

std::pair<std::int64_t, std::int64_t> ChartCashItemSeries::slot(std::int64_t index) const {
    const std::int64_t entry = indexList_[static_cast<std::size_t>(index)];
    if (entry == paddingMarker) {
        const std::int64_t startTime = dataStartTime() + (index - paddingBarsCount_) * barDuration_;
        return {startTime, startTime + barDuration_};
    }
    if (entry < 0) {
        const auto k = static_cast<std::size_t>(-entry);
        const auto startTime = static_cast<std::int64_t>(k < zeroTimes_.size() ? zeroTimes_[k] : 0);
        // An empty bar spans one bar of the first bar's length.
        const std::int64_t length = barBorders_.empty() ? 0 : barRight(0) - barLeft(0);
        return {startTime, startTime + length};
    }
    return {barLeft(entry), barRight(entry)};
}

std::pair<double, double> ChartCashItemSeries::timeRangeForIndex(std::int64_t index) const {
    if (cashItem_.expired() || index < 0 || index >= count()) {
        return {0, 0};
    }
    const auto [a, b] = slot(index);
    return {static_cast<double>(a), static_cast<double>(b)};
}

std::int64_t ChartCashItemSeries::screenIndexForTime(double t) const {
    const std::int64_t n = count();
    // A NaN or infinite time (a pointer off every pane) names no bar.
    if (cashItem_.expired() || n == 0 || !std::isfinite(t)) {
        return -1;
    }
    const auto inSlot = [t](std::pair<std::int64_t, std::int64_t> s) {
        return static_cast<double>(s.first) <= t && t < static_cast<double>(s.second);
    };
    if (n == 1) {
        return inSlot(slot(0)) ? 0 : -1;
    }
    std::int64_t lo = 0;
    std::int64_t hi = n - 1;
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (static_cast<double>(slot(mid).first) <= t) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    const auto low = slot(lo);
    const auto high = slot(hi);
    if (hi == n - 1 && inSlot(high)) {
        return hi;
    }
    if (inSlot(low)) {
        return lo;
    }
    if (inSlot(high)) {
        return hi;
    }
    if (static_cast<double>(low.first) < t && t < static_cast<double>(high.first)) {
        return lo;
    }
    if (hi == loadedBars_ - 1) {
        return hi;
    }
    if (static_cast<double>(low.second) < t) {
        return -1;
    }
    if (lo >= 1) {
        return lo - 1;
    }
    const double bars = (t - timeForIndex(0, CashItemLevel::timeIndex)) / static_cast<double>(tickInOneBar_);
    // A time so far off that its bar number fits no integer names no bar either.
    constexpr double kLimit = 9.0e18;
    if (!(bars > -kLimit && bars < kLimit)) {
        return -1;
    }
    return static_cast<std::int64_t>(bars);
}

double ChartCashItemSeries::lastPosition() const {
    const auto n = static_cast<double>(count());
    return (!cashItem_.expired() && period_ == 0) ? n - 1 : n;
}

double ChartCashItemSeries::indexForTime(double t) const {
    const auto left = static_cast<double>(leftRelativeBorder_);
    const auto right = static_cast<double>(rightRelativeBorder_);
    const auto d = static_cast<double>(barDuration_);
    if (t < left) {
        return (t - left) / d;
    }
    if (t >= right) {
        return (t - right) / d + lastPosition();
    }
    const std::int64_t i = screenIndexForTime(t);
    const double t0 = timeForIndex(i, CashItemLevel::timeIndex);
    const double t1 = period_ == 0 ? timeForIndex(i + 1, CashItemLevel::timeIndex)
                                   : timeForIndex(i, CashItemLevel::timeCloseIndex);
    // A zero-length slot (ticks of one time, an empty bar) is its whole position.
    if (t1 == t0) {
        return static_cast<double>(i);
    }
    return static_cast<double>(i) + (t - t0) / (t1 - t0);
}

double ChartCashItemSeries::timeForFractionalIndex(double x) const {
    const auto d = static_cast<double>(barDuration_);
    const double m = lastPosition();
    if (x < 0) {
        return static_cast<double>(leftRelativeBorder_) + d * x;
    }
    if (x > m) {
        return static_cast<double>(rightRelativeBorder_) + (x - m) * d;
    }
    const auto i = static_cast<std::int64_t>(std::trunc(x));
    const double f = x - static_cast<double>(i);
    const double t0 = timeForIndex(i, CashItemLevel::timeIndex);
    if (period_ == 0) {
        return t0 + f * (timeForIndex(i + 1, CashItemLevel::timeIndex) - t0);
    }
    if (nonLinearTimeLine_) {
        return t0 + f * (timeForIndex(i, CashItemLevel::timeCloseIndex) - t0);
    }
    return t0 + f * d;
}

std::shared_ptr<const BaseInterval> ChartCashItemSeries::baseIntervalAt(std::int64_t barIndex) const {
    const auto item = cashItem_.lock();
    if (!item || barIndex < 0) {
        return nullptr;
    }
    if (barIndex >= guiFrom_ && barIndex <= guiTo_ && barIndex - guiFrom_ < screenBarCount()) {
        return screenBars_[static_cast<std::size_t>(barIndex - guiFrom_)];
    }
    std::shared_ptr<const BaseInterval> bar;
    item->perform([&] {
        const BaseIntervalHolder& holder = item->nonEmptyCashArray();
        if (barIndex < holder.count()) {
            bar = holder.bar(barIndex).clone();
        }
    });
    return bar;
}

const BaseInterval* ChartCashItemSeries::barAtPosition(std::int64_t position) const {
    if (position < 0 || position >= count()) {
        return nullptr;
    }
    const std::int64_t entry = indexList_[static_cast<std::size_t>(position)];
    if (entry < guiFrom_ || entry > guiTo_ || entry - guiFrom_ >= screenBarCount()) {
        return nullptr;
    }
    return screenBars_[static_cast<std::size_t>(entry - guiFrom_)].get();
}

// ---- Live changes and the throttle

void ChartCashItemSeries::markNewBar() { needIncrementallyRecalcIndices_ = true; }

void ChartCashItemSeries::barsUpdated() {
    // A pending trailing refresh lowers its flag before it reads the bars,
    // so a change seen here under the flag is in what it shows.
    if (trailingPending_.load() || updatePosted_.exchange(true)) {
        return;
    }
    MainQueue::async([weak = weak_from_this()] {
        if (const auto series = weak.lock()) {
            series->updatePosted_ = false;
            series->receiveBarsUpdated();
        }
    });
}

void ChartCashItemSeries::receiveBarsUpdated() {
    // A pending trailing update covers this change too: applied now, it
    // would repaint twice within minUpdateTime.
    if (timerScheduled_) {
        return;
    }
    if (now() - lastUpdate_ < minUpdateTime) {
        scheduleUpdate();
    } else {
        applyUpdate();
    }
}

void ChartCashItemSeries::scheduleUpdate() {
    if (timerScheduled_) {
        return;
    }
    timerScheduled_ = true;
    trailingPending_ = true;
    auto step = [weak = weak_from_this()] {
        if (const auto series = weak.lock()) {
            series->trailingPending_ = false;
            series->applyUpdate();
            series->timerScheduled_ = false;
        }
    };
    if (scheduler_.runAfter) {
        scheduler_.runAfter(trailingDelay, std::move(step));
    } else {
        QTimer::singleShot(static_cast<int>(trailingDelay * 1000), std::move(step));
    }
}

void ChartCashItemSeries::applyUpdate() {
    const auto item = cashItem_.lock();
    const std::optional<bool> loading = chart_.loadingNow ? chart_.loadingNow() : std::nullopt;
    if (item && loading && !*loading) {
        item->perform([&] {
            if (needIncrementallyRecalcIndices_) {
                prefetchMapEnds();
                recalculateIndicesOnQueue(true, *item);
                needIncrementallyRecalcIndices_ = false;
            }
        });
        if (chart_.refresh) {
            chart_.refresh();
        }
    }
    lastUpdate_ = now();
}

} // namespace quantelo
