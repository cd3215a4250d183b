/*
 * Passes the panels' subscriptions on to the session's QuoteBox, choosing the call by the kind of
 * subscription and ignoring kinds other than the three handled. It keeps no list of its own, so a
 * count comes straight from the box. Changes and purge requests must come from the main thread,
 * which is asserted.
 */
#include "workspace/panel/QuoteBoxPanelQuoteStore.h"

#include "cache/QuoteBox.h"
#include "platform/QueueAffinity.h"

namespace quantelo {

void QuoteBoxPanelQuoteStore::subscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                                        const std::shared_ptr<IQuoteListener>& listener) {
    assertOnMainThread();
    switch (kind) {
    case KXSubscriptionType::quoteLevel1: box_.subscribeQuotes(symbolID, std::nullopt, listener); break;
    case KXSubscriptionType::quoteLevel2: box_.subscribeLevel2(symbolID, listener); break;
    // The third level means the trades here, not a deeper order book.
    case KXSubscriptionType::quoteLevel3: box_.subscribeTrades(symbolID, std::nullopt, listener); break;
    default: break;
    }
}

void QuoteBoxPanelQuoteStore::unsubscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                                          const std::shared_ptr<IQuoteListener>& listener) {
    assertOnMainThread();
    // Mirrors subscribe case by case with the same arguments; a kind added there needs its
    // counterpart here.
    switch (kind) {
    case KXSubscriptionType::quoteLevel1: box_.unsubscribeQuotes(symbolID, std::nullopt, listener); break;
    case KXSubscriptionType::quoteLevel2: box_.unsubscribeLevel2(symbolID, listener); break;
    case KXSubscriptionType::quoteLevel3: box_.unsubscribeTrades(symbolID, std::nullopt, listener); break;
    default: break;
    }
}

void QuoteBoxPanelQuoteStore::scheduleSubscriptionUpdate() {
    assertOnMainThread();
    box_.schedulePurge();
}

std::size_t QuoteBoxPanelQuoteStore::subscriberCount(const SymbolID& symbolID,
                                                     const std::vector<KXSubscriptionType>& kinds) const {
    return box_.subscriberCount(symbolID, kinds);
}

} // namespace quantelo
