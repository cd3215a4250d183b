// The quote store's level 2 books: depth entries and packages, and books built from level 1 quotes.

#include "cache/QuoteBoxState.h"

#include "messages/QuoteMessages.h"

#include <cmath>

namespace quantelo {

using namespace quotebox;

// Both entries come from one snapshot, so ask and bid belong to the same quote even if a newer one
// is published meanwhile. They are addressed to the market-data symbol because applyLevel2Message
// starts from a quote route and spreads each entry over its trading routes.
void QuoteBox::State::level2FromLevel1(const std::shared_ptr<const SymbolInfo>& symbol) {
    const QuoteSnapshot quote = symbol->quote();
    const SymbolID marketData = marketDataSymbolID(symbol->symbolID());
    for (const auto side : {Level2QuoteSide::ask, Level2QuoteSide::bid}) {
        applyLevel2Message(level1Entry(side, *quote, *symbol, marketData), true);
    }
}

// The flag is that of the message's own route, not of the trading routes it is spread over. An
// unknown route counts as unsorted.
bool QuoteBox::State::sortedFlag(const DataCache& data, const SymbolID& messageSymbol) const {
    const auto found = route(data, messageSymbol.routeID());
    return found && found->_isSortedMd;
}

void QuoteBox::State::applyLevel2Message(const Level2QuoteMessage& message, bool fromLevel1) {
    if (!message.symbolId) {
        return;
    }
    const auto data = cache();
    // One message can change several books: with two trading routes that both know a futures, the
    // route symbol and the continuous symbol of each make four calls. The continuous symbol is
    // tried only where the route symbol was found.
    for (const std::int32_t routeID : tradingRoutes(*data, message.symbolId->routeID())) {
        const auto found = routeSymbols(*data, routeID, message.symbolId->tradableID());
        if (!found.routeSymbol) {
            continue;
        }
        applyLevel2Entry(*data, message, found.routeSymbol->symbolID(), fromLevel1);
        if (found.continuous) {
            applyLevel2Entry(*data, message, found.continuous->symbolID(), fromLevel1);
        }
    }
}

QuoteLevel2Ptr QuoteBox::State::applyToBook(QuoteLeve2Group& book, const Level2QuoteMessage& message,
                                            const SymbolID& symbolID, bool fromLevel1) {
    // One missing value does not make a removal: a dated, open message with a size but no price
    // still goes on to applyLevel.
    const bool removal = message.isClosed == true || (!message.price && !message.size) || !message.date;
    if (removal) {
        const auto removed = book.removeLevel(message);
        if (!removed) {
            return nullptr;
        }
        // The flag is set on a copy, so whoever still holds the removed record sees no change in
        // it.
        auto closed = std::make_shared<QuoteLevel2>(*removed);
        closed->isClosed = true;
        return closed;
    }
    if (fromLevel1 && book.isSorted()) {
        // In a positional book the level 1 price of a side is the side's
        // only record, at the top: a new price updates it in place.
        const auto current = book.snapshot();
        const auto& side = message.side == Level2QuoteSide::ask ? current->asks : current->bids;
        if (!side.empty()) {
            // The change is made on a copy because the same message is still to be applied to the
            // books of other routes.
            Level2QuoteMessage replacing = message;
            replacing.prevMDOrderID = 0;
            return book.applyLevel(replacing, symbolID);
        }
    }
    return book.applyLevel(message, symbolID);
}

void QuoteBox::State::applyLevel2Entry(const DataCache& data, const Level2QuoteMessage& message,
                                       const SymbolID& symbolID, bool fromLevel1) {
    // Without a listener set no book is created. An unsubscribe empties a set but leaves it
    // registered, so an existing key's book goes on being updated even with nobody to call.
    const ListenerSet* set = listenersOf(keyOf(symbolID, std::nullopt, KXSubscriptionType::quoteLevel2));
    if (!set) {
        return;
    }
    QuoteLevel2Ptr changed;
    {
        // The lock ends before the listeners are called, so a listener may ask for level2Book,
        // which takes the same mutex.
        MutexLock lock(booksMutex);
        auto& book = books[symbolID];
        if (!book) {
            book = std::make_shared<QuoteLeve2Group>(fromLevel1, symbolID,
                                                     sortedFlag(data, *message.symbolId), env->directory());
        }
        // The source changes one way: the first depth message turns a level 1 book into a depth
        // book, and from then on level 1 entries are dropped instead of mixing with real depth.
        if (book->isFromQuote1() && !fromLevel1) {
            book->setIsFromQuote1(false);
        } else if (!book->isFromQuote1() && fromLevel1) {
            return;
        }
        changed = applyToBook(*book, message, symbolID, fromLevel1);
    }
    // A removal of a level the book did not hold changes nothing, so nobody is told.
    if (!changed) {
        return;
    }
    forEachListener(*set, [&](IQuoteListener& listener) { listener.level2Changed(changed); });
}

void QuoteBox::State::applyLevel2Package(const Level2QuotePackageMessage& package) {
    if (!package.symbolId) {
        return;
    }
    if (package.type == Level2GroupType::incremental) {
        for (const auto* side : {&package.bids, &package.asks}) {
            // Each entry is copied to receive the package's symbol, then takes the lock and
            // notifies by itself. A reader on another thread can therefore see the book between
            // two entries of one package.
            for (Level2QuoteMessage entry : *side) {
                entry.symbolId = package.symbolId;
                applyLevel2Message(entry, false);
            }
        }
        return;
    }
    // Any other package type replaces the whole book, whatever its source was, and listeners get
    // level2Refreshed with the full book instead of one changed record.
    const auto data = cache();
    const bool sorted = sortedFlag(*data, *package.symbolId);
    for (const std::int32_t routeID : tradingRoutes(*data, package.symbolId->routeID())) {
        const auto found = routeSymbols(*data, routeID, package.symbolId->tradableID());
        for (const auto& symbol : {found.routeSymbol, found.continuous}) {
            if (!symbol) {
                continue;
            }
            const ListenerSet* set =
                listenersOf(keyOf(symbol->symbolID(), std::nullopt, KXSubscriptionType::quoteLevel2));
            if (!set) {
                continue;
            }
            auto book =
                std::make_shared<QuoteLeve2Group>(package, symbol->symbolID(), sorted, env->directory());
            // The snapshot has to be taken before the book is moved into the map, which leaves the
            // local pointer null. Building both outside the lock keeps the locked part down to a
            // pointer swap.
            const auto snapshot = book->snapshot();
            {
                MutexLock lock(booksMutex);
                books[symbol->symbolID()] = std::move(book);
            }
            forEachListener(*set, [&](IQuoteListener& listener) { listener.level2Refreshed(snapshot); });
        }
    }
}

// Answers nullptr when the symbol has no book. The mutex is all it relies on, so level2Book can
// call it from any thread.
std::shared_ptr<const QuoteLevel2Book> QuoteBox::State::bookSnapshot(const SymbolID& symbolID) const {
    MutexLock lock(booksMutex);
    auto found = books.find(symbolID);
    if (found == books.end() || !found->second) {
        return nullptr;
    }
    return found->second->snapshot();
}

void QuoteBox::State::subscribeLevel2(const SymbolID& symbolID,
                                      const std::shared_ptr<IQuoteListener>& listener, bool purgeFirst) {
    // Registration comes first because applyLevel2Entry ignores a symbol without a listener set;
    // the level 1 entries below would otherwise build no book.
    performSubscriptionChange(symbolID, std::nullopt, false, KXSubscriptionType::quoteLevel2, listener,
                              purgeFirst);
    const auto data = cache();
    auto book = bookSnapshot(symbolID);
    if (book && !book->isFromQuote1) {
        listener->level2Refreshed(book);
    } else if (const auto found = symbol(*data, symbolID)) {
        // The new listener is already registered here, so it can get level2Changed for the ask and
        // the bid before the level2Refreshed that follows.
        level2FromLevel1(found);
        if (auto refreshed = bookSnapshot(symbolID)) {
            listener->level2Refreshed(refreshed);
        }
    }
}

Level2QuoteMessage QuoteBox::State::level1Entry(Level2QuoteSide side, const Quote& quote,
                                                const SymbolInfo& symbol, const SymbolID& marketDataSymbol) {
    const auto& built = symbol.fields().quote;
    const bool undated = built && quote.date == built->date;
    Level2QuoteMessage entry;
    entry.symbolId = marketDataSymbol;
    entry.date = millisecondsSince1970(undated && quote.lastUpdate ? *quote.lastUpdate : quote.date);
    entry.quoteId = QuoteBox::kLevel1QuoteId;
    entry.side = side;
    entry.mdOrderId = 0;
    // A missing price closes the entry even when a size is there: a NaN bid with size 3 reaches
    // applyToBook as a removal. A price of 101.5 with a NaN size stays an update that carries no
    // size.
    const auto fill = [&entry](double price, double size) {
        if (!std::isnan(price)) {
            entry.price = price;
        } else {
            entry.isClosed = true;
        }
        if (!std::isnan(size)) {
            entry.size = size;
        }
    };
    if (side == Level2QuoteSide::bid) {
        fill(quote.realBid(), quote.bidSize);
    } else if (side == Level2QuoteSide::ask) {
        fill(quote.realAsk(), quote.askSize);
    }
    return entry;
}

void QuoteBox::subscribeLevel2(const SymbolID& symbolID, const std::shared_ptr<IQuoteListener>& listener,
                               bool purgeFirst) {
    state_->onQueue([symbolID, listener, purgeFirst](State& state) {
        state.subscribeLevel2(symbolID, listener, purgeFirst);
        // The idbm subscription is queued from inside the first task, so it follows the depth
        // registration and the listener's first refresh. The lambdas hold the listener by value,
        // which keeps it alive until both have run.
        state.onQueue([=](State& later) {
            later.performSubscriptionChange(symbolID, std::nullopt, false, KXSubscriptionType::idbm, listener,
                                            true);
        });
    });
}

void QuoteBox::unsubscribeLevel2(const SymbolID& symbolID, const std::shared_ptr<IQuoteListener>& listener) {
    changeSubscription(symbolID, std::nullopt, true, KXSubscriptionType::quoteLevel2, listener, true);
    changeSubscription(symbolID, std::nullopt, true, KXSubscriptionType::idbm, listener, true);
}

void QuoteBox::applyLevel2Message(const Level2QuoteMessage& message, bool fromLevel1) {
    // The work is done at once on the caller's thread, not queued, so the caller must already be
    // on "trade_queue".
    state_->queueChecker.check();
    state_->applyLevel2Message(message, fromLevel1);
}

void QuoteBox::applyLevel2Package(const Level2QuotePackageMessage& message) {
    state_->queueChecker.check();
    state_->applyLevel2Package(message);
}

std::optional<Level2QuoteMessage> QuoteBox::level2Message(Level2QuoteSide side, const Quote& quote,
                                                          const SymbolID& marketDataSymbol) {
    const auto symbol = quote.symbol();
    // level1Entry needs the symbol for its build time, so a quote whose symbol is gone gives no
    // entry.
    if (!symbol) {
        return std::nullopt;
    }
    return State::level1Entry(side, quote, *symbol, marketDataSymbol);
}

std::shared_ptr<const QuoteLevel2Book> QuoteBox::level2Book(const SymbolID& symbolID) const {
    return state_->bookSnapshot(symbolID);
}

} // namespace quantelo
