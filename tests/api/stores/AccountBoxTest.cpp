/*
 * Feeds hand-built server messages to an account store and checks the records and notices that
 * come out. Messages are applied on the trade queue; the store merges them with the rules, user
 * groups and plans in a shared cache and publishes account records there, which the tests read
 * back. Published records are replaced rather than edited, so a test looks an account up again
 * after each message. Notices wait on a manually drained main queue, which makes their order and
 * number checkable. Whether the transfer is still running decides several outcomes, so tests
 * switch that state between messages.
 */
#include "stores/AccountBox.h"

#include "accounts/Account.h"
#include "accounts/AccountOperation.h"
#include "accounts/CloseAccountResponse.h"
#include "accounts/InterestPlan.h"
#include "accounts/MammGroup.h"
#include "accounts/PammStatus.h"
#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "cache/StoreNotification.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "messages/AccountMessages.h"
#include "messages/LogonMessage.h"
#include "messages/ManagedAccountMessages.h"
#include "messages/PlanMessages.h"
#include "messages/RuleMessages.h"
#include "messages/SessionMessages.h"
#include "protocol/LogonEnums.h"
#include "session/SessionComposition.h"
#include "support/ManualMainQueue.h"
#include "support/NotificationRecorder.h"
#include "support/SessionFakes.h"
#include "support/TestPaths.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <string>

namespace quantelo {
namespace {

using test::runOnTradeQueue;

// Holds one cache and one store over it for each test. The helpers split by route: groups and
// accounts go through the store, while rules are written straight into the cache, where the store
// finds them when it handles an account message.
class AccountBoxTest : public ::testing::Test {
protected:
    // The two callbacks capture the fixture, so assigning finishLoading_ or branding_ in a test
    // takes effect at the store's next call without building it anew. The event log source is left
    // empty; the test that needs a log builds its own store. User 1 is the logged-on user and
    // matches the userId that message() fills in, which the choice of the main account depends on.
    AccountBoxTest()
        : cache_(std::make_shared<DataCache>()),
          box_(
              cache_, [this] { return finishLoading_; }, [this] { return branding_; },
              AccountBox::EventLogSource{}, NotificationCenter::defaultCenter()) {
        auto user = std::make_shared<UserMessage>();
        user->userId = 1;
        cache_->user.set(user);
    }

    // Sends the group through the store, as the server would. The first message for an id wins: a
    // second call with another parent leaves the chain as it was, so a test cannot rewire a group
    // by calling this again.
    void addGroup(std::int64_t id, std::int64_t parent) {
        auto group = std::make_shared<UserGroupMessage>();
        group->groupID = id;
        group->superID = parent;
        group->groupName = "G" + std::to_string(id);
        runOnTradeQueue([&] { box_.applyUserGroupMessage(group); });
    }

    // Files a rule in the cache and does not touch accounts already published. Tests follow it
    // with an account message, or hand the same rule to the rule store, to see it take effect.
    // Setting a name again for the same owner replaces its value.
    void setRule(OwnerType owner, std::int64_t ownerID, const std::string& name, const std::string& value) {
        cache_->rulesDictionary.modify([&](auto& tables) {
            auto& table = tables[static_cast<std::int32_t>(owner)];
            // The table for an owner type is created on its first rule, so a test may start with
            // whichever owner type it needs.
            if (!table) {
                table = std::make_shared<DataCache::RuleOwnerRules>();
            }
            // Works on a copy of the owner's rules and puts the whole map back, so the owner's
            // other rules stay. Setting FUNCTION_CHART and then FUNCTION_LEVEL2 for account 10
            // leaves both in place.
            auto rules = table->valueForKey(ownerID).value_or(
                std::unordered_map<std::string, std::shared_ptr<const RuleMessage>>{});
            auto rule = std::make_shared<RuleMessage>();
            rule->name = name;
            rule->value = value;
            rules[name] = rule;
            table->setValue(rules, ownerID);
        });
    }

    // Builds the smallest usable account message: id, user 1, group 50 and a name derived from the
    // id, such as ACC-10. Whatever a test does not add stays absent, and the store takes absent
    // fields as "keep the old value". Group 50 need not have been announced with addGroup() for
    // rules filed under it to reach the account.
    static std::shared_ptr<AccountMessage> message(std::int32_t id) {
        auto account = std::make_shared<AccountMessage>();
        account->accountId = id;
        account->userId = 1;
        account->groupId = 50;
        account->name = "ACC-" + std::to_string(id);
        return account;
    }

    // Gives the record published at this moment, or null for an id with none. A pointer taken
    // earlier keeps showing the old values, so comparing two results by pointer tells whether the
    // account was published anew.
    std::shared_ptr<const Account> account(std::int64_t id) const {
        return cache_->accountsDictionary.valueForKey(id).value_or(nullptr);
    }

