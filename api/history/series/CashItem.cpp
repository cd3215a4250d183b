/*
 * Takes a bar series through its life: subscription to live data, history loads from request to
 * stored bars, and news to its indicators and delegate. A load runs from reloadHistory to
 * loadHistory, which ends it at once with the bars in hand or passes a request to the environment.
 * The answer returns through historyLoaded, loses the bars that cannot be drawn, is built into the
 * period where needed and merged. Both ways meet in finishLoading. The request number ties an
 * answer to its load. Loads and answers hop to the series' serial queue, so their state needs no
 * lock.
 */
#include "history/series/CashItem.h"

#include "foundation/dates/DateUtils.h"
#include "history/bars/PlanSpreadLevelSource.h"
#include "instruments/Instrument.h"
#include "instruments/SpreadLevelSource.h"
#include "instruments/SymbolInfo.h"
#include "platform/QueueAffinity.h"
#include "platform/SerialQueue.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <utility>

namespace quantelo {

namespace {

// Numbers the loads of every series; the first load gets 0.
std::atomic<std::int64_t> cashItemRequestCounter{-1};

// Beyond any price a platform quotes: a bar priced past it is noise, and the
// chart's scale arithmetic over it overflows.
constexpr double kLargestPrice = 1e15;

// NaN is let through first, because the negated comparison would be true for it too. Written this
// way, the test also catches both infinities.
bool unplottable(double price) { return !std::isnan(price) && !(std::fabs(price) <= kLargestPrice); }

// A price at or below zero, NaN aside (the series' own filter takes those).
bool notPositive(double price) { return !std::isnan(price) && !(price > 0); }

// One price at or below zero is enough. A missing price does not count: a bar with a NaN open and
// 5 for the other three still passes as positive.
bool anyNotPositive(const BaseIntervalHolder::BarPtr& bar) {
    return notPositive(bar->open) || notPositive(bar->high) || notPositive(bar->low) ||
           notPositive(bar->close);
}

// An instrument that trades at positive prices (most of an answer's bars wholly
// above zero) never trades at zero or below: such a bar is a feed's filler, and
// kept, it stretches the price scale from 0 and flattens the real bars at its top.
// Instruments that do trade at or below zero (spreads) keep every bar.
bool tradesAtPositivePrices(const std::vector<BaseIntervalHolder::BarPtr>& bars) {
    const auto positive = std::count_if(
        bars.begin(), bars.end(), [](const BaseIntervalHolder::BarPtr& bar) { return !anyNotPositive(bar); });
    // A strict majority is needed: of 10 bars, 6 positive ones give 12 > 10, while 5 give 10 > 10,
    // which is false, and no bar is dropped for its sign. An empty answer gives 0 > 0, also false.
    return positive * 2 > static_cast<std::ptrdiff_t>(bars.size());
}

// The bars of an answer as a chart can show them: ordered by time (an answer
// out of order drew its bars twice), without the bars no chart can draw (a
// price infinite or out of range, a high below its low, a price at or below
// zero where the instrument's prices are positive), which are named on the
// console. A missing price (NaN) is left to the series' own filter.
BaseIntervalHolder plottableHistory(const BaseIntervalHolder& holder, const SymbolID& symbol) {
    // A copy of the pointers, so that erasing and sorting leave the holder's own list as it came.
    std::vector<BaseIntervalHolder::BarPtr> bars = holder.array();
    const auto byTime = [](const BaseIntervalHolder::BarPtr& a, const BaseIntervalHolder::BarPtr& b) {
        return a->leftTimeTicks < b->leftTimeTicks;
    };
    // Order and sign are both judged on the whole answer, before any bar goes: a bar dropped below
    // can still mark the answer as out of order and still has its vote on the sign of the prices.
    const bool ordered = std::is_sorted(bars.begin(), bars.end(), byTime);
    const bool positivePrices = tradesAtPositivePrices(bars);
    std::size_t dropped = 0;
    bars.erase(std::remove_if(bars.begin(), bars.end(),
                              [&](const BaseIntervalHolder::BarPtr& bar) {
                                  // With a NaN on either side high < low is false, so a bar that
                                  // lacks one of the two is not dropped by that comparison.
                                  const bool bad = unplottable(bar->open) || unplottable(bar->close) ||
                                                   unplottable(bar->high) || unplottable(bar->low) ||
                                                   bar->high < bar->low ||
                                                   (positivePrices && anyNotPositive(bar));
                                  if (bad) {
                                      // The first bad bar is described in full, the others are
                                      // just counted. The total follows when there is more than
                                      // one, so one drop prints one line and three drops print
                                      // two.
                                      if (dropped == 0) {
                                          std::clog << "history of " << symbol.description()
                                                    << ": dropped a bar at " << bar->leftTimeTicks
                                                    << " (open " << bar->open << ", high " << bar->high
                                                    << ", low " << bar->low << ", close " << bar->close << ')'
                                                    << std::endl;
                                      }
                                      ++dropped;
                                  }
                                  return bad;
                              }),
               bars.end());
    if (dropped > 1) {
        std::clog << "history of " << symbol.description() << ": dropped " << dropped
                  << " bars that cannot be drawn" << std::endl;
    }
    if (!ordered) {
        std::clog << "history of " << symbol.description() << ": bars out of order, sorted by time"
                  << std::endl;
        // Stable, so bars of equal start stay in the order of the answer; that order decides which
        // of them filterValidBars keeps.
        std::stable_sort(bars.begin(), bars.end(), byTime);
    }
    if (ordered && dropped == 0) {
        return holder;
    }
    // A new holder is given just the period, so the start time has to be carried over by hand.
    BaseIntervalHolder result(holder.period);
    result.startTime = holder.startTime;
    result.setArray(std::move(bars));
    return result;
}

// Runs a step of a series on its queue; nothing escapes onto the queue.
template <typename Step>
void runCashItemStep(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
        // A step that cannot complete leaves the series as it was; the load
        // (if any) still ends through its own path.
    }
}

} // namespace

