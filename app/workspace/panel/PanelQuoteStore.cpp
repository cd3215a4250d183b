#include "workspace/panel/PanelQuoteStore.h"

#include "cache/QuoteBox.h"
#include "session/Session.h"

#include <utility>

namespace quantelo {

namespace {

class SessionPanelQuoteStore : public PanelQuoteStore {
public:
    void subscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                   const std::shared_ptr<IQuoteListener>& listener) override {
        QuoteBox& box = SessionShared().quoteBox();
        switch (kind) {
        case KXSubscriptionType::quoteLevel1: box.subscribeQuotes(symbolID, std::nullopt, listener); break;
        case KXSubscriptionType::quoteLevel2: box.subscribeLevel2(symbolID, listener); break;
        case KXSubscriptionType::quoteLevel3: box.subscribeTrades(symbolID, std::nullopt, listener); break;
        default: break;
        }
    }
    void unsubscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                     const std::shared_ptr<IQuoteListener>& listener) override {
        QuoteBox& box = SessionShared().quoteBox();
        switch (kind) {
        case KXSubscriptionType::quoteLevel1: box.unsubscribeQuotes(symbolID, std::nullopt, listener); break;
        case KXSubscriptionType::quoteLevel2: box.unsubscribeLevel2(symbolID, listener); break;
        case KXSubscriptionType::quoteLevel3: box.unsubscribeTrades(symbolID, std::nullopt, listener); break;
        default: break;
        }
    }
    void scheduleSubscriptionUpdate() override { SessionShared().quoteBox().schedulePurge(); }
    std::size_t subscriberCount(const SymbolID& symbolID,
                                const std::vector<KXSubscriptionType>& kinds) const override {
        return SessionShared().quoteBox().subscriberCount(symbolID, kinds);
    }
};

std::shared_ptr<PanelQuoteStore>& installedPanelQuoteStore() {
    static std::shared_ptr<PanelQuoteStore> store;
    return store;
}

} // namespace

PanelQuoteStore& PanelQuoteStore::current() {
    static SessionPanelQuoteStore sessionStore;
    const std::shared_ptr<PanelQuoteStore>& installed = installedPanelQuoteStore();
    return installed ? *installed : static_cast<PanelQuoteStore&>(sessionStore);
}

std::shared_ptr<PanelQuoteStore> PanelQuoteStore::install(std::shared_ptr<PanelQuoteStore> store) {
    return std::exchange(installedPanelQuoteStore(), std::move(store));
}

} // namespace quantelo
