// The live side of a bar series: which quotes and trades it applies, when the
// last bar changes and when a new one opens, the quotes held back during a
// load and the time left in the current bar.

#include "history/Periods.h"
#include "history/bars/BaseIntervalTick.h"
#include "history/bars/PlanSpreadLevelSource.h"
#include "history/series/CashItem.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "instruments/TimeIntervalFormat.h"
#include "instruments/TradeSession.h"
#include "instruments/TradeSessionPeriod.h"
#include "platform/SerialQueue.h"

#include <exception>

namespace quantelo {

namespace {

// Zero needs the explicit test because 0 modulo anything is 0, which would make a series of period
// 0 look like a seconds series. Negative periods, which count ticks, are excluded too.
bool isSecondsPeriod(std::int64_t period) { return period > 0 && period % Periods::second == 0; }

// The session period the instrument of a quote trades in now; none when a
// link is missing.
std::optional<TradeSessionPeriodType> currentSessionPeriodOf(const SymbolInfo* symbol) {
    // Each link is checked before the next is followed, so a missing symbol, instrument, session
    // or current period gives nullopt.
    const auto instrument = symbol ? symbol->instrument() : nullptr;
    const auto session = instrument ? instrument->tradeSession() : nullptr;
    if (!session || !session->currentTradeSessionPeriod)
        return std::nullopt;
    return session->currentTradeSessionPeriod->sessionPeriodType;
}

// Sequence numbers of quotes count modulo 65536: whether `quote` comes after
// `history`.
bool isLaterSequence(std::uint16_t quote, std::uint16_t history) {
    // The cast wraps the difference: quote 3 after history 65534 gives 5, so it counts as later
    // although its number is smaller. Equal numbers give 0 and are not later.
    const auto d = static_cast<std::uint16_t>(quote - history);
    // At a distance of exactly 32768 both directions look alike, so the smaller number is taken as
    // the later one; of two such numbers just one can then be later.
    return (d >= 1 && d <= 32767) || (d == 32768 && quote < history);
}

} // namespace

// Hands the quote to acceptQuote on the series' queue, so the calling thread does not touch the
// bars. The task holds the series weakly: a quote still waiting when the series is released is
// dropped and does not keep it alive.
void CashItem::onQuote(QuoteSnapshot quote, KXSubscriptionType subscriptionType) {
    cashItemQueue_->async([weak = weak_from_this(), quote = std::move(quote), subscriptionType] {
        const auto series = weak.lock();
        if (!series)
            return;
        try {
            series->acceptQuote(quote, subscriptionType);
        } catch (const std::exception&) {
            // A quote that cannot be applied leaves the bars as they were.
        }
    });
}

void CashItem::onTrade(QuoteSnapshot quote) {
    cashItemQueue_->async([weak = weak_from_this(), quote = std::move(quote)] {
        const auto series = weak.lock();
        if (!series)
            return;
        try {
            series->acceptTrade(quote);
        } catch (const std::exception&) {
            // As for quotes.
        }
    });
}

// Lets a trade move the bars only in a trade series. A missing symbol or route counts as a route
// without day bar updates, so the trade is still applied to long periods.
void CashItem::acceptTrade(const QuoteSnapshot& quote) {
    if (!quote)
        return;
    if (historyType_ == QuoteBarType::trade) {
        const auto info = quote->symbol();
        const auto route = info ? info->route() : nullptr;
        // Day and longer bars of a route that updates its day bar are driven
        // by the day prices, not by single trades.
        if (period_ < Periods::day || isSecondsPeriod(period_) || !info || !route ||
            !route->dayBarUpdateMode) {
            // The quoteLevel3 tag stays with a held-back trade; replayQueuedQuotes reads it to
            // compare tradeDate and tradeSubID instead of date and subID.
            processQuote(quote, KXSubscriptionType::quoteLevel3);
            return;
        }
    }
    // A trade that moves no bar is still announced to the delegate, except during a load.
    if (!loading_)
        if (const auto owner = delegate())
            owner->barsDidUpdate();
}

// Sorts quotes by source: level 1 quotes build the bars of series that are not made from trades,
// while day prices (idbm) drive day and longer bars of either kind.
void CashItem::acceptQuote(const QuoteSnapshot& quote, KXSubscriptionType subscriptionType) {
    if (!quote)
        return;
    if (historyType_ != QuoteBarType::trade && subscriptionType == KXSubscriptionType::quoteLevel1) {
        processQuote(quote, subscriptionType);
        return;
    }
    if (subscriptionType == KXSubscriptionType::idbm && period_ >= Periods::day &&
        !isSecondsPeriod(period_)) {
        // A trade series takes a day price only when it carries a lastDate; without one the quote
        // is dropped and the delegate is not told.
        if (quote->lastDate || historyType_ != QuoteBarType::trade)
            processQuote(quote, subscriptionType);
        return;
    }
    if (!loading_)
        if (const auto owner = delegate())
            owner->barsDidUpdate();
}

// A quote whose session period cannot be found is treated as null and passes through the default
// case, so missing session data does not stop the chart.
bool CashItem::passesSessionFilter(const Quote& quote) const {
    const auto info = quote.symbol();
    const auto type = currentSessionPeriodOf(info.get()).value_or(TradeSessionPeriodType::null);
    switch (type) {
    case TradeSessionPeriodType::beforeMarketContinuous:
    case TradeSessionPeriodType::afterMarketContinuous1:
    case TradeSessionPeriodType::afterMarketContinuous2: {
        const auto instrument = info ? info->instrument() : nullptr;
        // Before and after the market, the extended session setting is not enough: an instrument
        // with useSessionPeriod set is still refused.
        return showExtendedSession_ && !(instrument && instrument->useSessionPeriod);
    }
    case TradeSessionPeriodType::auctionPreOpen:
    case TradeSessionPeriodType::preOpenContinuous:
    case TradeSessionPeriodType::preCloseAuction:
    case TradeSessionPeriodType::preMainOpenAuction:
    case TradeSessionPeriodType::settlementClearing:
    case TradeSessionPeriodType::postOpenAuction:
    case TradeSessionPeriodType::postContinuous:
    case TradeSessionPeriodType::postCloseAuction:
    case TradeSessionPeriodType::finalSettlementClearing: return showExtendedSession_;
    default: return true;
    }
}

std::shared_ptr<const ISpreadLevel> CashItem::planSpreadLevel(const Instrument* instrument) const {
    if (!timeFrameInfo_.spreadPlanID || !instrument || !environment_->spreadPlans)
        return nullptr;
    return environment_->spreadPlans->spreadLevel(*instrument, *timeFrameInfo_.spreadPlanID);
}

// The bar may come out invalid, so processQuote tests isValid() before appending it.
std::shared_ptr<BaseInterval> CashItem::barOfQuote(const Quote& quote, KXSubscriptionType type,
                                                   std::int64_t period, bool tick,
                                                   const ISpreadLevel* level) const {
    const auto info = quote.symbol();
    const auto sessionPeriod = currentSessionPeriodOf(info.get());
    if (tick)
        return std::make_shared<BaseIntervalTick>(quote, type, historyType_, period, info.get(),
                                                  showExtendedSession_, level, instrumentCalendar_,
                                                  sessionPeriod);
    return std::make_shared<BaseInterval>(quote, type, historyType_, period, info.get(), showExtendedSession_,
                                          level, instrumentCalendar_, sessionPeriod);
}

// The start time is read while the bar is still in the array: the Renko series takes it out again
// in onBarOpened, so that call must come last.
void CashItem::appendOpenedBar(const std::shared_ptr<BaseInterval>& bar) {
    const bool first = nonEmptyCashArray_.count() == 0;
    nonEmptyCashArray_.append(bar);
    if (first)
        startTime_ = nonEmptyCashArray_.startTime = nonEmptyCashArray_.bar(0).leftTimeTicks;
    onBarOpened(bar);
}

// Takes a quote through the session filter, then either holds it back or places it in the last bar
// or a new one. A replayed quote comes through here again and is filtered a second time, by the
// session period of that moment.
void CashItem::processQuote(const QuoteSnapshot& quote, KXSubscriptionType subscriptionType) {
    assertOnQueue();
    if (!quote)
        return;
    if (!passesSessionFilter(*quote)) {
        droppedOutsideSession_.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    // Until history is there the quotes wait. When the queue is full the new quote is dropped and
    // counted, and the ones already held are kept.
    if (loading_ || awaitingFirstLoad_) {
        if (quoteQueue_.size() < maxQueuedQuotes)
            quoteQueue_.push_back({quote, subscriptionType});
        else
            droppedQueueFull_.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    const auto quoteTime = barQuoteTime(*quote, subscriptionType, historyType_);
    // The level of the time frame's named plan, if any, prices every bar the
    // quote makes or updates.
    std::shared_ptr<const ISpreadLevel> planLevel;
    if (timeFrameInfo_.spreadPlanID) {
        const auto owner = quote->symbol();
        planLevel = planSpreadLevel(owner ? owner->instrument().get() : nullptr);
    }
    const ISpreadLevel* level = planLevel.get();
    bool opened = false;
    const auto last = lastBar();
    // With period 0 each valid quote becomes a bar of its own, without a look at the last bar.
    if (period_ == 0) {
        auto bar = barOfQuote(*quote, subscriptionType, 0, historyType_ != QuoteBarType::trade, level);
        if (bar->isValid()) {
            appendOpenedBar(bar);
            opened = true;
        }
    } else if (!last) {
        auto bar = barOfQuote(*quote, subscriptionType, period_, false, level);
        if (bar->isValid()) {
            appendOpenedBar(bar);
            opened = true;
        }
    } else {
        // A result of 1 means the quote belongs after the last bar. Any other result, including
        // the -1 counted as older, is reported as an update of that bar.
        const int placed = last->addQuote(*quote, subscriptionType, historyType_, period_, level);
        if (placed == -1)
            droppedOlder_.fetch_add(1, std::memory_order_relaxed);
        if (placed != 1) {
            onBarUpdated(last);
        } else if (period_ < 0) {
            auto bar = barOfQuote(*quote, subscriptionType, period_, false, level);
            // A bar counted in ticks has no clock boundary, so it starts where the previous one
            // ended. This must be set before onBarOpened sees the bar.
            bar->leftTimeTicks = last->rightTimeTicks;
            if (bar->isValid()) {
                appendOpenedBar(bar);
                opened = true;
            }
        } else {
            const auto info = quote->symbol();
            const auto periods =
                last->periodsUntil(quoteTime, info.get(), showExtendedSession_, period_, instrumentCalendar_);
            auto bar = last->makeFollowingBar(periods, period_, currentSessionPeriodOf(info.get()));
            // The range is half open: a quote exactly at the right end belongs to the bar after
            // this one.
            if (quoteTime >= bar->leftTimeTicks && quoteTime < bar->rightTimeTicks) {
                bar->fillFromQuote(*quote, subscriptionType, historyType_, period_, level);
                if (bar->isValid()) {
                    appendOpenedBar(bar);
                    opened = true;
                }
            } else {
                // A gap the calendar cannot place: no bar is made.
                bar->fillFromQuote(*quote, subscriptionType, historyType_, period_, level);
                // The unplaced bar is stretched from the start of the last bar to the quote and
                // only handed to onBarOutOfRange; it is not appended.
                bar->leftTimeTicks = last->leftTimeTicks;
                bar->rightTimeTicks = quoteTime;
                onBarOutOfRange(bar);
            }
        }
    }
    if (!opened)
        if (const auto owner = delegate())
            owner->barsDidUpdate();
}

// Applies the held-back quotes that the loaded history does not contain yet, in the order they
// came.
void CashItem::replayQueuedQuotes(std::optional<std::uint16_t> subID, std::int64_t subIDDate) {
    // The queue is moved out first because processQuote may push to quoteQueue_ again, which would
    // upset a loop running over it.
    auto queued = std::move(quoteQueue_);
    quoteQueue_.clear();
    for (const auto& entry : queued) {
        const auto& quote = *entry.quote;
        const bool trade = entry.subscriptionType == KXSubscriptionType::quoteLevel3;
        const auto time = trade ? quote.tradeDate : millisecondsSince1970(quote.date);
        // A later time is enough. Otherwise the sequence numbers decide: with history at 65530, a
        // quote numbered 4 in the same millisecond is 10 steps later and is applied. If either
        // number is missing, it is skipped.
        bool newer = time > subIDDate;
        if (!newer) {
            const auto sequence = trade ? quote.tradeSubID : quote.subID;
            newer = subID && sequence && *subID != *sequence && isLaterSequence(*sequence, *subID);
        }
        if (newer)
            processQuote(entry.quote, entry.subscriptionType);
    }
}

std::string CashItem::timeToNextBarText() {
    if (period_ < 0) {
        const auto last = lastBar();
        // For a period of -100 with 40 quotes counted, this gives "60t".
        return last ? std::to_string(-period_ - last->quoteCounter) + "t" : std::string{};
    }
    auto left = nonEmptyCashArray_.lastRightTime() - now();
    // The last bar may have ended with no quote to open the next, so one period is added: with
    // period_ 5 counted in minutes and an end 20 seconds ago, -20000 becomes 280000 ms.
    if (left < 0) {
        if (isSecondsPeriod(period_))
            left += period_ * 1000 / Periods::second;
        else if (period_ % Periods::range != 0)
            left += period_ * 60'000;
    }
    return formatRemaining(static_cast<double>(left / 1000));
}

} // namespace quantelo