std::shared_ptr<CashItem> CashItem::make(const TimeFrameInfo& timeFrameInfo, const SymbolID& symbolID,
                                         bool showExtendedSession,
                                         std::shared_ptr<const CashItemEnvironment> environment) {
    // The constructor is protected, which rules out make_shared. Subscribing waits until the
    // shared_ptr exists: inside the constructor weak_from_this() would be empty and the quotes
    // would find no series.
    std::shared_ptr<CashItem> series(
        new CashItem(timeFrameInfo, symbolID, showExtendedSession, std::move(environment)));
    series->subscribe();
    return series;
}

// A null environment is replaced by a default one, so environment_ itself needs no test elsewhere.
// Its individual hooks may still be empty and are tested before they are called.
CashItem::CashItem(const TimeFrameInfo& timeFrameInfo, const SymbolID& symbolID, bool showExtendedSession,
                   std::shared_ptr<const CashItemEnvironment> environment)
    : environment_(environment ? std::move(environment) : std::make_shared<const CashItemEnvironment>()),
      symbolID_(symbolID), timeFrameInfo_(timeFrameInfo), period_(timeFrameInfo.period),
      historyType_(timeFrameInfo.historyType),
      chartDataType_(timeFrameInfo.aggregationMode ? timeFrameInfo.chartDataType() : ChartDataType{}),
      additionalKey_(timeFrameInfo.aggregationMode ? timeFrameInfo.aggregationMode->additionalKey()
                                                   : std::string{}),
      cashItemQueue_(std::make_shared<SerialQueue>("CashItemQueue")),
      showExtendedSession_(showExtendedSession), nonEmptyCashArray_(timeFrameInfo.period) {
    // Looked up directly and not through symbol(), so symbol_ stays unset and the first use on the
    // queue makes its own lookup. Without a record or an instrument the calendar is made from a
    // null session.
    const auto info = environment_->symbol ? environment_->symbol(symbolID_) : nullptr;
    const auto instrument = info ? info->instrument() : nullptr;
    instrumentCalendar_ = BarCalendar::forSession(instrument ? instrument->tradeSession().get() : nullptr);
}

CashItem::~CashItem() {
    if (environment_->released)
        environment_->released();
}

void CashItem::subscribe() {
    // Before any quote can come: nothing runs on the queue yet.
    awaitingFirstLoad_ = true;
    // The series is handed out as a weak reference because it owns the listener it gets back; a
    // strong reference in the other direction could keep both alive for good.
    if (environment_->subscribe)
        quoteListener_ = environment_->subscribe(symbolID_, weak_from_this());
}

// The qualified name is needed: inside the class a plain assertOnQueue would find this member and
// not the free function.
void CashItem::assertOnQueue() const { quantelo::assertOnQueue(*cashItemQueue_); }

