/*
 * Keeps a load's base bars and turns them into derived bars through the hooks of a concrete
 * aggregation. A load enters by setBars, which stores the base bars, empties the derived ones,
 * resets the aggregation and runs aggregate. That feeds bars one by one to aggregateBar, whose
 * implementations add results through addOrReplaceAggregatedBar or appendAggregatedBar. The latest
 * two base bars are tracked alongside, by address during the rebuild and by shared ownership
 * otherwise. Work on the bars belongs on the series' queue.
 */
#include "history/series/BaseAggregationCashItem.h"

#include "instruments/SymbolInfo.h"
#include "platform/BackgroundRelease.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace quantelo {

namespace {

void logAggregationOverflow() { std::clog << BaseAggregationCashItem::maxAggregatedBars << std::endl; }

} // namespace

AggregationError BaseAggregationCashItem::overflowError() {
    std::string text = "OVERFLOW = ";
    text += std::to_string(maxAggregatedBars);
    return {overflowErrorCode, std::move(text)};
}

BaseAggregationCashItem::BaseAggregationCashItem(const TimeFrameInfo& timeFrameInfo, const SymbolID& symbolID,
                                                 bool showExtendedSession,
                                                 std::shared_ptr<const CashItemEnvironment> environment)
    : CashItem(timeFrameInfo, symbolID, showExtendedSession, std::move(environment)),
      aggregationNonEmptyCashArray_(-1) {}

// Settles first, so that the comparison and the move below work on the members and not on bars
// still followed by address. A null bar changes nothing more.
void BaseAggregationCashItem::trackBaseBar(const std::shared_ptr<BaseInterval>& bar) {
    settleTracking();
    if (!bar)
        return;
    if (!pLastBI_) {
        pLastBI_ = bar;
        prevBI_.reset();
        return;
    }
    if (*bar == *pLastBI_)
        return;
    prevBI_ = std::move(pLastBI_);
    pLastBI_ = bar;
}

// Stores the address of the pointer passed in, not a share, so the argument must outlive the
// tracking. aggregate meets this by passing elements of the holder's own array; a temporary would
// leave trackedLast_ dangling.
void BaseAggregationCashItem::trackLoadedBar(const std::shared_ptr<BaseInterval>& bar) {
    if (trackedLast_ == nullptr) {
        // Something of the rebuild took the shares already.
        trackBaseBar(bar);
        return;
    }
    if (!bar)
        return;
    const std::shared_ptr<BaseInterval>& last = *trackedLast_;
    if (!last) {
        trackedLast_ = &bar;
        trackedPrev_ = &noBar_;
        return;
    }
    if (*bar == *last)
        return;
    trackedPrev_ = trackedLast_;
    trackedLast_ = &bar;
}

// Does nothing when no tracking is on. After a rebuild that met one new bar, trackedPrev_ still
// points at pLastBI_, so assigning pLastBI_ first would lose the earlier bar. Clearing both
// addresses makes lastBI and prevBI read the members again.
void BaseAggregationCashItem::settleTracking() {
    if (trackedLast_ == nullptr)
        return;
    // Copies first: either may be the member the other is assigned to.
    std::shared_ptr<BaseInterval> last = *trackedLast_;
    std::shared_ptr<BaseInterval> previous = *trackedPrev_;
    trackedLast_ = nullptr;
    trackedPrev_ = nullptr;
    pLastBI_ = std::move(last);
    prevBI_ = std::move(previous);
}