    // Declared before the store, so the manual queue is in place when the store is built and is
    // destroyed after it.
    test::ScopedManualMainQueue mainQueue_;
    std::shared_ptr<DataCache> cache_;
    // False stands for a transfer still running. A test sets it to true before the messages that
    // should count as live updates.
    bool finishLoading_ = false;
    std::map<std::string, std::string> branding_;
    // Declared last because its callbacks read the flag and the branding above: they are
    // initialised before the store and outlive it.
    AccountBox box_;
};

// Applies a full message and then a sparse one for the same account. Besides the merged values, it
// checks that the lookup by name and the main account hand out the very record in the accounts
// dictionary.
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
    runOnTradeQueue([&] {
        box_.applyAccountMessage(first);
        box_.finishTransfer();
    });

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
    // Absence counts for single values inside an asset account too. This entry carries a new
    // balance of 1200 but no margin, so the merged asset account shows 1200 beside the earlier
    // 800.
    usd.availableMargin.reset();
    second->assetAccounts = std::vector<AssetAccountGroup>{usd};
    runOnTradeQueue([&] { box_.applyAccountMessage(second); });
    const auto updated = account(10);
    EXPECT_EQ(updated->email, "ann@example.com");
    EXPECT_EQ(updated->dailyLossLimit, 700);
    EXPECT_EQ(updated->currentAsset->balance, 1200);
    EXPECT_EQ(updated->currentAsset->availableFunds, 800);
    EXPECT_EQ(published->dailyLossLimit, 500);
    // The main account was chosen in finishTransfer(), which is not called again here. The store
    // has to swap in the new record itself, or readers of the main account would stay on the daily
    // loss limit of 500.
    EXPECT_EQ(cache_->mainUsersAccount(), updated);
}

// Each flag shows one step of the order. News is set by the group alone and gets through. Chart is
// 0 for the group and 1 for the account, so the account wins. Market depth is 1 for the account
// and 0 in the branding, so the branding wins.
TEST_F(AccountBoxTest, RulesOfGroupAccountAndBrandingAreAppliedInAFixedOrder) {
    setRule(OwnerType::OWNER_USER_GROUP, 50, "FUNCTION_NEWS", "1");
    setRule(OwnerType::OWNER_USER_GROUP, 50, "FUNCTION_CHART", "0");
    setRule(OwnerType::OWNER_ACCOUNT, 10, "FUNCTION_CHART", "1");
    setRule(OwnerType::OWNER_ACCOUNT, 10, "FUNCTION_LEVEL2", "1");
    // Both set the instrument-group list; the later name in text order wins.
    setRule(OwnerType::OWNER_ACCOUNT, 10, "VISIBILITY_INSTRUMENT_GROUP", "1|2");
    // TYPE sorts after GROUP, so this value is applied second. It replaces the list rather than
    // adding to it: 1 and 2 go and only 3 remains. The fixed order matters because the rules sit
    // in an unordered map, whose iteration order is not specified.
    setRule(OwnerType::OWNER_ACCOUNT, 10, "VISIBILITY_INSTRUMENT_TYPE", "3");
    setRule(OwnerType::OWNER_ACCOUNT, 10, "VISIBILITY_ROUTE", "7");
    branding_ = {{"FUNCTION_LEVEL2", "0"}};
    runOnTradeQueue([&] { box_.applyAccountMessage(message(10)); });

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

// A right taken away has to disappear, not just stop being granted. Trading goes from 1 to 0, and
// the visible routes change from 7 to 8 without being joined, both in the account's rules and in
// the user rules derived from them.
TEST_F(AccountBoxTest, RevokedRightsApplyAtOnceAfterTheTransfer) {
    setRule(OwnerType::OWNER_ACCOUNT, 10, "FUNCTION_TRADING", "1");
    setRule(OwnerType::OWNER_ACCOUNT, 10, "VISIBILITY_ROUTE", "7");
    runOnTradeQueue([&] { box_.applyAccountMessage(message(10)); });
    ASSERT_TRUE(account(10)->rules.allowTrading);

    finishLoading_ = true;
    setRule(OwnerType::OWNER_ACCOUNT, 10, "FUNCTION_TRADING", "0");
    setRule(OwnerType::OWNER_ACCOUNT, 10, "VISIBILITY_ROUTE", "8");
    runOnTradeQueue([&] { box_.applyAccountMessage(message(10)); });
    EXPECT_FALSE(account(10)->rules.allowTrading);
    EXPECT_FALSE(cache_->userRules.get()->isRouteVisible(7));
    EXPECT_TRUE(cache_->userRules.get()->isRouteVisible(8));
}

// Covers when each notice is posted. The trading notice and the account update come with every
// message here, even when nothing changed; the withdrawal notice needs both a finished transfer
// and a changed value. The recorder compares whole lists, so the order of the notices is checked
// as well.
TEST_F(AccountBoxTest, ChangeNoticesArriveOnTheMainQueue) {
    test::NotificationRecorder recorder({StoreNotification::functionTradingDidChanged(),
                                         StoreNotification::allowWithdrawalChanged(),
                                         StoreNotification::accountUpdate()});
    setRule(OwnerType::OWNER_ACCOUNT, 10, "FUNCTION_TRADING", "1");
    setRule(OwnerType::OWNER_ACCOUNT, 10, "FUNCTION_RESERVER_WITHDRAWAL", "1");
    runOnTradeQueue([&] { box_.applyAccountMessage(message(10)); });
    EXPECT_TRUE(recorder.received.empty()); // nothing on the applying thread
    mainQueue_->drain();
    // During the transfer a changed withdrawal right is not announced.
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{StoreNotification::functionTradingDidChanged(),
                                                          StoreNotification::accountUpdate()}));

    finishLoading_ = true;
    recorder.received.clear();
    runOnTradeQueue([&] {
        box_.applyAccountMessage(message(10));
    }); // same values: trading is announced again, withdrawal not
    mainQueue_->drain();
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{StoreNotification::functionTradingDidChanged(),
                                                          StoreNotification::accountUpdate()}));

    recorder.received.clear();
    // The withdrawal right now moves from 1 to 0 after the transfer, which is the one combination
    // that announces it. Its notice comes between the trading notice and the account update.
    setRule(OwnerType::OWNER_ACCOUNT, 10, "FUNCTION_RESERVER_WITHDRAWAL", "0");
    runOnTradeQueue([&] { box_.applyAccountMessage(message(10)); });
    mainQueue_->drain();
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{StoreNotification::functionTradingDidChanged(),
                                                          StoreNotification::allowWithdrawalChanged(),
                                                          StoreNotification::accountUpdate()}));
}

