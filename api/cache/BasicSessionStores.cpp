#include "cache/BasicSessionStores.h"

#include "stores/AccountBox.h"

#include "accounts/Account.h"
#include "messages/RuleMessages.h"

#include "cache/DataCache.h"
#include "cache/SnapshotBox.h"
#include "cache/StoreContext.h"
#include "cache/SymbolBox.h"
#include "cache/TradeSessionBox.h"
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

class TradeSessionStore final : public ITradeSessionBox {
public:
    explicit TradeSessionStore(std::shared_ptr<DataCache> cache) : box_(std::move(cache)) {}
    void applyTradeSession(const TradeSessionMessage& message) override { box_.applyTradeSession(message); }
    void applyTradeSessionStatus(const TradeSessionStatusMessage& message, bool notify) override {
        box_.applyTradeSessionStatus(message, notify);
    }
    void applyTradeInstrument(const TradeInstrumentMessage& message) override {
        box_.applyTradeInstrument(message);
    }
    void applyTradeSessionSwitch(const TradeSessionSwitchMessage& message) override {
        box_.applyTradeSessionSwitch(message);
    }

private:
    TradeSessionBox box_;
};

class SnapshotStore final : public ISnapshotBox {
public:
    SnapshotStore(std::shared_ptr<DataCache> cache, std::shared_ptr<const StoreContext> context)
        : box_(std::move(cache), std::move(context)) {}
    void applyProperty(const std::string& name, const std::string& value) override {
        box_.applyProperty(name, value);
    }
    void applySnapshot(const SnapshotMessage& message) override { box_.applySnapshot(message); }
    bool applyReject(const RejectMessage& reject) override { return box_.applyReject(reject); }

private:
    SnapshotBox box_;
};

class SymbolListStore final : public ISymbolListBox {
public:
    explicit SymbolListStore(std::shared_ptr<SymbolBox> box) : box_(std::move(box)) {}
    void applyYield(const YTMMessage& message) override { box_->processYieldMessage(message); }
    void applyCustomList(const CustomListMessage& message) override {
        box_->processCustomListMessage(message);
    }

private:
    const std::shared_ptr<SymbolBox> box_;
};

// Works on the cache the session reads after the transfer.
class AccountRuleStore final : public IAccountRuleBox {
public:
    explicit AccountRuleStore(std::shared_ptr<DataCache> cache) : cache_(std::move(cache)) {}
    void applyAccountRule(const RuleMessage& rule) override {
        if (AccountRules::ruleSavers().count(rule.name) == 0) {
            return;
        }
        const auto published = cache_->accountsDictionary.valueForKey(rule.ownerId).value_or(nullptr);
        if (!published) {
            return;
        }
        auto changed = std::make_shared<Account>(*published);
        changed->rules.applyRule(rule);
        Account::adoptAssetBalances(changed);
        // Published like the account store does, so the main account and the
        // by-name index carry the rule too.
        AccountBox::publish(*cache_, changed);
    }

private:
    const std::shared_ptr<DataCache> cache_;
};

} // namespace

SessionStores makeBasicSessionStores(const std::shared_ptr<DataCache>& setupCache,
                                     const std::shared_ptr<const StoreContext>& context) {
    auto dropping = std::make_shared<DroppingStores>();
    SessionStores stores;
    auto symbolBox = std::make_shared<SymbolBox>(setupCache, context);
    stores.symbolBox = symbolBox;
    stores.quoteSubscriptions = dropping;
    stores.accountBox =
        std::make_shared<AccountBox>(setupCache, [context] { return context->finishLoading(); });
    stores.positionBox = dropping;
    stores.orderBox = dropping;
    stores.alortBox = dropping;
    stores.tradeSessionBox = std::make_shared<TradeSessionStore>(setupCache);
    stores.snapshotBox = std::make_shared<SnapshotStore>(setupCache, context);
    stores.symbolListBox = std::make_shared<SymbolListStore>(symbolBox);
    stores.accountRuleBox = std::make_shared<AccountRuleStore>(setupCache);
    return stores;
}

} // namespace quantelo
