#include "cache/BasicSessionStores.h"

#include "stores/AccountBox.h"

#include "cache/DataCache.h"
#include "messages/AccountMessages.h"
#include "messages/InstrumentMessages.h"
#include "messages/LogonMessage.h"
#include "messages/RouteMessages.h"

#include <algorithm>

namespace quantelo {

namespace {

class BasicSymbolBox final : public ISymbolBox {
public:
    explicit BasicSymbolBox(std::shared_ptr<DataCache> cache) : cache_(std::move(cache)) {}

    void applyRoute(const std::shared_ptr<const RouteMessage>& message) override {
        auto route = std::make_shared<Route>();
        route->name = message->name.value_or("");
        const std::int32_t id = message->routeID;
        cache_->routesDictionary.modify([&](auto& routes) { routes[id] = route; });
        cache_->routeByNameDictionary.modify([&](auto& routes) { routes[route->name] = route; });
        const std::int32_t quoteRoute = message->quoteRouteID.value_or(id);
        cache_->routeByInfoRouteDictionary.modify([&](auto& routes) {
            auto& served = routes[quoteRoute];
            if (std::find(served.begin(), served.end(), id) == served.end()) {
                served.push_back(id);
            }
        });
    }
    void applyInstrument(const std::shared_ptr<const InstrumentMessage>& message, bool) override {
        auto instrument = std::make_shared<Instrument>();
        if (message->type) {
            instrument->type = *message->type;
        }
        instrument->tradingEx = message->tradingEx.value_or("");
        const std::int32_t id = message->instrumentID;
        cache_->instrumentsDictionary.modify([&](auto& instruments) { instruments[id] = instrument; });
        if (message->name) {
            cache_->instrumentsByNameDictionary.modify(
                [&](auto& instruments) { instruments[*message->name] = instrument; });
        }
    }
    void finishInstrumentTransfer() override {}
    void indexRoutesByInfoRoute() override {}

private:
    const std::shared_ptr<DataCache> cache_;
};

class DroppingStores final : public IQuoteSubscriptions,
                             public IPositionBox,
                             public IOrderBox,
                             public IAlortBox {
public:
    void sendSubscriptionsAsync() override {}
    void applyPositionMessage(const std::shared_ptr<const PositionMessage>&, bool) override {}
    void removePosition(std::int64_t) override {}
    void applyOrderMessage(const std::shared_ptr<const OrderMessage>&, bool) override {}
    void applyOperationUpdate(const std::shared_ptr<const OrderMessage>&) override {}
    void applyTradeMessage(const std::shared_ptr<const TradeMessage>&) override {}
    void applyAlortMessage(const std::shared_ptr<const AlortMessage>&, bool) override {}
};

} // namespace

SessionStores makeBasicSessionStores(const std::shared_ptr<DataCache>& setupCache) {
    auto dropping = std::make_shared<DroppingStores>();
    SessionStores stores;
    stores.symbolBox = std::make_shared<BasicSymbolBox>(setupCache);
    stores.quoteSubscriptions = dropping;
    stores.accountBox = std::make_shared<AccountBox>(setupCache);
    stores.positionBox = dropping;
    stores.orderBox = dropping;
    stores.alortBox = dropping;
    return stores;
}

} // namespace quantelo