// The main account is the logged-on user's account of the lowest id, chosen
// when the transfer ends; the default account is the lowest-id one that does
// not invest in a portfolio when the main one does.
TEST_F(AccountBoxTest, TheTransferEndChoosesTheMainAndTheDefaultAccount) {
    // A defaultAccount of -1 means that no default account is expected, as when every account
    // invests.
    struct Case {
        const char* name;
        std::set<std::int64_t> investors;
        std::int64_t main;
        std::int64_t defaultAccount;
    };
    // Accounts 3 and 7 belong to user 1 and account 1 to user 2, so the main account is 3 in each
    // row although 1 is lower. The default need not be the user's own: when 3 invests, the search
    // over all accounts gives 1. When only 7 invests, the main account is no investor and stays
    // the default.
    for (const Case& c : {Case{"no investors", {}, 3, 3}, Case{"main invests", {3}, 3, 1},
                          Case{"other invests", {7}, 3, 3}, Case{"all invest", {1, 3, 7}, 3, -1}}) {
        SCOPED_TRACE(c.name);
        // Each row gets a new cache, so accounts and choices of the row before cannot leak in. The
        // fixture's store still works on the cache it was built with, which is why the row also
        // builds a store of its own. Assigning cache_ makes account() read the new one.
        cache_ = std::make_shared<DataCache>();
        auto user = std::make_shared<UserMessage>();
        user->userId = 1;
        cache_->user.set(user);
        cache_->portfolioInvestors.set(c.investors);
        AccountBox box(
            cache_, [] { return false; }, [] { return std::map<std::string, std::string>{}; });
        auto other = message(1);
        other->userId = 2;
        runOnTradeQueue([&] {
            // Account 7 arrives before 3, so picking the first account received would give the
            // wrong main account.
            box.applyAccountMessage(message(7));
            box.applyAccountMessage(message(3));
            box.applyAccountMessage(other);
            EXPECT_FALSE(cache_->mainUsersAccount()); // chosen only at the end
            box.finishTransfer();
        });
        ASSERT_TRUE(cache_->mainUsersAccount());
        EXPECT_EQ(cache_->mainUsersAccount()->accountID, c.main);
        const auto chosen = cache_->defaultNoInvestorAccount.get();
        EXPECT_EQ(chosen ? chosen->accountID : -1, c.defaultAccount);
        // Later messages refresh the chosen records but choose nothing.
        runOnTradeQueue([&] { box.applyAccountMessage(message(3)); });
        EXPECT_EQ(cache_->mainUsersAccount(), account(3));
    }
}

// Covers the two nested maps of an account: balances by name, each with a reference back to its
// account, and statistics by type, each with its operations by operation type. Here the amount of
// 100 is found under statistic 0, operation 2.
TEST_F(AccountBoxTest, BalancesReferToThePublishedAccountAndStatisticsAreKeyedByType) {
    auto account = message(10);
    AssetBalanceGroup balance;
    balance.name = "AAPL";
    balance.totalQty = 100;
    // The sign matters: a total of 100 with -30 traded today leaves 70 available.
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
    runOnTradeQueue([&] { box_.applyAccountMessage(account); });

    const auto published = this->account(10);
    const auto stored = published->assetBalances.at("AAPL");
    // The back reference is weak, so an account and its balances do not keep each other alive. It
    // also means that a balance carried over to a new record must be pointed at that record.
    EXPECT_EQ(stored->account.lock(), published);
    EXPECT_EQ(stored->availableQty(), 70);
    EXPECT_EQ(published->accountStatistics.at(0).accountOperations.at(2).amount, 100);

    // A later message without balances keeps them, pointing at the new record.
    runOnTradeQueue([&] { box_.applyAccountMessage(message(10)); });
    const auto republished = this->account(10);
    ASSERT_NE(republished, published);
    // The old record is still held by the test, so a balance left pointing at it would lock
    // successfully and give the wrong account. Comparing with the new record catches that;
    // checking for null would not.
    EXPECT_EQ(republished->assetBalances.at("AAPL")->account.lock(), republished);
    EXPECT_EQ(republished->assetBalances.at("AAPL")->availableQty(), 70);
}

// Another store can republish an account too. A single rule change there must renew the same
// places as an account message does: the dictionary, the lookup by name, the main account and the
// back references of the balances.
TEST_F(AccountBoxTest, AccountRulesAfterTheTransferReachTheMainAccountAndKeepBalances) {
    auto account = message(10);
    AssetBalanceGroup balance;
    balance.name = "AAPL";
    account->assetBalances = std::vector<AssetBalanceGroup>{balance};
    runOnTradeQueue([&] {
        box_.applyAccountMessage(account);
        box_.finishTransfer();
    });
    // Builds the rule store over the same cache as the account store, so both publish into the
    // same dictionaries.
    const auto stores =
        makeBasicSessionStores(cache_, StoreContext::standalone(cache_, test::storeTradeQueue(),
                                                                NotificationCenter::defaultCenter()));
    ASSERT_TRUE(stores.accountRuleBox);

    RuleMessage rule;
    rule.ownerType = OwnerType::OWNER_ACCOUNT;
    rule.ownerId = 10;
    rule.name = "FUNCTION_TRADING";
    rule.value = "0";
    // The rule is not filed in the cache in this test, so the changed right comes from this call
    // alone. The call is made directly, without runOnTradeQueue().
    stores.accountRuleBox->applyAccountRule(rule);

    const auto published = this->account(10);
    EXPECT_FALSE(published->rules.allowTrading);
    EXPECT_EQ(cache_->mainUsersAccount(), published);
    EXPECT_EQ(cache_->accountsByNameDictionary.get().at("ACC-10"), published);
    EXPECT_EQ(published->assetBalances.at("AAPL")->account.lock(), published);
}

// Asset types are kept in two dictionaries, by id and by name, and both must show the newest
// message. The precision is the number of decimals in the smallest change: 0.001 gives 3 and,
// after the second message, 0.01 gives 2.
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
    // An emptied text must arrive as empty. Account messages are merged, but asset type messages
    // are not, so the old overview may not shine through.
    usd->overview.clear();
    runOnTradeQueue([&] { box_.applyAssetTypeMessage(usd); });
    EXPECT_EQ(cache_->assetTypeDictionary.valueForKey(2)->precision, 2);
    EXPECT_EQ(cache_->assetTypeByNameDictionary.valueForKey("USD").value_or(nullptr)->overview, "");

    EXPECT_TRUE(recorder.received.empty());
    mainQueue_->drain();
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{StoreNotification::assetTypeChanged(),
                                                          StoreNotification::assetTypeChanged()}));
}

