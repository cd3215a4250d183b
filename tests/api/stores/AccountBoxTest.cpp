#include "stores/AccountBox.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "cache/StoreNotification.h"
#include "messages/AccountMessages.h"
#include "messages/LogonMessage.h"
#include "messages/ManagedAccountMessages.h"
#include "messages/RuleMessages.h"
#include "protocol/LogonEnums.h"
#include "session/SessionComposition.h"
#include "support/ManualMainQueue.h"
#include "support/NotificationRecorder.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace quantelo {
namespace {

using test::runOnTradeQueue;

class AccountBoxTest : public ::testing::Test {
protected:
    AccountBoxTest()
        : cache_(std::make_shared<DataCache>()),
          box_(
              cache_, [this] { return finishLoading_; }, [this] { return branding_; }) {
        auto user = std::make_shared<UserMessage>();
        user->userId = 1;
        cache_->user.set(user);
    }

    void setRule(OwnerType owner, std::int64_t ownerID, const std::string& name, const std::string& value) {
        cache_->rulesDictionary.modify([&](auto& tables) {
            auto& table = tables[static_cast<std::int32_t>(owner)];
            if (!table) {
                table = std::make_shared<DataCache::RuleOwnerRules>();
            }
            auto rules = table->valueForKey(ownerID).value_or(
                std::unordered_map<std::string, std::shared_ptr<const RuleMessage>>{});
            auto rule = std::make_shared<RuleMessage>();
            rule->name = name;
            rule->value = value;
            rules[name] = rule;
            table->setValue(rules, ownerID);
        });
    }

    static std::shared_ptr<AccountMessage> message(std::int32_t id) {
        auto account = std::make_shared<AccountMessage>();
        account->accountId = id;
        account->userId = 1;
        account->groupId = 50;
        account->name = "ACC-" + std::to_string(id);
        return account;
    }

    std::shared_ptr<const Account> account(std::int64_t id) const {
        return cache_->accountsDictionary.valueForKey(id).value_or(nullptr);
    }