void BaseAggregationCashItem::setBars(BaseIntervalHolder holder) {
    assertOnQueue();
    const bool wasLoading = loading();
    setLoading(true);
    // Only a call that finds no load under way empties the quote queue and passes in the symbol's
    // current quote, with the loading flag already set.
    if (!wasLoading) {
        quoteQueue().clear();
        if (const auto info = symbol()) {
            if (auto quote = info->quote())
                onQuote(std::move(quote), KXSubscriptionType::idbm);
        }
    }
    // The holder's bars become the base bars (moved, not copied: a long
    // history holds a million of them). The previous load's base bars are let
    // go on the environment's release queue: dropping a million shares is a
    // pass over a million records, which the rebuild need not wait for.
    releaseOn(environment().releaseQueue.get(), std::move(aggregationNonEmptyCashArray_));
    aggregationNonEmptyCashArray_ = std::move(holder);
    // Set after the move, which brought in the holder's own period and start time.
    aggregationNonEmptyCashArray_.period = period();
    aggregationNonEmptyCashArray_.startTime = 0;
    firstRenkoBar_.reset();
    // The previous bricks go here and now, before the new ones are made:
    // they are a tenth as many, and the new bricks take the memory they
    // leave, and their lists' room, rather than fresh pages of the system,
    // whose first touch costs more than the release.
    auto bricks = mutableCashArray().takeArray();
    bricks.clear();
    mutableCashArray().setArray(std::move(bricks));
    // State carried over from the previous bars must be gone before aggregate feeds the new ones.
    resetAggregation();
    aggregate(aggregationNonEmptyCashArray_);
    setLoading(false);
}

// Puts the base bars in place of the derived ones before finishing. The local copy keeps the
// argument intact even if aggregationNonEmptyCashArray_ is replaced during the call.
void BaseAggregationCashItem::finishWithCurrentBars(bool failed) {
    assertOnQueue();
    const BaseIntervalHolder base = aggregationNonEmptyCashArray_;
    mutableCashArray() = base;
    finishLoading(base, std::nullopt, -1, failed);
}

// Clears the seed together with the derived bars; the base bars stay.
void BaseAggregationCashItem::dropAggregatedBars() {
    firstRenkoBar_.reset();
    mutableCashArray().setArray({});
}

void BaseAggregationCashItem::aggregate(const BaseIntervalHolder& holder) {
    assertOnQueue();
    const auto last = holder.last();
    if (!last)
        return;
    const auto& env = environment();
    const std::int64_t delay =
        env.quoteDelayMinutes ? std::max<std::int64_t>(env.quoteDelayMinutes(symbolID()), 0) : 0;
    // A delay of 15 minutes moves the clock back 900,000 ms, so a bar ending at 12:00 counts as
    // running until 12:15. Negative delays count as 0.
    const std::int64_t current = now() - delay * 60'000;
    const std::int64_t total = holder.count();
    const bool running = current < last->rightTimeTicks;
    // Of 10 bars with the last one running, indexes 0 to 8 are fed here and index 9 goes to the
    // unfinished step below; with none running, 0 to 9 are fed.
    const std::int64_t lastFinished = running ? std::max<std::int64_t>(total - 2, 0) : total - 1;

    // While set, appendBar refuses bars without logging; the single log line is written after the
    // loop.
    rebuilding_ = true;
    settleTracking();
    trackedLast_ = &pLastBI_;
    trackedPrev_ = &prevBI_;
    bool overflow = count() > maxAggregatedBars;
    const auto& bars = holder.array();
    // Each base bar is a record of its own, met once: asked for a few bars
    // ahead, it is there when the aggregation reads it.
    constexpr std::int64_t ahead = 8;
    for (std::int64_t i = 0; !overflow && i <= lastFinished; ++i) {
        if (i + ahead < total)
            __builtin_prefetch(bars[static_cast<std::size_t>(i + ahead)].get());
        const auto& bar = bars[static_cast<std::size_t>(i)];
        // Tracking comes before aggregateBar, so an implementation that asks lastBI sees the bar
        // it is being given.
        trackLoadedBar(bar);
        aggregateBar(bar);
        overflow = count() > maxAggregatedBars;
    }
    // Must run before the holder can go away, since the tracked addresses may point into its
    // array.
    settleTracking();
    rebuilding_ = false;
    if (overflow) {
        dropAggregatedBars();
        logAggregationOverflow();
    }
    if (running) {
        trackBaseBar(last);
        // Tick series (period 0) only track the running bar and build nothing from it.
        if (period() != 0 && pLastBI_)
            aggregateUnfinishedBar(pLastBI_);
    }
}