TEST_F(AccountBoxTest, TradeSymbolsOfAnAssetTypeKeepTheFirstIdsAndPostNothing) {
    auto aapl = std::make_shared<AssetTypeMessage>();
    aapl->assetId = 5;
    aapl->name = "AAPL";
    aapl->type = KXAssetType::shares;
    runOnTradeQueue([&] { box_.applyAssetTypeMessage(aapl); });
    auto account = message(10);
    AssetBalanceGroup balance;
    balance.name = "AAPL";
    balance.totalQty = 10;
    account->assetBalances = std::vector<AssetBalanceGroup>{balance};
    runOnTradeQueue([&] { box_.applyAccountMessage(account); });
    // Delivers the notice of the new asset type before the recorder exists. Left in the queue, it
    // would be recorded at the later drain and look as if setting the trade symbols had posted it.
    mainQueue_->drain();
    // Keeps the balance and looks up its asset type once before the symbols are set. That gives
    // the balance a record to remember, which the last check of this test relies on.
    const auto held = this->account(10)->assetBalances.at("AAPL");
    ASSERT_TRUE(held->assetType(*cache_));
    EXPECT_FALSE(held->assetType(*cache_)->tradeSymbolsID);

    test::NotificationRecorder recorder({StoreNotification::assetTypeChanged()});
    // Returns true when the ids were stored. An empty list for a name that already has ids and a
    // name without an asset type both give false, and the first ids remain under the asset's id as
    // well as its name.
    EXPECT_TRUE(box_.setAssetTradeSymbols("AAPL", {SymbolID(1, 7), SymbolID(2, 7)}));
    EXPECT_FALSE(box_.setAssetTradeSymbols("AAPL", {}));
    EXPECT_FALSE(box_.setAssetTradeSymbols("MSFT", {SymbolID(1, 8)}));
    mainQueue_->drain();
    EXPECT_TRUE(recorder.received.empty());
    const std::vector<SymbolID> first{SymbolID(1, 7), SymbolID(2, 7)};
    EXPECT_EQ(cache_->assetTypeNamed("AAPL")->tradeSymbolsID, first);
    EXPECT_EQ(cache_->assetTypeDictionary.valueForKey(5)->tradeSymbolsID, first);
    // The balance finds the new record, not the one it had kept.
    EXPECT_EQ(held->assetType(*cache_)->tradeSymbolsID, first);
}

// Rules come from the user-group chain (its top first), the user, the account
// and the branding, each level overriding the ones before by rule name.
TEST_F(AccountBoxTest, RulesOfTheGroupChainUserAccountAndBrandingOverrideInTurn) {
    // Links 50 to 40, 40 to 30 and 30 to -10. Group 40 gets no rules, so the chain has to carry on
    // past a level that has none.
    addGroup(50, 40);
    addGroup(40, 30);
    // No message is sent for group -10 itself, yet rules filed under it are expected to apply, so
    // the walk must use a parent's id even when that group is unknown.
    addGroup(30, -10);
    struct Level {
        OwnerType owner;
        std::int64_t ownerID;
        std::int32_t route;
    };
    // Each row adds one level below the ones before; its value wins.
    const std::vector<Level> levels = {{OwnerType::OWNER_USER_GROUP, -10, 1},
                                       {OwnerType::OWNER_USER_GROUP, 30, 2},
                                       {OwnerType::OWNER_USER_GROUP, 50, 3},
                                       {OwnerType::OWNER_USER, 1, 4},
                                       {OwnerType::OWNER_ACCOUNT, 10, 5}};
    // Rules of earlier rows stay in the cache. In the last row routes 1 to 5 are all on file and
    // the account's 5 must win; a level applied in the wrong place would show one of the lower
    // numbers.
    for (const auto& level : levels) {
        SCOPED_TRACE(level.route);
        setRule(level.owner, level.ownerID, "VISIBILITY_ROUTE", std::to_string(level.route));
        // A rule only the top group names still reaches the account.
        setRule(OwnerType::OWNER_USER_GROUP, 30, "FUNCTION_NEWS", "1");
        runOnTradeQueue([&] { box_.applyAccountMessage(message(10)); });
        EXPECT_EQ(account(10)->rules.visibilityRoutes, (std::set<std::int32_t>{level.route}));
        EXPECT_TRUE(account(10)->rules.allowNews);
    }
    // The branding comes after all five levels, so its 6 replaces the account's 5.
    branding_ = {{"VISIBILITY_ROUTE", "6"}};
    runOnTradeQueue([&] { box_.applyAccountMessage(message(10)); });
    EXPECT_EQ(account(10)->rules.visibilityRoutes, (std::set<std::int32_t>{6}));
}

// Server data whose group chain loops must not hang the trade queue.
TEST_F(AccountBoxTest, ALoopedGroupChainEnds) {
    // The account is in group 50, whose parent 40 names 50 as its own parent. The news rule sits
    // on 40 and the chart rule on 50, so finding both rights shows that the walk reaches each
    // group before it stops.
    addGroup(50, 40);
    addGroup(40, 50);
    setRule(OwnerType::OWNER_USER_GROUP, 40, "FUNCTION_NEWS", "1");
    setRule(OwnerType::OWNER_USER_GROUP, 50, "FUNCTION_CHART", "1");
    runOnTradeQueue([&] { box_.applyAccountMessage(message(10)); });
    EXPECT_TRUE(account(10)->rules.allowNews);
    EXPECT_TRUE(account(10)->rules.allowChart);
    // A second message for a known group changes nothing.
    addGroup(50, 30);
    EXPECT_EQ(cache_->userGroupDictionary.valueForKey(50).value_or(nullptr)->superGroupID, 40);
}

