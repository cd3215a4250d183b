#pragma once

#include "instruments/Quote.h"
#include "instruments/QuoteLeve2Group.h"
#include "protocol/MarketDataEnums.h"

#include <memory>

namespace quantelo {

class Level3QuoteMessage;

// Something that listens to the quotes of a symbol (a panel, an order form, a
// bar series). The quote store holds it weakly and calls it on "trade_queue";
// a listener that changes views moves that work to the main thread itself.
// Each operation does nothing unless the listener needs it.
//
// Quotes, depth records and books arrive as immutable snapshots
// (QuoteSnapshot, QuoteLevel2Ptr, QuoteLevel2Book): the store never changes
// them after handing them out, so a listener may keep them or pass them to
// another thread.
class IQuoteListener {
public:
    virtual ~IQuoteListener() = default;

    // Every level 1, price or day price message, at once.
    virtual void newQuote(const QuoteSnapshot& quote, KXSubscriptionType type) {
        (void)quote;
        (void)type;
    }
    // Every trade, at once, with the trade message that changed the quote.
    virtual void newTrade(const QuoteSnapshot& quote, const Level3QuoteMessage& trade) {
        (void)quote;
        (void)trade;
    }
    // One level 2 record that was added, changed or closed (a closed record
    // has isClosed set and is no longer in the book).
    virtual void level2Changed(const QuoteLevel2Ptr& entry) { (void)entry; }
    // A whole level 2 book.
    virtual void level2Refreshed(const std::shared_ptr<const QuoteLevel2Book>& book) { (void)book; }
    // At most once per key and 300 ms tick, with the state at the tick.
    virtual void quoteUpdated(const QuoteSnapshot& quote, KXSubscriptionType type) {
        (void)quote;
        (void)type;
    }
    virtual void tradeUpdated(const QuoteSnapshot& quote, KXSubscriptionType type) {
        (void)quote;
        (void)type;
    }
    virtual void dataSourceQuoteUpdated(const QuoteSnapshot& quote) { (void)quote; }
    virtual void dataSourceTradeUpdated(const QuoteSnapshot& quote) { (void)quote; }
};

// A listener held weakly. Two wrappers are equal when both listeners are gone
// or both are the same live object.
struct WeakQuoteListener {
    std::weak_ptr<IQuoteListener> value;

    friend bool operator==(const WeakQuoteListener& a, const WeakQuoteListener& b) {
        return a.value.lock().get() == b.value.lock().get();
    }
};

} // namespace quantelo
