#include "cache/BasicSessionStores.h"

#include "stores/AccountBox.h"

#include "cache/DataCache.h"
#include "cache/DataCacheDirectory.h"
#include "cache/SymbolBox.h"
#include "messages/AccountMessages.h"
#include "messages/InstrumentMessages.h"
#include "messages/LogonMessage.h"
#include "messages/RouteMessages.h"

#include <algorithm>

namespace quantelo {

namespace {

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
    stores.symbolBox = std::make_shared<SymbolBox>(setupCache);
    // The instrument model looks routes, instruments and symbols up in the
    // session's caches from here on, unless another directory (a test's) is
    // installed.
    if (InstrumentDirectory::nothingInstalled()) {
        InstrumentDirectory::install(std::make_shared<DataCacheDirectory>());
    }
    stores.quoteSubscriptions = dropping;
    stores.accountBox = std::make_shared<AccountBox>(setupCache);
    stores.positionBox = dropping;
    stores.orderBox = dropping;
    stores.alortBox = dropping;
    return stores;
}

} // namespace quantelo