// A rule the server sends after the transfer changes the published account at
// once and is still there after the account's next message.
TEST_F(AccountBoxTest, ARuleAfterTheTransferSurvivesTheNextAccountMessage) {
    runOnTradeQueue([&] {
        box_.applyAccountMessage(message(10));
        box_.finishTransfer();
    });
    finishLoading_ = true;
    const auto stores =
        makeBasicSessionStores(cache_, StoreContext::standalone(cache_, test::storeTradeQueue(),
                                                                NotificationCenter::defaultCenter()));
    // The rule goes to two places for two reasons. The cache entry is what the next account
    // message rebuilds the rules from; the call to the rule store changes the account already
    // published.
    setRule(OwnerType::OWNER_ACCOUNT, 10, "FUNCTION_CHART", "1");
    RuleMessage rule;
    rule.ownerId = 10;
    rule.name = "FUNCTION_CHART";
    rule.value = "1";
    stores.accountRuleBox->applyAccountRule(rule);
    EXPECT_TRUE(account(10)->rules.allowChart);
    runOnTradeQueue([&] { box_.applyAccountMessage(message(10)); });
    EXPECT_TRUE(account(10)->rules.allowChart);
}

// Three messages go to one account: a full one, a sparse one with a few changes, and one with a
// new risk plan. The first announces its risk plan but not its balances. Repeating plan 4 in the
// second is silent, and plan 5 in the third is announced again.
TEST_F(AccountBoxTest, MergeKeepsWhatTheMessageLacksAndAnnouncesWhatChanged) {
    test::NotificationRecorder recorder({StoreNotification::assetBalancesChanged(),
                                         StoreNotification::customAccountDataAvailable(),
                                         StoreNotification::riskPlanUpdate()});
    auto first = message(10);
    first->email = "ann@example.com";
    first->riskPlanID = 4;
    first->tradingStatus = AccountTradingStatus::suspensed;
    first->stopTradingReason = StopTradingReason::maxDailyProfit;
    first->extendedFields = {{AccountExternalFieldType::caURL, "x"}};
    AssetBalanceGroup balance;
    balance.name = "AAPL";
    balance.tradingMode = AssetTradingMode::general;
    balance.calculationMethod = CalculationMethod::last;
    first->assetBalances = std::vector<AssetBalanceGroup>{balance};
    StatisticGroup statistic;
    statistic.type = 1;
    statistic.accountOperations.push_back(AccountOperationStatisticGroup{std::int16_t{2}, 100.0});
    first->statistics = std::vector<StatisticGroup>{statistic};
    AssetAccountGroup usd;
    usd.assetId = 2;
    usd.balance = 10;
    AssetAccountGroup eur;
    eur.assetId = 3;
    first->assetAccounts = std::vector<AssetAccountGroup>{usd, eur};
    runOnTradeQueue([&] { box_.applyAccountMessage(first); });
    EXPECT_EQ(account(10)->stopTradingReason, StopTradingReason::maxDailyProfit);
    mainQueue_->drain();
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{StoreNotification::riskPlanUpdate()}));
    recorder.received.clear();

    // Only the id, the status, the same risk plan, an empty share list and a
    // changed balance and asset account.
    auto second = message(10);
    second->tradingStatus = AccountTradingStatus::active; // clears the stop reason
    // The reason is sent along with an active status on purpose. The status decides: the merged
    // account has no stop reason, although this message names one and the old record had it.
    second->stopTradingReason = StopTradingReason::maxDailyProfit;
    second->riskPlanID = 4;
    second->assetSharesNames = std::vector<std::string>{};
    // The trading mode and the calculation method of a known balance are not overwritten: it keeps
    // general and last from the first message. The quantity is taken, and the total of 25 shows up
    // as the quantity at the start of the day.
    balance.tradingMode = AssetTradingMode::delivery;
    balance.calculationMethod = CalculationMethod::prevClose;
    balance.totalQty = 25;
    second->assetBalances = std::vector<AssetBalanceGroup>{balance};
    // A statistic without a type is filed under 0, so it cannot disturb the one of type 1 from the
    // first message, which must keep its operations.
    StatisticGroup untyped;
    untyped.beginProjectedBalance = 7;
    second->statistics = std::vector<StatisticGroup>{untyped};
    // The balance is absent and the daily result is new, so asset 2 ends with the old 10 and the
    // new 3. Asset 3 is not in this list at all and must stay in the account.
    usd.balance.reset();
    usd.dailyPnL = 3;
    second->assetAccounts = std::vector<AssetAccountGroup>{usd};
    runOnTradeQueue([&] { box_.applyAccountMessage(second); });

    const auto merged = account(10);
    EXPECT_EQ(merged->email, "ann@example.com");
    EXPECT_EQ(merged->extendedFields.size(), 1u);
    EXPECT_EQ(merged->stopTradingReason, StopTradingReason::none);
    const auto& aapl = *merged->assetBalances.at("AAPL");
    EXPECT_EQ(aapl.tradingMode, AssetTradingMode::general);
    EXPECT_EQ(aapl.calculationMethod, CalculationMethod::last);
    EXPECT_EQ(aapl.startDayQty, 25);
    EXPECT_EQ(aapl.account.lock(), merged);
    EXPECT_EQ(merged->accountStatistics.at(1).accountOperations.at(2).amount, 100); // kept
    EXPECT_EQ(merged->accountStatistics.at(0).beginProjectedBalance, 7); // a statistic without type
    ASSERT_EQ(merged->assetAccounts.size(), 2u);                         // EUR kept
    EXPECT_EQ(merged->assetAccounts.at(2)->balance, 10);
    EXPECT_EQ(merged->assetAccounts.at(2)->dailyPnL, 3);
    mainQueue_->drain();
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{StoreNotification::assetBalancesChanged()}));

    recorder.received.clear();
    auto third = message(10);
    third->riskPlanID = 5;
    runOnTradeQueue([&] { box_.applyAccountMessage(third); });
    mainQueue_->drain();
    ASSERT_EQ(recorder.names(), (std::vector<std::string>{StoreNotification::riskPlanUpdate()}));
    // The notice carries the record that is now published, so a listener can use it without
    // looking the account up.
    EXPECT_EQ(std::any_cast<std::shared_ptr<const Account>>(recorder.received[0].object), account(10));
}