    test::ScopedManualMainQueue mainQueue_;
    std::shared_ptr<DataCache> cache_;
    bool finishLoading_ = false;
    std::map<std::string, std::string> branding_;
    AccountBox box_;
};

TEST_F(AccountBoxTest, MessagesFillAndUpdateThePublishedAccount) {
    auto first = message(10);
    first->email = "ann@example.com";
    first->dailyLossLimit = 500;
    first->accountVisibilityFlag = 1;
    AssetAccountGroup usd;
    usd.assetId = 2;
    usd.balance = 1000;
    usd.availableMargin = 800;
    first->assetAccounts = std::vector<AssetAccountGroup>{usd};
    runOnTradeQueue([&] { box_.applyAccount(first); });

    const auto published = account(10);
    ASSERT_TRUE(published);
    EXPECT_EQ(published->email, "ann@example.com");
    EXPECT_EQ(published->dailyLossLimit, 500);
    ASSERT_TRUE(published->currentAsset);
    EXPECT_EQ(published->currentAsset->availableFunds, 800);
    EXPECT_EQ(cache_->mainUsersAccount(), published);
    EXPECT_EQ(cache_->accountsByNameDictionary.get().at("ACC-10"), published);

    // A later message keeps what it does not repeat, and the record published
    // before stays as it was.
    auto second = message(10);
    second->dailyLossLimit = 700;
    usd.balance = 1200;
    usd.availableMargin.reset();
    second->assetAccounts = std::vector<AssetAccountGroup>{usd};
    runOnTradeQueue([&] { box_.updateAccount(second); });
    const auto updated = account(10);
    EXPECT_EQ(updated->email, "ann@example.com");
    EXPECT_EQ(updated->dailyLossLimit, 700);
    EXPECT_EQ(updated->currentAsset->balance, 1200);
    EXPECT_EQ(updated->currentAsset->availableFunds, 800);
    EXPECT_EQ(published->dailyLossLimit, 500);
    EXPECT_EQ(cache_->mainUsersAccount(), updated);
}

TEST_F(AccountBoxTest, RulesOfGroupAccountAndBrandingAreAppliedInAFixedOrder) {
    setRule(OwnerType::OWNER_USER_GROUP, 50, "FUNCTION_NEWS", "1");
    setRule(OwnerType::OWNER_USER_GROUP, 50, "FUNCTION_CHART", "0");
    setRule(OwnerType::OWNER_ACCOUNT, 10, "FUNCTION_CHART", "1");
    setRule(OwnerType::OWNER_ACCOUNT, 10, "FUNCTION_LEVEL2", "1");
    // Both set the instrument-group list; the later name in text order wins.
    setRule(OwnerType::OWNER_ACCOUNT, 10, "VISIBILITY_INSTRUMENT_GROUP", "1|2");
    setRule(OwnerType::OWNER_ACCOUNT, 10, "VISIBILITY_INSTRUMENT_TYPE", "3");
    setRule(OwnerType::OWNER_ACCOUNT, 10, "VISIBILITY_ROUTE", "7");
    branding_ = {{"FUNCTION_LEVEL2", "0"}};
    runOnTradeQueue([&] { box_.applyAccount(message(10)); });

    const auto rules = account(10)->rules;
    EXPECT_TRUE(rules.allowNews);
    EXPECT_TRUE(rules.allowChart);
    EXPECT_FALSE(rules.allowMarketDepth);
    EXPECT_EQ(rules.visibilityInstrumentGroup, (std::set<std::int64_t>{3}));
    // The user's visibility follows the published account.
    const auto userRules = cache_->userRules.get();
    EXPECT_TRUE(userRules->isRouteVisible(7));
    EXPECT_TRUE(userRules->isInstrumentGroupVisible(3));
    EXPECT_FALSE(userRules->isInstrumentGroupVisible(1));
}

TEST_F(AccountBoxTest, RevokedRightsApplyAtOnceAfterTheTransfer) {
    setRule(OwnerType::OWNER_ACCOUNT, 10, "FUNCTION_TRADING", "1");
    setRule(OwnerType::OWNER_ACCOUNT, 10, "VISIBILITY_ROUTE", "7");
    runOnTradeQueue([&] { box_.applyAccount(message(10)); });
    ASSERT_TRUE(account(10)->rules.allowTrading);

    finishLoading_ = true;
    setRule(OwnerType::OWNER_ACCOUNT, 10, "FUNCTION_TRADING", "0");
    setRule(OwnerType::OWNER_ACCOUNT, 10, "VISIBILITY_ROUTE", "8");
    runOnTradeQueue([&] { box_.updateAccount(message(10)); });
    EXPECT_FALSE(account(10)->rules.allowTrading);
    EXPECT_FALSE(cache_->userRules.get()->isRouteVisible(7));
    EXPECT_TRUE(cache_->userRules.get()->isRouteVisible(8));
}

TEST_F(AccountBoxTest, ChangeNoticesArriveOnTheMainQueue) {
    test::NotificationRecorder recorder({StoreNotification::functionTradingDidChanged(),
                                         StoreNotification::allowWithdrawalChanged(),
                                         StoreNotification::accountUpdate()});
    setRule(OwnerType::OWNER_ACCOUNT, 10, "FUNCTION_TRADING", "1");
    setRule(OwnerType::OWNER_ACCOUNT, 10, "FUNCTION_RESERVER_WITHDRAWAL", "1");
    runOnTradeQueue([&] { box_.applyAccount(message(10)); });
    EXPECT_TRUE(recorder.received.empty()); // nothing on the applying thread
    mainQueue_->drain();
    // During the transfer a changed withdrawal right is not announced.
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{StoreNotification::functionTradingDidChanged(),
                                                          StoreNotification::accountUpdate()}));

    finishLoading_ = true;
    recorder.received.clear();
    runOnTradeQueue(
        [&] { box_.updateAccount(message(10)); }); // same values: trading is announced again, withdrawal not
    mainQueue_->drain();
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{StoreNotification::functionTradingDidChanged(),
                                                          StoreNotification::accountUpdate()}));

    recorder.received.clear();
    setRule(OwnerType::OWNER_ACCOUNT, 10, "FUNCTION_RESERVER_WITHDRAWAL", "0");
    runOnTradeQueue([&] { box_.updateAccount(message(10)); });
    mainQueue_->drain();
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{StoreNotification::functionTradingDidChanged(),
                                                          StoreNotification::allowWithdrawalChanged(),
                                                          StoreNotification::accountUpdate()}));
}

TEST_F(AccountBoxTest, OnlyTheLoggedOnUsersAccountBecomesTheMainAccount) {
    auto other = message(20);
    other->userId = 2;
    runOnTradeQueue([&] { box_.applyAccount(other); });
    EXPECT_FALSE(cache_->mainUsersAccount());
    runOnTradeQueue([&] { box_.applyAccount(message(10)); });
    ASSERT_TRUE(cache_->mainUsersAccount());
    EXPECT_EQ(cache_->mainUsersAccount()->accountID, 10);
    runOnTradeQueue([&] { box_.applyAccount(message(11)); });
    EXPECT_EQ(cache_->mainUsersAccount()->accountID, 10);
}