std::optional<AggregationError>
BaseAggregationCashItem::addOrReplaceAggregatedBar(const BaseInterval& bar, std::uint8_t notify,
                                                   bool complete, const BaseInterval* baseBar) {
    assertOnQueue();
    const auto last = mutableCashArray().last();
    const auto* lastAggregated = asAggregationBar(last.get());
    const bool incomplete = lastAggregated && !lastAggregated->complete;

    std::int64_t t0 = 0;
    std::int64_t right = 0;
    if (baseBar && last) {
        // With an incomplete last bar, its start is kept. Otherwise, for a base bar starting at
        // 1000 and a last bar ending at 1200, t0 is 1200; a right end of 1100 would then lie
        // before the start and becomes 1201.
        t0 = incomplete ? last->leftTimeTicks : std::max(baseBar->leftTimeTicks, last->rightTimeTicks);
        right = bar.rightTimeTicks <= t0 ? t0 + oneTic_ : bar.rightTimeTicks;
    }
    std::optional<BarRange> range;
    // Without a base bar or a previous derived bar t0 stays 0, and the new bar keeps its own
    // times.
    if (t0 > 0)
        range = BarRange{t0, right};

    // Replacing adds no bar, so the limit is not tested on this path.
    if (incomplete) {
        replaceLastAggregatedBar(&bar);
        if (range)
            last->rightTimeTicks = range->right;
    } else if (auto error = appendBar(bar, notify, range)) {
        return error;
    }
    if (auto* newest = asAggregationBar(mutableCashArray().lastBarAddress()))
        newest->complete = complete;
    return std::nullopt;
}

// Copies prices only: the times stay and the volume becomes 0. A null bar or an empty series
// changes nothing and tells nobody.
void BaseAggregationCashItem::replaceLastAggregatedBar(const BaseInterval* bar) {
    assertOnQueue();
    auto* last = mutableCashArray().lastBarAddress();
    if (!bar || !last)
        return;
    last->open = bar->open;
    last->high = bar->high;
    last->low = bar->low;
    last->close = bar->close;
    last->volume = 0;
    if (const auto owner = delegate())
        owner->barDidOpen();
}

std::optional<AggregationError> BaseAggregationCashItem::appendAggregatedBar(const BaseInterval& bar,
                                                                             std::uint8_t notify) {
    assertOnQueue();
    return appendBar(bar, notify, std::nullopt);
}

std::optional<AggregationError> BaseAggregationCashItem::appendBar(const BaseInterval& bar,
                                                                   std::uint8_t notify,
                                                                   std::optional<BarRange> range) {
    auto& bars = mutableCashArray();
    // At exactly 400,000 bars one more is accepted; at 400,001 the bar is refused. The test
    // precedes any change, so a refusal leaves the series as it was.
    if (bars.count() > maxAggregatedBars) {
        if (!rebuilding_)
            logAggregationOverflow();
        return overflowError();
    }
    if (auto* previous = bars.lastBarAddress())
        previous->rightTimeTicks = bar.leftTimeTicks;
    auto derived = std::make_shared<AggregationBaseInterval>(period());
    // A range overrides the times alone; prices, volume and session type still come from the given
    // bar.
    derived->leftTimeTicks = range ? range->left : bar.leftTimeTicks;
    derived->rightTimeTicks = range ? range->right : bar.rightTimeTicks;
    derived->sessionPeriodType = bar.sessionPeriodType;
    derived->open = bar.open;
    derived->high = bar.high;
    derived->low = bar.low;
    derived->close = bar.close;
    derived->volume = bar.volume;
    bars.append(derived);
    // The bar is already in the series when listeners hear of it. The qualified call runs
    // CashItem's own handler even where a subclass overrides onBarOpened.
    if (notify != 0)
        CashItem::onBarOpened(derived);
    return std::nullopt;
}

} // namespace quantelo