// Custom account items are kept only under a translated name.
TEST_F(AccountBoxTest, CustomItemsAreStoredOnlyWithATranslation) {
    const auto root = test::makeTempDir("quantelo-custom-items");
    std::filesystem::create_directories(root / "en.lproj");
    // The stream is a temporary and closes at the end of this statement, so the table is complete
    // on disk before it becomes the resource root. Two key prefixes are used: risk is translated
    // under the first, cash under the second, both under each of them, and unknown under neither.
    std::ofstream(root / "en.lproj/Localizable.strings")
        << "\"panel.accountDetails.BrennRisk.risk\" = \"Risk\";\n"
        << "\"panel.accountDetails.assetBalances.cash\" = \"Cash\";\n"
        << "\"panel.accountDetails.BrennRisk.both\" = \"Risk both\";\n"
        << "\"panel.accountDetails.assetBalances.both\" = \"Balance both\";\n";
    const auto previous = LanguageSwitch::resourceRoot();
    LanguageSwitch::setResourceRoot(root);
    AppLocale::setLanguage(AppLocale::English);
    test::NotificationRecorder recorder({StoreNotification::customAccountDataAvailable()});

    auto first = message(10);
    AssetAccountGroup usd;
    usd.assetId = 2;
    // Every item comes with the name "raw", which the translation must replace while the value
    // stays. Of the four, unknown is dropped for want of a translation, and both takes its name
    // from the assetBalances prefix.
    for (const char* key : {"risk", "cash", "both", "unknown"}) {
        usd.customAccInfoDictionary[key] = CustomAccountItem{"raw", std::string("v-") + key, key};
    }
    first->assetAccounts = std::vector<AssetAccountGroup>{usd};
    runOnTradeQueue([&] { box_.applyAccountMessage(first); });
    // The same items again: nothing new to announce.
    runOnTradeQueue([&] { box_.applyAccountMessage(first); });

    // The resource root and language are process-wide, so they are put back before the checks. A
    // failing ASSERT leaves the function at once and would otherwise carry the temporary texts
    // into later tests.
    LanguageSwitch::setResourceRoot(previous);
    AppLocale::setLanguage(AppLocale::English);
    std::filesystem::remove_all(root);

    const auto& items = account(10)->assetAccounts.at(2)->customAccInfoDictionary;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items.at("risk").name, "Risk");
    EXPECT_EQ(items.at("cash").name, "Cash");
    EXPECT_EQ(items.at("both").name, "Balance both");
    EXPECT_EQ(items.at("both").value, "v-both");
    mainQueue_->drain();
    EXPECT_EQ(recorder.names().size(), 1u);
}

// The current asset of a transfer account: the first asset account, or when
// its balance is 0 the last one whose balance is not 0.
TEST_F(AccountBoxTest, TheTransferChoosesTheCurrentAsset) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::vector<double> balances; // of asset ids 1, 2, 3...
        std::int64_t current;
    };
    // In the first row asset 1 has 5 and is taken, whatever follows. In the second the first
    // balance is 0, so the last one that is not 0 wins: 6, asset 3. With zeros only, the first
    // asset stays. NaN is unequal to 0 and therefore counts as a balance, which gives asset 2.
    for (const Case& c :
         {Case{{5, 0, 7}, 1}, Case{{0, 4, 6, 0}, 3}, Case{{0, 0}, 1}, Case{{0, kNaN, 0}, 2}}) {
        auto account = message(10);
        std::vector<AssetAccountGroup> assets;
        for (std::size_t i = 0; i < c.balances.size(); ++i) {
            AssetAccountGroup asset;
            asset.assetId = static_cast<std::int64_t>(i) + 1;
            asset.balance = c.balances[i];
            assets.push_back(asset);
        }
        account->assetAccounts = assets;
        // Forgets the account of the row before. Otherwise the message would be merged into a
        // known account, whose current asset and asset accounts come from the earlier row.
        cache_->accountsDictionary.removeValue(10);
        runOnTradeQueue([&] { box_.applyAccountMessage(account); });
        EXPECT_EQ(this->account(10)->currentAsset->assetID, c.current) << c.current;
    }
}

// A trading stop reported after the transfer reaches the event log once.
TEST_F(AccountBoxTest, ATradingStopAfterTheTransferIsLogged) {
    const auto journal = std::make_shared<test::StoreJournal>();
    const auto log = std::make_shared<test::RecordingEventLog>(journal);
    // Uses a store of its own because the fixture's has no event log. It shares the fixture's
    // cache and transfer flag.
    AccountBox box(
        cache_, [this] { return finishLoading_; }, [] { return std::map<std::string, std::string>{}; },
        [log] { return log; }, NotificationCenter::defaultCenter());
    auto stopped = message(10);
    stopped->stopTradingReason = StopTradingReason::maxDailyProfit;
    runOnTradeQueue([&] { box.applyAccountMessage(stopped); }); // during the transfer: not logged
    // Removes the account that already has the stop reason. The next plain message then publishes
    // it without one, so the message after that is a real change.
    cache_->accountsDictionary.removeValue(10);
    finishLoading_ = true;
    // The first message sets the starting point, the second changes the reason and is logged, and
    // the third repeats it. Together with the silent message during the transfer, four messages
    // must leave a single line in the journal.
    runOnTradeQueue([&] {
        box.applyAccountMessage(message(10));
        box.applyAccountMessage(stopped);
        box.applyAccountMessage(stopped); // unchanged
    });
    EXPECT_EQ(journal->lines(), (std::vector<std::string>{"tradingDisabledEvent 10"}));
}