TEST_F(AccountBoxTest, BalancesReferToThePublishedAccountAndStatisticsAreKeyedByType) {
    auto account = message(10);
    AssetBalanceGroup balance;
    balance.name = "AAPL";
    balance.totalQty = 100;
    balance.todayTradedQty = -30;
    account->assetBalances = std::vector<AssetBalanceGroup>{balance};
    StatisticGroup statistic;
    statistic.type = 0;
    statistic.beginProjectedBalance = 1000;
    statistic.accountOperations.push_back(AccountOperationStatisticGroup{std::int16_t{2}, 100.0});
    account->statistics = std::vector<StatisticGroup>{statistic};
    AssetAccountGroup usd;
    usd.assetId = 2;
    account->assetAccounts = std::vector<AssetAccountGroup>{usd};
    runOnTradeQueue([&] { box_.applyAccount(account); });

    const auto published = this->account(10);
    const auto stored = published->assetBalances.at("AAPL");
    EXPECT_EQ(stored->account.lock(), published);
    EXPECT_EQ(stored->availableQty(), 70);
    EXPECT_EQ(published->accountStatistics.at(0).accountOperations.at(2).amount, 100);

    // A later message without balances keeps them, pointing at the new record.
    runOnTradeQueue([&] { box_.applyAccount(message(10)); });
    const auto republished = this->account(10);
    ASSERT_NE(republished, published);
    EXPECT_EQ(republished->assetBalances.at("AAPL")->account.lock(), republished);
    EXPECT_EQ(republished->assetBalances.at("AAPL")->availableQty(), 70);
}

TEST_F(AccountBoxTest, AccountRulesAfterTheTransferReachTheMainAccountAndKeepBalances) {
    auto account = message(10);
    AssetBalanceGroup balance;
    balance.name = "AAPL";
    account->assetBalances = std::vector<AssetBalanceGroup>{balance};
    runOnTradeQueue([&] { box_.applyAccount(account); });
    const auto stores = makeBasicSessionStores(cache_, StoreContext::standalone(cache_));
    ASSERT_TRUE(stores.accountRuleBox);

    RuleMessage rule;
    rule.ownerType = OwnerType::OWNER_ACCOUNT;
    rule.ownerId = 10;
    rule.name = "FUNCTION_TRADING";
    rule.value = "0";
    stores.accountRuleBox->applyAccountRule(rule);

    const auto published = this->account(10);
    EXPECT_FALSE(published->rules.allowTrading);
    EXPECT_EQ(cache_->mainUsersAccount(), published);
    EXPECT_EQ(cache_->accountsByNameDictionary.get().at("ACC-10"), published);
    EXPECT_EQ(published->assetBalances.at("AAPL")->account.lock(), published);
}

TEST_F(AccountBoxTest, AssetTypesAreFiledByIdAndNameAndAnnounced) {
    test::NotificationRecorder recorder({StoreNotification::assetTypeChanged()});
    auto usd = std::make_shared<AssetTypeMessage>();
    usd->assetId = 2;
    usd->name = "USD";
    usd->overview = "US dollar";
    usd->minChange = 0.001;
    usd->liquidityRate = 0.5;
    usd->type = KXAssetType::currency;
    usd->symbolId = SymbolID(3, 7);
    runOnTradeQueue([&] { box_.applyAssetTypeMessage(usd); });

    const auto byID = cache_->assetTypeDictionary.valueForKey(2);
    ASSERT_TRUE(byID);
    EXPECT_EQ(byID->name, "USD");
    EXPECT_EQ(byID->overview, "US dollar");
    EXPECT_EQ(byID->liquidityRate, 0.5);
    EXPECT_EQ(byID->type(), KXAssetType::currency);
    EXPECT_EQ(byID->precision, 3); // from minChange
    ASSERT_TRUE(byID->pricingSymbolID);
    const auto byName = cache_->assetTypeByNameDictionary.valueForKey("USD").value_or(nullptr);
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->assetID, 2);

    // A later message for the asset replaces it whole.
    usd->minChange = 0.01;
    usd->overview.clear();
    runOnTradeQueue([&] { box_.applyAssetTypeMessage(usd); });
    EXPECT_EQ(cache_->assetTypeDictionary.valueForKey(2)->precision, 2);
    EXPECT_EQ(cache_->assetTypeByNameDictionary.valueForKey("USD").value_or(nullptr)->overview, "");

    EXPECT_TRUE(recorder.received.empty());
    mainQueue_->drain();
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{StoreNotification::assetTypeChanged(),
                                                          StoreNotification::assetTypeChanged()}));
}

} // namespace
} // namespace quantelo
