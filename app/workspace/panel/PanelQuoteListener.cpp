/*
 * Relays quote callbacks to one target listener and lets that target be cut off. Each override
 * takes the mutex, tests the target pointer and makes the same call on it with its arguments
 * unchanged, while detach() clears the pointer under the same mutex. A call that comes after
 * detach() finds null and does nothing, and no method here sets the pointer again.
 */
#include "workspace/panel/PanelQuoteListener.h"

namespace quantelo {

void PanelQuoteListener::detach() {
    MutexLock lock(mutex_);
    // Only the pointer is dropped; the target itself is not deleted, as the proxy does not own it.
    target_ = nullptr;
}

// The lock is held through the call so that detach() waits for a call in
// progress; targets only queue work and return.
#define QUANTELO_FORWARD_TO_PANEL(call)                                                                      \
    MutexLock lock(mutex_);                                                                                  \
    if (target_ != nullptr) {                                                                                \
        target_->call;                                                                                       \
    }

// The macro's lock is a local of this body, so it is released at the closing brace, after the
// target has returned.
void PanelQuoteListener::newQuote(const QuoteSnapshot& quote, KXSubscriptionType type) {
    QUANTELO_FORWARD_TO_PANEL(newQuote(quote, type))
}
void PanelQuoteListener::newTrade(const QuoteSnapshot& quote, const Level3QuoteMessage& trade) {
    QUANTELO_FORWARD_TO_PANEL(newTrade(quote, trade))
}
void PanelQuoteListener::level2Changed(const QuoteLevel2Ptr& entry) {
    QUANTELO_FORWARD_TO_PANEL(level2Changed(entry))
}
void PanelQuoteListener::level2Refreshed(const std::shared_ptr<const QuoteLevel2Book>& book) {
    QUANTELO_FORWARD_TO_PANEL(level2Refreshed(book))
}
void PanelQuoteListener::quoteUpdated(const QuoteSnapshot& quote, KXSubscriptionType type) {
    QUANTELO_FORWARD_TO_PANEL(quoteUpdated(quote, type))
}
void PanelQuoteListener::tradeUpdated(const QuoteSnapshot& quote, KXSubscriptionType type) {
    QUANTELO_FORWARD_TO_PANEL(tradeUpdated(quote, type))
}
void PanelQuoteListener::dataSourceQuoteUpdated(const QuoteSnapshot& quote) {
    QUANTELO_FORWARD_TO_PANEL(dataSourceQuoteUpdated(quote))
}
void PanelQuoteListener::dataSourceTradeUpdated(const QuoteSnapshot& quote) {
    QUANTELO_FORWARD_TO_PANEL(dataSourceTradeUpdated(quote))
}

#undef QUANTELO_FORWARD_TO_PANEL

} // namespace quantelo