TEST_F(AccountBoxTest, PammStatusModes) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // Every investor is given a share count of 9, so the 0 expected at the end can only mean that
    // the store does not copy it.
    const auto investor = [](std::int64_t id, const std::string& name, double join, double exit) {
        PammInvestorGroup group;
        group.investorID = id;
        group.investorName = name;
        group.email = name.empty() ? "" : name + "@example.com";
        group.joinAmount = join;
        group.joinDate = 100;
        group.exitAmount = exit;
        group.shareCount = 9;
        return group;
    };
    // Sends one status for fund 70 and returns what is stored afterwards, or null when the fund
    // has no status any more.
    const auto apply = [&](PammStatusMode mode, std::vector<PammInvestorGroup> investors) {
        auto status = std::make_shared<PammAccountStatusMessage>();
        status->accountID = 70;
        status->mode = mode;
        status->currency = "USD";
        status->investors = std::move(investors);
        runOnTradeQueue([&] { box_.applyPammStatusMessage(status); });
        return cache_->pammStatusDictionary.valueForKey(70).value_or(nullptr);
    };
    struct Step {
        const char* name;
        PammStatusMode mode;
        std::vector<PammInvestorGroup> investors;
        // Investor id to (name, join amount, exit amount); empty: no status.
        std::map<std::int64_t, std::tuple<std::string, double, double>> expected;
    };
    // The steps run in order on one fund and each builds on the one before. An incremental update
    // changes investor 2 from 50 to 60 and keeps investor 1. A price update takes the exit amount
    // of 120 for investor 1 but not the join amount of 999; investor 3, first seen there, has an
    // unknown join amount, stored as NaN.
    const std::vector<Step> steps = {
        {"initial",
         PammStatusMode::initial,
         {investor(1, "ann", 100, 0), investor(2, "bob", 50, 0)},
         {{1, {"ann", 100, 0}}, {2, {"bob", 50, 0}}}},
        {"incremental, empty name keeps it",
         PammStatusMode::incremental,
         {investor(2, "", 60, 0)},
         {{1, {"ann", 100, 0}}, {2, {"bob", 60, 0}}}},
        {"price: exit data only",
         PammStatusMode::price,
         {investor(1, "ann", 999, 120), investor(3, "cy", 5, 1)},
         {{1, {"ann", 100, 120}}, {2, {"bob", 60, 0}}, {3, {"cy", kNaN, 1}}}},
        {"initial forgets the others",
         PammStatusMode::initial,
         {investor(2, "bob", 70, 0)},
         {{2, {"bob", 70, 0}}}},
        {"removal", PammStatusMode::removal, {}, {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const auto status = apply(step.mode, step.investors);
        if (step.expected.empty()) {
            EXPECT_FALSE(status);
            continue;
        }
        ASSERT_TRUE(status);
        ASSERT_EQ(status->investors.size(), step.expected.size());
        for (const auto& [id, values] : step.expected) {
            const auto& stored = status->investors.at(id);
            EXPECT_EQ(stored.investorName, std::get<0>(values));
            const double join = std::get<1>(values);
            // NaN is not equal to itself, so an unknown join amount needs its own test on both
            // sides; a plain comparison would fail for investor 3.
            EXPECT_TRUE(stored.joinAmount == join || (std::isnan(join) && std::isnan(stored.joinAmount)));
            EXPECT_EQ(stored.exitAmount, std::get<2>(values));
            EXPECT_EQ(stored.shareCount, 0); // never taken from the message
        }
    }
}

// Fund statuses name a currency and asset accounts an asset id, so the asset types have to be
// filed first to link USD with asset 2. The capital is then summed over the funds: 100 from fund
// 70 and 50 from fund 71 give 150, while the EUR account gets 0.
TEST_F(AccountBoxTest, FundStartCapitalSumsTheJoinAmountsOfTheInvestorInTheAssetsCurrency) {
    for (const auto& [id, name] : {std::pair{2, "USD"}, {3, "EUR"}}) {
        auto asset = std::make_shared<AssetTypeMessage>();
        asset->assetId = id;
        asset->name = name;
        runOnTradeQueue([&] { box_.applyAssetTypeMessage(asset); });
    }
    auto investor = message(5);
    AssetAccountGroup usd;
    usd.assetId = 2;
    AssetAccountGroup eur;
    eur.assetId = 3;
    investor->assetAccounts = std::vector<AssetAccountGroup>{usd, eur};
    for (const auto& [fund, amount] : {std::pair{70, 100.0}, {71, 50.0}}) {
        auto status = std::make_shared<PammAccountStatusMessage>();
        status->accountID = fund;
        status->currency = "USD";
        PammInvestorGroup group;
        // Investors are matched by account id: this 5 is the id of the account built above, whose
        // user is 1.
        group.investorID = 5;
        group.joinAmount = amount;
        status->investors = {group};
        runOnTradeQueue([&] { box_.applyPammStatusMessage(status); });
    }
    runOnTradeQueue([&] {
        box_.applyAccountMessage(investor);
        box_.finishTransfer();
    });
    EXPECT_EQ(account(5)->assetAccounts.at(2)->startFundCapital, 150);
    EXPECT_EQ(account(5)->assetAccounts.at(3)->startFundCapital, 0);
    // Compared by pointer: the current asset has to be the same object as the entry in the map, or
    // it could lack the start capital.
    EXPECT_EQ(account(5)->currentAsset, account(5)->assetAccounts.at(2));
}

TEST_F(AccountBoxTest, AMamUpdateKeepsTheSubAccountsItDoesNotName) {
    const auto apply = [&](std::vector<MamSubAccountGroup> subs) {
        auto group = std::make_shared<MamGroupMessage>();
        group->mamGroupID = 9;
        group->counterAccountID = 10;
        group->mamSubgroups = std::move(subs);
        runOnTradeQueue([&] { box_.applyMamGroupMessage(group); });
    };
    apply({MamSubAccountGroup{0, 11, 1.0, 2.0}, MamSubAccountGroup{0, 12, 1.0, 2.0}});
    // Names account 12 alone. Its fee changes from 1.0 to 3.0, and account 11 must keep both its
    // place and its 1.0.
    apply({MamSubAccountGroup{1, 12, 3.0, 4.0}});
    const auto group = cache_->mamGroupDictionary.valueForKey(9).value_or(nullptr);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->mammSubAccounts.size(), 2u);
    EXPECT_EQ(group->mammSubAccounts.at(11).managmentFee, 1.0);
    EXPECT_EQ(group->mammSubAccounts.at(12).managmentFee, 3.0);
}

