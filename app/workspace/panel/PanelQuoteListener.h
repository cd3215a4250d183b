#pragma once

// The quote listener a panel registers with the quote store. The store holds
// listeners weakly, so the panel owns this proxy as a shared_ptr; the proxy
// hands every call to the panel's own listener side until the panel detaches
// it when it goes. Calls arrive on "trade_queue"; the panel's listener moves
// view work to the main thread itself.

#include "cache/IQuoteListener.h"
#include "foundation/concurrency/Mutex.h"
#include "foundation/concurrency/ThreadAnnotations.h"

namespace quantelo {

class PanelQuoteListener : public IQuoteListener {
public:
    explicit PanelQuoteListener(IQuoteListener* target) : target_(target) {}

    // No call reaches the target after this returns.
    void detach();

    void newQuote(const QuoteSnapshot& quote, KXSubscriptionType type) override;
    void newTrade(const QuoteSnapshot& quote, const Level3QuoteMessage& trade) override;
    void level2Changed(const QuoteLevel2Ptr& entry) override;
    void level2Refreshed(const std::shared_ptr<const QuoteLevel2Book>& book) override;
    void quoteUpdated(const QuoteSnapshot& quote, KXSubscriptionType type) override;
    void tradeUpdated(const QuoteSnapshot& quote, KXSubscriptionType type) override;
    void dataSourceQuoteUpdated(const QuoteSnapshot& quote) override;
    void dataSourceTradeUpdated(const QuoteSnapshot& quote) override;

private:
    mutable Mutex mutex_;
    IQuoteListener* target_ GUARDED_BY(mutex_);
};

} // namespace quantelo