// A sync from the queue onto itself would wait for a task that cannot start before the caller
// returns, hence the direct call when already there.
void CashItem::perform(const std::function<void()>& task) const {
    if (cashItemQueue_->isCurrent())
        task();
    else
        cashItemQueue_->sync(task);
}

void CashItem::performRead(const std::function<void()>& task) const {
    if (cashItemQueue_->isCurrent())
        task();
    else
        cashItemQueue_->syncHereIfIdle(task);
}

// Each bar is cloned because live quotes go on changing the series' own bar objects once the queue
// is free again. The task has ended when perform returns, so it may capture the local holder by
// reference.
BaseIntervalHolder CashItem::bars() const {
    BaseIntervalHolder copy(period_);
    perform([&] {
        copy.startTime = nonEmptyCashArray_.startTime;
        std::vector<BaseIntervalHolder::BarPtr> bars;
        bars.reserve(nonEmptyCashArray_.array().size());
        for (const auto& bar : nonEmptyCashArray_.array())
            bars.push_back(bar->clone());
        copy.setArray(std::move(bars));
    });
    return copy;
}

// The counters are read one after another without a lock, so the result can mix counts of slightly
// different moments.
CashItem::DroppedQuotes CashItem::droppedQuotes() const {
    return {droppedOutsideSession_.load(std::memory_order_relaxed),
            droppedOlder_.load(std::memory_order_relaxed), droppedQueueFull_.load(std::memory_order_relaxed)};
}

void CashItem::setDelegate(std::weak_ptr<CashItemDelegate> delegate) {
    MutexLock lock(delegateMutex_);
    delegate_ = std::move(delegate);
}

// The lock covers just the step from weak to strong. Callers use the returned pointer after the
// mutex is free, and it keeps the delegate alive until they are done with it.
std::shared_ptr<CashItemDelegate> CashItem::delegate() const {
    MutexLock lock(delegateMutex_);
    return delegate_.lock();
}

std::int64_t CashItem::now() const {
    return environment_->now ? environment_->now() : millisecondsSince1970(dateNow());
}

std::shared_ptr<const SymbolInfo> CashItem::symbol() {
    // An empty optional means not looked up yet; a null pointer inside it means looked up and not
    // found. The miss is stored as well, so later calls do not repeat the lookup.
    if (!symbol_)
        symbol_ = environment_->symbol ? environment_->symbol(symbolID_) : nullptr;
    return *symbol_;
}

const SymbolInfo* CashItem::symbolRecord() {
    if (!symbol_)
        symbol();
    return symbol_->get();
}

std::shared_ptr<BaseInterval> CashItem::lastBar() const { return nonEmptyCashArray_.last(); }

std::shared_ptr<BaseInterval> CashItem::barAt(std::int64_t index) const {
    if (index < 0 || index >= nonEmptyCashArray_.count())
        return nullptr;
    return nonEmptyCashArray_.array()[static_cast<std::size_t>(index)];
}

// ---- Indicators

void CashItem::addIndicator(const std::shared_ptr<SeriesIndicator>& indicator) {
    assertOnQueue();
    if (indicator && std::find(indicators_.begin(), indicators_.end(), indicator) == indicators_.end())
        indicators_.push_back(indicator);
}

void CashItem::removeIndicator(const SeriesIndicator& indicator) {
    assertOnQueue();
    const auto it = std::find_if(indicators_.begin(), indicators_.end(),
                                 [&](const auto& item) { return item.get() == &indicator; });
    if (it != indicators_.end())
        indicators_.erase(it);
}

void CashItem::recalculateIndicators() {
    assertOnQueue();
    // Walks a copy of the list: a build that adds or removes an indicator would otherwise
    // invalidate the loop, and the copy keeps a removed one alive meanwhile. The delegate hears
    // once, after the last build.
    for (const auto& indicator : std::vector(indicators_))
        indicator->build();
    if (const auto owner = delegate())
        owner->barsDidUpdate();
}

std::shared_ptr<BarColumns> CashItem::barColumns() {
    assertOnQueue();
    auto columns = barColumns_.lock();
    if (!columns) {
        columns = std::make_shared<BarColumns>();
        barColumns_ = columns;
    }
    return columns;
}

// The new bar must already be in the array: indicators calculate at count() - 1, which with 200
// bars is index 199. Every indicator is told of the bar, but one that is not ready calculates
// nothing.
void CashItem::onBarOpened(const std::shared_ptr<BaseInterval>&) {
    if (const auto owner = delegate())
        owner->barDidOpen();
    for (const auto& indicator : std::vector(indicators_)) {
        indicator->addNewBar();
        if (indicator->readyForNewBars())
            indicator->calculate(count() - 1);
    }
}

