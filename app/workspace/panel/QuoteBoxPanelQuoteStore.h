#pragma once

#include "workspace/panel/PanelQuoteStore.h"

namespace quantelo {

class QuoteBox;

// The panels' quote port over a session's quote store: level 1, depth and
// trades subscriptions on the main thread. The store outlives the port.
class QuoteBoxPanelQuoteStore final : public PanelQuoteStore {
public:
    explicit QuoteBoxPanelQuoteStore(QuoteBox& box) : box_(box) {}

    void subscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                   const std::shared_ptr<IQuoteListener>& listener) override;
    void unsubscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                     const std::shared_ptr<IQuoteListener>& listener) override;
    void scheduleSubscriptionUpdate() override;
    std::size_t subscriberCount(const SymbolID& symbolID,
                                const std::vector<KXSubscriptionType>& kinds) const override;

private:
    QuoteBox& box_;
};

} // namespace quantelo