TEST_F(AccountBoxTest, InterestPlansKeepAssetsAMessageDoesNotListAndGiveTheAccountsRate) {
    auto plan = std::make_shared<InterestsOnBalancePlanMessage>();
    plan->interestsOnBalanceId = 8;
    plan->name = "Standard";
    plan->listInterestsOnBalancePlan = {{1, 0.01}, {2, 0.02}, {3, 0.03}};
    runOnTradeQueue([&] { box_.applyInterestPlanMessage(plan); });
    // Lists asset 2 alone. Its rate becomes 0.025, while assets 1 and 3 stay, so the plan still
    // has three entries.
    plan->listInterestsOnBalancePlan = {{2, 0.025}};
    runOnTradeQueue([&] { box_.applyInterestPlanMessage(plan); });
    const auto stored = cache_->interestsOnBalancePlans.valueForKey(8).value_or(nullptr);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->interestMap.size(), 3u);
    EXPECT_EQ(stored->interestMap.at(1).interest, 0.01);
    EXPECT_EQ(stored->interestMap.at(2).interest, 0.025);

    // A bare account with a plan id is enough, since the plan is looked up in the cache passed in.
    // The plan holds a fraction and the query returns percent: 0.025 becomes 2.5. An asset outside
    // the plan gives 0, and an unknown plan id gives no plan.
    Account account;
    account.interestPlaId = 8;
    AssetAccount asset;
    asset.assetID = 2;
    EXPECT_DOUBLE_EQ(account.interestRateForAsset(*cache_, asset), 2.5);
    asset.assetID = 4;
    EXPECT_EQ(account.interestRateForAsset(*cache_, asset), 0.0);
    account.interestPlaId = 9;
    EXPECT_FALSE(account.interestPlan(*cache_));
}

TEST_F(AccountBoxTest, AccountOperationsAndCloseAccountAnswersAreAnnounced) {
    test::NotificationRecorder recorder({StoreNotification::accountOperationUpdate()});
    // The numbers map to Trading, Unblocking and Unknown in this order, so a type the store does
    // not name is still announced rather than dropped.
    for (const std::int16_t type : {17, 8, 4}) {
        auto operation = std::make_shared<AccountOperationMessage>();
        operation->operationType = type;
        operation->accountID = 10;
        runOnTradeQueue([&] { box_.applyAccountOperationMessage(operation); });
    }
    // Answers are stored under the user's id, not the request's, so the second answer takes the
    // place of the first. Its status of 7 is read as new_.
    for (const auto& [request, status] : {std::pair{1, 1}, {2, 7}}) {
        auto answer = std::make_shared<CloseAccountResponseMessage>();
        answer->userID = 1;
        answer->closeAccountRequestID = request;
        answer->status = status;
        runOnTradeQueue([&] { box_.applyCloseAccountResponse(answer); });
    }
    const auto stored = cache_->responceCloseAccountsDictionary.valueForKey(1).value_or(nullptr);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->closeAccountRequestID, 2); // the second replaced the first
    EXPECT_EQ(stored->status, CloseAccountStatus::new_);

    mainQueue_->drain();
    // Three operations and two answers share one notification name, so the objects differ in type.
    // The first three entries must be read as operations and index 4 as the last answer;
    // std::any_cast throws on a mismatch.
    ASSERT_EQ(recorder.received.size(), 5u);
    std::vector<EAccountOperationType> types;
    for (std::size_t i = 0; i < 3; ++i) {
        types.push_back(std::any_cast<std::shared_ptr<const AccountOperation>>(recorder.received[i].object)
                            ->operationType);
    }
    EXPECT_EQ(types, (std::vector<EAccountOperationType>{EAccountOperationType::Trading,
                                                         EAccountOperationType::Unblocking,
                                                         EAccountOperationType::Unknown}));
    EXPECT_EQ(std::any_cast<std::shared_ptr<const CloseAccountResponse>>(recorder.received[4].object),
              stored);
}

// With no accounts there is nothing to differ. Accounts 10 and 11 first share spread plan 1 and
// commission plan 2; a commission plan of 3 for account 11 alone then makes them differ. The
// visible groups are the union over the accounts: {1, 2} and {2, 3} give {1, 2, 3}.
TEST_F(AccountBoxTest, QueriesOverThePublishedAccounts) {
    EXPECT_FALSE(box_.accountsDifferInFeePlans());
    auto first = message(10);
    first->spreadPlanId = 1;
    first->commissionPlanId = 2;
    auto second = message(11);
    second->spreadPlanId = 1;
    second->commissionPlanId = 2;
    setRule(OwnerType::OWNER_ACCOUNT, 10, "VISIBILITY_INSTRUMENT_GROUP", "1|2");
    setRule(OwnerType::OWNER_ACCOUNT, 11, "VISIBILITY_INSTRUMENT_GROUP", "2|3");
    runOnTradeQueue([&] {
        box_.applyAccountMessage(first);
        box_.applyAccountMessage(second);
    });
    EXPECT_FALSE(box_.accountsDifferInFeePlans());
    EXPECT_EQ(box_.visibleInstrumentGroups(), (std::set<std::int64_t>{1, 2, 3}));
    second->commissionPlanId = 3;
    runOnTradeQueue([&] { box_.applyAccountMessage(second); });
    EXPECT_TRUE(box_.accountsDifferInFeePlans());

    auto asset = std::make_shared<AssetTypeMessage>();
    asset->assetId = -3;
    asset->name = "NEG";
    runOnTradeQueue([&] { box_.applyAssetTypeMessage(asset); });
    Instrument instrument;
    // A negative id is answered only together with an instrument: -3 is on file, yet gives null
    // without one. With an instrument it is found, while -1, under which nothing was filed, still
    // gives null.
    EXPECT_FALSE(box_.assetTypeForID(-3, nullptr));
    EXPECT_FALSE(box_.assetTypeForID(-1, &instrument));
    ASSERT_TRUE(box_.assetTypeForID(-3, &instrument));
    EXPECT_EQ(box_.assetTypeForID(-3, &instrument)->name, "NEG");
}

} // namespace
} // namespace quantelo