void CashItem::onBarUpdated(const std::shared_ptr<BaseInterval>&) {}

void CashItem::onBarOutOfRange(const std::shared_ptr<BaseInterval>& bar) { onBarUpdated(bar); }

// ---- Loading

void CashItem::reloadHistory(ReloadHistoryParams params) {
    // The task holds the series weakly, so a waiting load does not prolong its life; if the series
    // is gone by then, the request lapses.
    cashItemQueue_->async([weak = weak_from_this(), params = std::move(params)]() mutable {
        if (const auto series = weak.lock())
            runCashItemStep([&] { series->startLoading(std::move(params)); });
    });
}

void CashItem::startLoading(ReloadHistoryParams params) {
    awaitingFirstLoad_ = false;
    // A load started during another keeps the quotes queued so far. They are cleared only when no
    // load is running, as the instrument's current quote then takes their place; loading_ is
    // raised before that quote goes to acceptQuote.
    if (!loading_) {
        loading_ = true;
        quoteQueue_.clear();
        // The instrument's current quote is replayed like any queued one.
        if (const auto info = symbol()) {
            if (auto quote = info->quote())
                acceptQuote(quote, KXSubscriptionType::idbm);
        }
    }
    loadHistory(std::move(params));
}

void CashItem::loadHistory(ReloadHistoryParams params) {
    // fetch_add returns the value before the addition, so -1 + 1 gives the first load 0.
    // Overwriting requestID_ is what outdates a load still under way: buildLoadedBars ignores an
    // answer with another number.
    requestID_ = cashItemRequestCounter.fetch_add(1, std::memory_order_relaxed) + 1;
    params.requestID = requestID_;
    // Both lists are emptied because a subclass may keep its base bars apart from the shown ones.
    // With the last start time back at 0, toTime stands as requested and the whole span is loaded
    // anew.
    if (params.forceReload) {
        loadedBaseBars() = BaseIntervalHolder(period_);
        nonEmptyCashArray_ = BaseIntervalHolder(period_);
        lastRequestedFromTime_ = 0;
    }
    // A further load ends where the previous one began: after a load from 5000, a request for 2000
    // to 9000 becomes 2000 to 5000. Zero means there is no earlier load to join.
    if (lastRequestedFromTime_ != 0)
        params.toTime = lastRequestedFromTime_;
    // Asking again from 5000 in that example leaves 5000 to 5000. There is nothing to fetch, so
    // the load ends without counting as failed.
    if (params.fromTime >= params.toTime) {
        finishWithCurrentBars(false);
        return;
    }
    if (!environment_->hasServer || !environment_->hasServer()) {
        finishWithCurrentBars(true);
        return;
    }
    // A period that is not served is requested in its base unit: 15 minutes goes out as period 1,
    // and buildLoadedBars puts the minutes together afterwards.
    if (params.timeFrameInfo && !(environment_->supportsPeriod && environment_->supportsPeriod(period_)))
        params.timeFrameInfo = params.timeFrameInfo->copyWithPeriod(splitPeriod(period_).first);
    const auto info =
        params.symbolID && environment_->symbol ? environment_->symbol(*params.symbolID) : nullptr;
    if (!params.timeFrameInfo || !info || !environment_->startHistoryLoad) {
        finishWithCurrentBars(true);
        return;
    }
    if (params.timeFrameInfo->spreadPlanID && info->instrument() && params.timeFrameInfo->period != 0 &&
        environment_->spreadPlans) {
        const auto level =
            environment_->spreadPlans->spreadLevel(*info->instrument(), *params.timeFrameInfo->spreadPlanID);
        if (level) {
            const auto mode = level->spreadMode();
            // A mode naming the opposite side needs that side's prices too. A bid series asks for
            // both with mode ask, but makes do with its own side when the mode is bid or notFixed.
            if ((historyType_ == QuoteBarType::bid && mode != SpreadMode::notFixed &&
                 mode != SpreadMode::bid) ||
                (historyType_ == QuoteBarType::ask && mode != SpreadMode::notFixed &&
                 mode != SpreadMode::ask))
                params.requestBothBidAndAsk = true;
        }
    }
    auto listener = environment_->startHistoryLoad(params, weak_from_this());
    if (!listener) {
        finishWithCurrentBars(true);
        return;
    }
    // An answer cannot overtake this assignment, since historyLoaded queues its work behind the
    // step running now. The listener of an earlier load is let go here.
    loadListener_ = std::move(listener);
}

