#include "cache/BasicSessionStores.h"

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

class BasicAccountBox final : public IAccountBox {
public:
    explicit BasicAccountBox(std::shared_ptr<DataCache> cache) : cache_(std::move(cache)) {}

    void applyAccount(const std::shared_ptr<const AccountMessage>& message) override {
        auto account = std::make_shared<Account>();
        account->id = message->accountId;
        account->name = message->name.value_or("");
        account->accountVisibilityFlag = message->accountVisibilityFlag.value_or(0);
        if (message->tradingStatus) {
            account->tradingStatus = *message->tradingStatus;
        }
        cache_->accountsDictionary.setValue(account, account->id);
        cache_->accountsByNameDictionary.modify([&](auto& accounts) { accounts[account->name] = account; });
        if (cache_->mainUsersAccount()) {
            return;
        }
        const auto user = cache_->user.get();
        if (!user || !message->userId || *message->userId == user->userId) {
            cache_->setMainUsersAccount(account);
        }
    }
    void applyPammStatus(const std::shared_ptr<const PammAccountStatusMessage>&) override {}
    void updateFundInvestors() override {}
    void applyMamGroup(const std::shared_ptr<const MamGroupMessage>&) override {}
    void updateAccount(const std::shared_ptr<const AccountMessage>& message) override {
        applyAccount(message);
    }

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
    stores.symbolBox = std::make_shared<SymbolBox>(setupCache);
    // The instrument model looks routes, instruments and symbols up in the
    // session's caches from here on.
    InstrumentDirectory::install(std::make_shared<DataCacheDirectory>());
    stores.quoteSubscriptions = dropping;
    stores.accountBox = std::make_shared<BasicAccountBox>(setupCache);
    stores.positionBox = dropping;
    stores.orderBox = dropping;
    stores.alortBox = dropping;
    return stores;
}

} // namespace quantelo
