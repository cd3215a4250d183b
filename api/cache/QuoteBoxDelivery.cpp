// The quote store's delivery: market-data messages merged into the symbols' live quotes, handed to the
// listeners at once and again at the 300 ms tick.

#include "cache/QuoteBoxState.h"

#include "foundation/concurrency/RecyclingAllocator.h"

#include "messages/PriceMessages.h"
#include "messages/QuoteMessages.h"

#include <chrono>
#include <cmath>

namespace quantelo {

using namespace quotebox;

namespace {

using Clock = std::chrono::system_clock;

std::int64_t deliveryNowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

} // namespace

template <typename Update>
QuoteSnapshot QuoteBox::State::writeLive(const std::shared_ptr<const SymbolInfo>& symbol, bool dataSource,
                                         Update&& update) {
    LiveQuote& slot = *symbol->liveQuote();
    // Snapshots come and go with every message: their blocks are recycled.
    auto next = makeRecycled<Quote>(dataSource ? *slot.dataSource() : *slot.quote());
    next->setSymbol(symbol);
    update(*next, *symbol);
    QuoteSnapshot published = std::move(next);
    if (dataSource) {
        slot.publishDataSource(published);
    } else {
        slot.publish(published);
    }
    return published;
}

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

void QuoteBox::State::deliverQuote(bool immediately, const SymbolInfo& symbol, const QuoteSnapshot& quote,
                                   KXSubscriptionType type) {
    deliver(immediately, keyOf(symbol.symbolID(), std::nullopt, type), symbol, quote,
            [type](IQuoteListener& listener, const QuoteSnapshot& copy) { listener.newQuote(copy, type); });
}

void QuoteBox::State::deliverTrade(bool immediately, const SymbolInfo& symbol, const QuoteSnapshot& quote,
                                   const Level3QuoteMessage& trade) {
    deliver(
        immediately, keyOf(symbol.symbolID(), std::nullopt, KXSubscriptionType::quoteLevel3), symbol, quote,
        [&trade](IQuoteListener& listener, const QuoteSnapshot& copy) { listener.newTrade(copy, trade); });
}

void QuoteBox::State::flushWaitingQuotes() {
    sendPendingSubscribes();
    if (waitingQuotes.empty()) {
        return;
    }
    std::unordered_map<SubscriptionKey, Waiting> waiting;
    waiting.swap(waitingQuotes);
    ++tickEpoch;
    const auto data = env->dataCache();
    const auto dataSources = data->dataSourceSymbolIDsDictionary.get();
    for (const auto& [key, entry] : waiting) {
        const ListenerSet* set = listenersOf(key);
        if (!set) {
            continue;
        }
        const bool isDataSource = dataSources->containsKey(key.effectiveSymbol());
        const QuoteSnapshot copy = entry.latest();
        const KXSubscriptionType type = typeOf(key);
        forEachListener(*set, [&](IQuoteListener& listener) {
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
        writeLive(found, true, update);
        const SubscriptionKey key = keyOf(*dataSource, std::nullopt, type);
        if (listenersOf(key)) {
            queueForTick(key, *found, true);
        }
    }
}

template <typename Update, typename Deliver>
void QuoteBox::State::updateAndDeliver(const std::shared_ptr<const SymbolInfo>& symbol, Update&& update,
                                       Deliver&& deliver) {
    deliver(*symbol, writeLive(symbol, false, update));
}

void QuoteBox::State::applyQuoteMessage(const QuoteMessage& message) {
    if (!message.symbolId) {
        return;
    }
    const auto data = cache();
    // Holds the entry while listeners run: one of them may change the
    // registers and so the table.
    const auto entry = resolvedFor(*data, *message.symbolId);
    const std::uint64_t subscriptionsAtStart = subscriptionsVersion;
    const std::int64_t now = deliveryNowMilliseconds();
    for (const auto& fed : entry->fed) {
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
        const QuoteSnapshot quote = writeLive(target.symbol, false, [&](Quote& next, const SymbolInfo&) {
            QuoteUpdateRules::updateQuote(next, message, context);
        });
        const ListenerSet* set =
            subscriptionsVersion == subscriptionsAtStart ? target.listeners : listenersOf(target.key);
        if (!set) {
            continue;
        }
        // Queued once per tick: the entry it writes stays the same until the
        // tick hands it out.
        if (target.queuedEpoch != tickEpoch) {
            queueForTick(target.key, *target.symbol, false);
            target.queuedEpoch = tickEpoch;
        }
        forEachListener(*set, [&](IQuoteListener& listener) {
            listener.newQuote(quote, KXSubscriptionType::quoteLevel1);
        });
    }
    if (!entry->lastFound) {
        return;
    }
    bool level2 = entry->level2;
    if (subscriptionsVersion != subscriptionsAtStart) {
        const auto found = infoSubscribeCounter.find(
            keyOf(*message.symbolId, std::nullopt, KXSubscriptionType::quoteLevel2));
        level2 = found != infoSubscribeCounter.end() && !found->second.empty();
    }
    if (level2) {
        level2FromLevel1(entry->lastFound);
    }
}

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
        if (found.continuous && found.continuous->symbolID().tradableID() == messageSymbol.tradableID()) {
            updateAndDeliver(found.continuous, update, deliver);
        }
    }
}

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

void QuoteBox::flushWaitingQuotes() {
    assertOnTradeQueue();
    state_->flushWaitingQuotes();
}

void QuoteBox::applyQuoteMessage(const QuoteMessage& message) {
    assertOnTradeQueue();
    state_->applyQuoteMessage(message);
}

void QuoteBox::applyTradeMessage(const Level3QuoteMessage& message) {
    assertOnTradeQueue();
    state_->applyTradeMessage(message);
}

void QuoteBox::applyInstrumentPrices(const InstrumentPricesMessage& message) {
    assertOnTradeQueue();
    state_->applyInstrumentPrices(message);
}

void QuoteBox::applyDayPrices(const InstrumentDayPricesMessage& message) {
    assertOnTradeQueue();
    state_->applyDayPrices(message);
}

std::optional<Quote> QuoteBox::quote(const SymbolID& symbolID) const {
    const auto found = State::symbol(*state_->env->dataCache(), symbolID);
    if (!found || !found->liveQuote()->isLive()) {
        return std::nullopt;
    }
    return *found->quote();
}

} // namespace quantelo