// Sends the bars in hand through the normal end of a load, so that here too the delegate is told
// and the queued quotes are replayed.
void CashItem::finishWithCurrentBars(bool failed) {
    finishLoading(nonEmptyCashArray_, std::nullopt, -1, failed);
}

void CashItem::historyLoaded(std::shared_ptr<const LoadedHistory> records, ReloadHistoryParams params,
                             std::optional<std::uint16_t> subID, std::int64_t subIDDate, bool failed) {
    cashItemQueue_->async([weak = weak_from_this(), records = std::move(records), params = std::move(params),
                           subID, subIDDate, failed] {
        // None reads as an empty history; both are read in place.
        static const LoadedHistory none;
        if (const auto series = weak.lock())
            runCashItemStep([&] {
                series->buildLoadedBars(records ? *records : none, params, subID, subIDDate, failed);
            });
    });
}

void CashItem::buildLoadedBars(const LoadedHistory& records, const ReloadHistoryParams& params,
                               std::optional<std::uint16_t> subID, std::int64_t subIDDate, bool failed) {
    // The answer of an outdated load: the newer one ends the load.
    if (params.requestID != requestID_ || !loading_)
        return;
    // Every load ends once: without a server, or without what the answer
    // is about, it ends as failed.
    if (!environment_->hasServer || !environment_->hasServer() || !params.timeFrameInfo || !params.symbolID) {
        finishWithCurrentBars(true);
        return;
    }
    const auto info = environment_->symbol ? environment_->symbol(*params.symbolID) : nullptr;
    if (!info) {
        finishWithCurrentBars(failed);
        return;
    }
    // Asks the same question as loadHistory: if the period is not served, the records hold base
    // bars. They are read with the loaded period, 1 in the example, and then built into period_,
    // 15.
    const bool servedItself = environment_->supportsPeriod && environment_->supportsPeriod(period_);
    // This comes before buildBars, which walks the bars in time order and would merge a bad base
    // bar into the whole bar it falls in.
    auto holder = plottableHistory(barsOfRecords(records, params.timeFrameInfo->period), *params.symbolID);
    if (!servedItself)
        holder = buildBars(holder, splitPeriod(period_).second, period_, params);
    // The early ends above leave this time alone, so the same span can be requested again.
    lastRequestedFromTime_ = params.fromTime;
    finishLoading(holder, subID, subIDDate, failed);
}

void CashItem::finishLoading(const BaseIntervalHolder& holder, std::optional<std::uint16_t> subID,
                             std::int64_t subIDDate, bool failed) {
    assertOnQueue();
    // Taken from this answer before filtering and merging, so it can differ from startTime_, which
    // comes from the stored bars. An empty answer clears it.
    if (holder.count() > 0)
        firstBarTime_ = holder.bar(0).leftTimeTicks;
    else
        firstBarTime_.reset();
    // The bars go in first because both later steps build on them: historyDidLoad finds the loaded
    // bars in place, and the queued quotes are then applied on top.
    applyLoadedBars(holder);
    loading_ = false;
    awaitingFirstLoad_ = false;
    loadListener_.reset();
    if (const auto owner = delegate())
        owner->historyDidLoad(*this, failed);
    replayQueuedQuotes(subID, subIDDate);
}

// Taken by value, because duplicates are removed in place and because finishWithCurrentBars passes
// the very list that setBars replaces. An empty load returns before the indicators are rebuilt.
void CashItem::applyLoadedBars(BaseIntervalHolder holder) {
    if (holder.count() == 0)
        return;
    removeDailyDuplicates(holder);
    auto filtered = filterValidBars(holder);
    // This refers to the series' own list, so the merged bars are completed in a separate holder
    // before setBars replaces it.
    const auto& current = loadedBaseBars();
    auto merged = filtered.count() > 0 ? mergeBars(current, filtered) : current;
    setBars(std::move(merged));
    // Tested again because the filter can reject every loaded bar while the series holds none.
    if (nonEmptyCashArray_.count() > 0)
        startTime_ = nonEmptyCashArray_.startTime = nonEmptyCashArray_.bar(0).leftTimeTicks;
    recalculateIndicators();
}

void CashItem::setBars(BaseIntervalHolder holder) { nonEmptyCashArray_ = std::move(holder); }

} // namespace quantelo
