// The quote store's delivery: market-data messages merged into the symbols' live quotes, handed to the
// listeners at once and again at the 300 ms tick.

#include "cache/QuoteBoxState.h"

#include "foundation/concurrency/RecyclingAllocator.h"
#include "platform/SerialQueue.h"

#include "messages/PriceMessages.h"
#include "messages/QuoteMessages.h"

#include <chrono>
#include <cmath>
#include <utility>

namespace quantelo {

using namespace quotebox;

namespace {

using Clock = std::chrono::system_clock;

std::int64_t deliveryNowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// The next snapshot of a symbol's quote: base with the update applied.
// Snapshots come and go with every message: their blocks are recycled.
template <typename Update>
QuoteSnapshot deliveryNextQuote(const Quote& base, const std::shared_ptr<const SymbolInfo>& symbol,
                                Update&& update) {
    // The update works on a copy, so a reader still holding the earlier snapshot never sees it
    // change.
    auto next = makeRecycled<Quote>(base);
    // The base may have been written for another symbol object; the copy is bound to the current
    // one before the update runs on it.
    if (!next->belongsTo(symbol)) {
        next->setSymbol(symbol);
    }
    update(*next, *symbol);
    return next;
}

} // namespace

// Builds the successor of the slot's current snapshot and publishes it on the side it was read
// from: the symbol's own quote or its data-source quote. Loading and publishing are separate
// steps, so two writers at once could lose an update; the apply entries of QuoteBox therefore
// check that they run on the queue.
template <typename Update>
QuoteSnapshot QuoteBox::State::writeLive(const std::shared_ptr<const SymbolInfo>& symbol, bool dataSource,
                                         Update&& update) {
    LiveQuote& slot = *symbol->liveQuote();
    QuoteSnapshot published = deliveryNextQuote(dataSource ? *slot.dataSource() : *slot.quote(), symbol,
                                                std::forward<Update>(update));
    if (dataSource) {
        slot.publishDataSource(published);
    } else {
        slot.publish(published);
    }
    return published;
}

// A key without listeners is neither queued nor called. Otherwise the key is queued for the tick
// first, and with "immediately" set its listeners also get this very snapshot now.
template <typename Call>
void QuoteBox::State::deliver(bool immediately, const SubscriptionKey& key, const SymbolInfo& symbol,
                              const QuoteSnapshot& quote, Call&& call) {
    const ListenerSet* set = listenersOf(key);
    if (!set) {
        return;
    }
    queueForTick(key, symbol, false);
    if (!immediately) {
        return;
    }
    forEachListener(*set, [&](IQuoteListener& listener) { call(listener, quote); });
}

// Keeps one entry per key, so ten messages within a tick lead to one tick delivery. The entry
// refers to the live slot rather than to a snapshot, which lets the tick read whatever is newest
// by then. If several symbols queue the same data-source key, the last one's slot stays.
void QuoteBox::State::queueForTick(const SubscriptionKey& key, const SymbolInfo& symbol, bool dataSource) {
    if (dataSource) {
        // A key that a symbol's own quotes also use now waits with another
        // slot: the resolved targets queue it again.
        ++tickEpoch;
    }
    auto& waiting = waitingQuotes[key];
    if (waiting.slot != symbol.liveQuote()) {
        waiting.slot = symbol.liveQuote();
    }
    waiting.dataSource = dataSource;
}

// The type selects the key and is also passed to the listener, so a price update does not reach
// listeners registered only for day prices.
void QuoteBox::State::deliverQuote(bool immediately, const SymbolInfo& symbol, const QuoteSnapshot& quote,
                                   KXSubscriptionType type) {
    deliver(immediately, keyOf(symbol.symbolID(), std::nullopt, type), symbol, quote,
            [type](IQuoteListener& listener, const QuoteSnapshot& copy) { listener.newQuote(copy, type); });
}

// The trade is captured by reference, which holds because deliver() makes its calls before it
// returns. The tick later hands out the quote alone, without the trade.
void QuoteBox::State::deliverTrade(bool immediately, const SymbolInfo& symbol, const QuoteSnapshot& quote,
                                   const Level3QuoteMessage& trade) {
    deliver(
        immediately, keyOf(symbol.symbolID(), std::nullopt, KXSubscriptionType::quoteLevel3), symbol, quote,
        [&trade](IQuoteListener& listener, const QuoteSnapshot& copy) { listener.newTrade(copy, trade); });
}

void QuoteBox::State::flushWaitingQuotes() {
    // Comes before the empty check so that pending subscribes go out on ticks without waiting
    // quotes too.
    sendPendingSubscribes();
    if (waitingQuotes.empty()) {
        return;
    }
    std::unordered_map<SubscriptionKey, Waiting> waiting;
    // Listeners called below may queue keys again. Those land in the emptied member map for the
    // next tick and cannot disturb the loop over this local one.
    waiting.swap(waitingQuotes);
    // Resolved targets remember the epoch in which they queued themselves. A target queued in
    // epoch 7 must see 8 after this flush, or it would take its entry for still waiting and miss
    // the next tick.
    ++tickEpoch;
    const auto data = env->dataCache();
    const auto dataSources = data->dataSourceSymbolIDsDictionary.get();
    for (const auto& [key, entry] : waiting) {
        // Looked up again because the listeners may have gone since the key was queued, or during
        // an earlier pass of this loop.
        const ListenerSet* set = listenersOf(key);
        if (!set) {
            continue;
        }
        const bool isDataSource = dataSources->containsKey(key.effectiveSymbol());
        // Read once per key, so the key's listeners all get the same snapshot in this tick.
        const QuoteSnapshot copy = entry.latest();
        const KXSubscriptionType type = typeOf(key);
        forEachListener(*set, [&](IQuoteListener& listener) {
            // The kind decides the callback: level 1, price and day prices report a quote, level 3
            // a trade. Symbols that feed others get the data-source callback in addition. Other
            // kinds have no tick delivery here.
            switch (type) {
            case KXSubscriptionType::quoteLevel1:
            case KXSubscriptionType::price:
            case KXSubscriptionType::idbm:
                listener.quoteUpdated(copy, type);
                if (isDataSource) {
                    listener.dataSourceQuoteUpdated(copy);
                }
                break;
            case KXSubscriptionType::quoteLevel3:
                listener.tradeUpdated(copy, type);
                if (isDataSource) {
                    listener.dataSourceTradeUpdated(copy);
                }
                break;
            default: break;
            }
        });
    }
}

// Carries a message to the symbols that use its symbol as their data source. It writes their
// data-source quotes and queues the key for the tick; no listener is called at once.
template <typename Update>
void QuoteBox::State::updateDataSourceQuotes(const DataCache& cache, const SymbolID& messageSymbol,
                                             KXSubscriptionType type, Update&& update) {
    const auto dataSources = cache.dataSourceSymbolIDsDictionary.get();
    if (!dataSources->containsKey(messageSymbol)) {
        return;
    }
    const auto fed = dataSources->valueForKey(messageSymbol).value_or(std::unordered_set<SymbolID>{});
    for (const auto& symbolID : fed) {
        const auto found = symbol(cache, symbolID);
        if (!found) {
            continue;
        }
        const auto dataSource = found->dataSourceSymbolID();
        if (!dataSource) {
            continue;
        }
        // The update is passed on without forwarding because it runs once for each fed symbol and
        // must stay usable for the next.
        writeLive(found, true, update);
        const SubscriptionKey key = keyOf(*dataSource, std::nullopt, type);
        if (listenersOf(key)) {
            queueForTick(key, *found, true);
        }
    }
}

// The new quote is published before the listeners run, so a listener that reads the symbol's live
// quote does not find the one from before this message.
template <typename Update, typename Deliver>
void QuoteBox::State::updateAndDeliver(const std::shared_ptr<const SymbolInfo>& symbol, Update&& update,
                                       Deliver&& deliver) {
    deliver(*symbol, writeLive(symbol, false, update));
}

// Opens a round, the span in which quote messages share one clock reading and one set of locked
// listeners. Within an item of a serial queue the round lasts until the item ends, however many
// messages it handles. The result is true only if the end could not be deferred; the caller must
// then call endRound() itself.
bool QuoteBox::State::enterRound() {
    if (roundOpen) {
        // A long item would otherwise stamp all its messages with the time of the first; the clock
        // is read again after each kRoundMessages further messages.
        if (++roundMessages % kRoundMessages == 0) {
            roundNow = deliveryNowMilliseconds();
        }
        return false;
    }
    // Holds the state weakly, so a deferred end that runs after the state is gone does nothing.
    Task end = [weak = weak_from_this()] {
        if (const auto state = weak.lock()) {
            state->endRound();
        }
    };
    const bool deferred = SerialQueue::deferToItemEnd(end);
    roundOpen = true;
    // A new number makes the stamps in the roster stale, so each listener is locked again at its
    // first use in this round.
    ++round;
    roundMessages = 0;
    roundNow = deliveryNowMilliseconds();
    return !deferred;
}

// Gives up the listeners the round kept alive and, when the roster has grown enough, starts it
// afresh. The round is marked closed before any listener is released, as a listener's destructor
// may run here.
void QuoteBox::State::endRound() {
    roundOpen = false;
    // Released outside the roster, as the round may be a listener's last
    // owner; the emptied list goes back to keep its capacity.
    std::vector<std::shared_ptr<IQuoteListener>> released;
    released.swap(roundReleased);
    for (const std::uint32_t slot : roundLocked) {
        released.push_back(std::move(roster[slot].held));
    }
    roundLocked.clear();
    released.clear();
    // If the releases above put something new into roundReleased, that list is left alone and
    // waits for the next end of a round.
    if (roundReleased.empty()) {
        released.swap(roundReleased);
    }
    // Expired listeners leave the roster only here. The resolved entries must go with it, as their
    // listener slots are indexes into it. The next limit is twice the live count but at least 64:
    // 100 live listeners give 200, 10 give 64.
    if (roster.size() >= rosterRenewal) {
        // Between rounds nothing but the table points into the roster.
        std::size_t live = 0;
        for (const auto& entry : roster) {
            live += entry.listener.expired() ? 0 : 1;
        }
        roster.clear();
        rosterSlots.clear();
        clearResolved();
        rosterRenewal = std::max<std::size_t>(64, 2 * live);
    }
}

// Must run at most once per slot and round, which callers ensure by comparing the stamp. The stamp
// is set even if the lock fails, so an expired listener is not tried again in this round and its
// null pointer is skipped.
void QuoteBox::State::lockForRound(std::uint32_t slot) {
    RosterEntry& entry = roster[slot];
    entry.round = round;
    entry.held = entry.listener.lock();
    if (entry.held) {
        roundLocked.push_back(slot);
    }
}

// Builds on the snapshot this target published last and loads the slot only if somebody else has
// written since. If the target's write was number 5 and a day price made it 6, the counts differ
// and the slot is loaded, so the day price is kept.
template <typename Update>
std::pair<QuoteSnapshot, std::uint64_t> QuoteBox::State::writeTarget(const ResolvedTarget& target,
                                                                     Update&& update) {
    LiveQuote& slot = *target.slot;
    // Owns the loaded snapshot while the raw base pointer is in use.
    QuoteSnapshot loaded;
    const Quote* base = target.published.get();
    if (!base || slot.writes() != target.publishedWrites) {
        loaded = slot.quote();
        base = loaded.get();
    }
    QuoteSnapshot published = deliveryNextQuote(*base, target.symbol, std::forward<Update>(update));
    const std::uint64_t writes = slot.publish(published);
    return {std::move(published), writes};
}

// With "current" set, the registers have not changed since the message was resolved, so the
// target's stored listener set and roster slots still hold. Otherwise the set is looked up by key,
// and the target may turn out to have no listeners left.
void QuoteBox::State::deliverLevel1(ResolvedTarget& target, const QuoteSnapshot& quote, bool current) {
    const ListenerSet* set = current ? target.listeners : listenersOf(target.key);
    if (!set) {
        return;
    }
    // Queued once per tick: the entry it writes stays the same until the
    // tick hands it out.
    if (target.queuedEpoch != tickEpoch) {
        queueForTick(target.key, *target.symbol, false);
        target.queuedEpoch = tickEpoch;
    }
    if (!current) {
        // A listener changed the registers: this set as it is now.
        forEachListener(*set, [&](IQuoteListener& listener) {
            listener.newQuote(quote, KXSubscriptionType::quoteLevel1);
        });
        return;
    }
    for (const std::uint32_t slot : target.listenerSlots) {
        // Locking once per round spares later messages of the same round a weak-pointer lock for
        // each listener.
        if (roster[slot].round != round) {
            lockForRound(slot);
        }
        // Held by the round alone: its owner let go since the round locked it.
        const auto& listener = roster[slot].held;
        if (listener && listener.use_count() > 1) {
            listener->newQuote(quote, KXSubscriptionType::quoteLevel1);
        }
    }
}

// Applies a level 1 message through the entry resolved for its symbol: first the data-source
// quotes of the symbols it feeds, then the target symbols with their immediate calls, and last the
// level 2 entries built from level 1.
void QuoteBox::State::applyQuoteMessage(const QuoteMessage& message) {
    if (!message.symbolId) {
        return;
    }
    // Outside an item of a serial queue the round is this message.
    struct RoundEnd {
        // Null when the queue item ends the round. Otherwise the destructor ends it on each way
        // out of the method, early returns included.
        State* state;
        ~RoundEnd() {
            if (state) {
                state->endRound();
            }
        }
    } roundEnd{enterRound() ? this : nullptr};
    // Counts nested calls, as a listener may cause another quote message to be applied. An outer
    // call still uses its resolved entry, so retired tables and unfiled entries are freed only
    // when the outermost call finishes.
    struct Applying {
        State& state;
        explicit Applying(State& applying) : state(applying) { ++state.applyingQuotes; }
        ~Applying() {
            if (--state.applyingQuotes == 0) {
                state.retiredTables.clear();
                state.unfiledEntries.clear();
            }
        }
    } applying{*this};
    const auto data = cache();
    // Kept while listeners run, though one of them may change the registers
    // and so the table.
    Resolved* const entry = resolvedFor(*data, *message.symbolId);
    // Taken before any listener runs; a later difference means that a listener changed the
    // registers and that the entry's stored listener data is out of date.
    const std::uint64_t subscriptionsAtStart = subscriptionsVersion;
    const std::int64_t now = roundNow;
    for (const auto& fed : entry->fed) {
        // Copied because the entry is reused by later messages, while the time belongs to this
        // round.
        QuoteUpdateRules::Context context = fed.context;
        context.now = now;
        writeLive(fed.symbol, true, [&](Quote& quote, const SymbolInfo&) {
            QuoteUpdateRules::updateQuote(quote, message, context);
        });
        if (fed.hasListeners) {
            queueForTick(fed.key, *fed.symbol, true);
        }
    }
    for (auto& target : entry->targets) {
        QuoteUpdateRules::Context context = target.context;
        context.now = now;
        auto [quote, writes] = writeTarget(target, [&](Quote& next, const SymbolInfo&) {
            QuoteUpdateRules::updateQuote(next, message, context);
        });
        // Compared anew for each target, since a listener of the first target may subscribe or
        // unsubscribe before the second one's turn.
        deliverLevel1(target, quote, subscriptionsVersion == subscriptionsAtStart);
        // After the listeners: one of them may have written the slot again,
        // which the count shows.
        target.published = std::move(quote);
        target.publishedWrites = writes;
    }
    if (!entry->lastFound) {
        return;
    }
    bool level2 = entry->level2;
    // The stored flag dates from before the listeners ran. After a change the register itself
    // decides, and a key that is present but has no listeners counts as unsubscribed.
    if (subscriptionsVersion != subscriptionsAtStart) {
        const auto found = infoSubscribeCounter.find(
            keyOf(*message.symbolId, std::nullopt, KXSubscriptionType::quoteLevel2));
        level2 = found != infoSubscribeCounter.end() && !found->second.empty();
    }
    if (level2) {
        level2FromLevel1(entry->lastFound);
    }
}

// Writes the data-source quotes first, then the symbol on each trading route of the message's
// route. Routes that do not have the symbol are skipped, and listeners are called at once for each
// symbol written.
void QuoteBox::State::applyTradeMessage(const Level3QuoteMessage& message) {
    if (!message.symbolId) {
        return;
    }
    const auto data = cache();
    const SymbolID messageSymbol = *message.symbolId;
    auto update = [&](Quote& quote, const SymbolInfo& symbol) {
        QuoteUpdateRules::updateQuote(quote, message, context(*data, symbol, message.symbolId, 0));
    };
    auto deliver = [&](const SymbolInfo& symbol, const QuoteSnapshot& quote) {
        deliverTrade(true, symbol, quote, message);
    };
    updateDataSourceQuotes(*data, messageSymbol, KXSubscriptionType::quoteLevel3, update);
    for (const std::int32_t routeID : tradingRoutes(*data, messageSymbol.routeID())) {
        const auto found = routeSymbols(*data, routeID, messageSymbol.tradableID());
        if (!found.routeSymbol) {
            continue;
        }
        updateAndDeliver(found.routeSymbol, update, deliver);
        // A continuous symbol takes the trade only while it stands for the same tradable: a
        // message for tradable id 17 leaves one with id 18 untouched.
        if (found.continuous && found.continuous->symbolID().tradableID() == messageSymbol.tradableID()) {
            updateAndDeliver(found.continuous, update, deliver);
        }
    }
}

// Differs from trades and day prices in two ways: data-source quotes are not written, and a
// continuous symbol is updated whatever its tradable id is.
void QuoteBox::State::applyInstrumentPrices(const InstrumentPricesMessage& message) {
    if (!message.symbolId) {
        return;
    }
    const auto data = cache();
    auto update = [&](Quote& quote, const SymbolInfo&) { QuoteUpdateRules::updateQuote(quote, message); };
    auto deliver = [&](const SymbolInfo& symbol, const QuoteSnapshot& quote) {
        deliverQuote(true, symbol, quote, KXSubscriptionType::price);
    };
    for (const std::int32_t routeID : tradingRoutes(*data, message.symbolId->routeID())) {
        const auto found = routeSymbols(*data, routeID, message.symbolId->tradableID());
        if (!found.routeSymbol) {
            continue;
        }
        updateAndDeliver(found.routeSymbol, update, deliver);
        if (found.continuous) {
            updateAndDeliver(found.continuous, update, deliver);
        }
    }
}

// Follows the same path as a trade, including the data-source pass and the tradable id test, but
// reaches listeners through newQuote() under the day-price kind.
void QuoteBox::State::applyDayPrices(const InstrumentDayPricesMessage& message) {
    if (!message.symbolId) {
        return;
    }
    const auto data = cache();
    const SymbolID messageSymbol = *message.symbolId;
    auto update = [&](Quote& quote, const SymbolInfo& symbol) {
        QuoteUpdateRules::updateQuote(quote, message, context(*data, symbol, message.symbolId, 0));
    };
    auto deliver = [&](const SymbolInfo& symbol, const QuoteSnapshot& quote) {
        deliverQuote(true, symbol, quote, KXSubscriptionType::idbm);
    };
    updateDataSourceQuotes(*data, messageSymbol, KXSubscriptionType::idbm, update);
    for (const std::int32_t routeID : tradingRoutes(*data, messageSymbol.routeID())) {
        const auto found = routeSymbols(*data, routeID, messageSymbol.tradableID());
        if (!found.routeSymbol) {
            continue;
        }
        updateAndDeliver(found.routeSymbol, update, deliver);
        if (found.continuous && found.continuous->symbolID().tradableID() == messageSymbol.tradableID()) {
            updateAndDeliver(found.continuous, update, deliver);
        }
    }
}

// The queue is checked here, before any state is touched; the State method behind it does not
// check again.
void QuoteBox::flushWaitingQuotes() {
    state_->queueChecker.check();
    state_->flushWaitingQuotes();
}

void QuoteBox::applyQuoteMessage(const QuoteMessage& message) {
    state_->queueChecker.check();
    state_->applyQuoteMessage(message);
}

void QuoteBox::applyTradeMessage(const Level3QuoteMessage& message) {
    state_->queueChecker.check();
    state_->applyTradeMessage(message);
}

void QuoteBox::applyInstrumentPrices(const InstrumentPricesMessage& message) {
    state_->queueChecker.check();
    state_->applyInstrumentPrices(message);
}

void QuoteBox::applyDayPrices(const InstrumentDayPricesMessage& message) {
    state_->queueChecker.check();
    state_->applyDayPrices(message);
}

std::optional<Quote> QuoteBox::quote(const SymbolID& symbolID) const {
    const auto found = State::symbol(*state_->env->dataCache(), symbolID);
    // An unknown symbol and one whose slot is not live yet give the same empty answer.
    if (!found || !found->liveQuote()->isLive()) {
        return std::nullopt;
    }
    return *found->quote();
}

} // namespace quantelo
