/*
 * Supplies the store behind PanelQuoteStore::none(), whose overrides ignore their arguments, while
 * subscriberCount() keeps the base class's answer of 0.
 */
#include "workspace/panel/PanelQuoteStore.h"

namespace quantelo {

namespace {

class NoPanelQuoteStore final : public PanelQuoteStore {
public:
    void subscribe(KXSubscriptionType, const SymbolID&, const std::shared_ptr<IQuoteListener>&) override {}
    void unsubscribe(KXSubscriptionType, const SymbolID&, const std::shared_ptr<IQuoteListener>&) override {}
    void scheduleSubscriptionUpdate() override {}
};

} // namespace

PanelQuoteStore& PanelQuoteStore::none() {
    // Made at the first call, then shared by all callers.
    static NoPanelQuoteStore store;
    return store;
}

} // namespace quantelo
