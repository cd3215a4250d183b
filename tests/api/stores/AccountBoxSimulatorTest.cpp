// The account store end to end against the simulated platform: the transfer's
// accounts with the rules of their user-group chain, the main account, fund
// and managed-group data; then an account status after a fill, a deposit and
// the answer to a close-account request, each with its notification.

#include "session/Session.h"

#include "accounts/AccountOperation.h"
#include "accounts/CloseAccountResponse.h"
#include "accounts/InterestPlan.h"
#include "accounts/MammGroup.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "foundation/numbers/Decimal.h"
#include "platform/SessionQueues.h"
#include "session/SessionComposition.h"
#include "session/requests/ServerRequests.h"
#include "sim/MessageMatch.h"
#include "stores/MarketOperationExecutor.h"
#include "support/Patience.h"
#include "support/SessionFakes.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"
#include "trading/Order.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quantelo {
namespace {

using namespace std::chrono_literals;
using sim::SimRole;

constexpr std::int32_t kAccountsRoute = 1;
constexpr std::int64_t kAccountsEurUsd = 1001;
constexpr std::int64_t kFundAccount = 1001;

std::shared_ptr<Message> message(MessageID type) {
    const auto raw = static_cast<std::int16_t>(rawValue(type));
    auto built = std::make_shared<Message>(raw);
    addMessageType(*built, raw);
    return built;
}

// The demo platform with still prices and trading on its route and account.
sim::Scenario accountScenario() {
    return test::scenario("demo.json",
                          [](nlohmann::ordered_json& json) { test::makeDemoTradable(json, kFundAccount); });
}

class AccountBoxSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        startSimulator(accountScenario());
        executor_ = composeSession(test::session());
        SimulatorFixture::logOn("demo", "account-store-test");
        test::session().setIsTradingUnlocked(true);
    }

    void TearDown() override {
        SimulatorFixture::TearDown();
        main_->drain();
    }

    static std::shared_ptr<DataCache> cache() { return test::session().dataCache(); }
    static std::shared_ptr<const Account> account(std::int64_t id) {
        return cache()->accountsDictionary.valueForKey(id).value_or(nullptr);
    }

    std::uint64_t tradeConnection() const {
        for (const auto& connection : sim_->connections()) {
            if (connection.open && connection.role == SimRole::tradeNode) {
                return connection.id;
            }
        }
        return 0;
    }

    template <typename T>
    std::vector<std::shared_ptr<const T>> objectsOf(const std::string& name) const {
        std::vector<std::shared_ptr<const T>> out;
        for (const auto& entry : log_.entries()) {
            const auto* object = std::any_cast<std::shared_ptr<const T>>(&entry.object);
            if (entry.name == name && object && *object) {
                out.push_back(*object);
            }
        }
        return out;
    }

    test::NotificationLog log_{
        {StoreNotification::accountUpdate(), StoreNotification::accountOperationUpdate()}};
    std::shared_ptr<MarketOperationExecutor> executor_;
};

TEST_F(AccountBoxSimulatorTest, TheTransferBuildsAccountsWithTheGroupChainsRules) {
    const auto main = cache()->mainUsersAccount();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->accountID, 1001);
    EXPECT_EQ(cache()->defaultNoInvestorAccount.get(), main);
    for (const auto id : {1001, 1002}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(account(id));
        // The top group's news right, and its market-depth refusal overridden
        // by the account's own group.
        EXPECT_TRUE(account(id)->rules.allowNews);
        EXPECT_TRUE(account(id)->rules.allowMarketDepth);
        EXPECT_TRUE(account(id)->rules.allowChart); // the user's rule
    }
    EXPECT_EQ(cache()->userGroupDictionary.count(), 3u);
    const auto plan = cache()->interestsOnBalancePlans.valueForKey(1).value_or(nullptr);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->interestMap.size(), 2u);
    const auto group = cache()->mamGroupDictionary.valueForKey(1).value_or(nullptr);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->mammSubAccounts.count(1002), 1u);
    // The demo investor's join amount in the fund's currency.
    EXPECT_EQ(account(1002)->assetAccounts.at(2)->startFundCapital, 1500);
    EXPECT_EQ(account(1001)->assetAccounts.at(1)->startFundCapital, 0);
}

TEST_F(AccountBoxSimulatorTest, AFillADepositAndACloseAccountAnswerAreAnnounced) {
    log_.clear();
    Order order;
    order.symbolID = SymbolID(kAccountsRoute, kAccountsEurUsd);
    order.accountID = kFundAccount;
    order.operationType = MarketOperationType::buy;
    order.orderType = OrderType::limit;
    order.validity = OrderValidity::gtc;
    order.setAmount(Decimal(2));
    order.setPrice(Decimal::fromDouble(1.0830));
    executor_->placeOrder(order);
    ASSERT_TRUE(sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::newOrder), test::patience(5s),
                                     SimRole::tradeNode));
    // The balance before the fill: read before the quote that fills the
    // order, whose account status may reach the cache at once.
    const double start = account(kFundAccount)->assetAccounts.at(1)->balance;
    sim_->setQuote(kAccountsRoute, kAccountsEurUsd, 1.0828, 1.0830);
    // The fill's account status: the transfer's balance less the commission
    // of 2 lots, the plan's 2.5 a lot less its rebate of 0.2 for a resting
    // limit's liquidity.
    ASSERT_TRUE(waitFor([&] {
        for (const auto& updated : objectsOf<Account>(StoreNotification::accountUpdate())) {
            if (updated->accountID == kFundAccount && updated->assetAccounts.at(1)->balance < start) {
                return true;
            }
        }
        return false;
    }));
    EXPECT_NEAR(account(kFundAccount)->assetAccounts.at(1)->balance, start - 2 * 2.3, 1e-9);
    // The available margin follows the new position: the equity less the
    // initial margin, 2 % of the positions' value by the account's risk
    // plan: the transfer's 7,277.25 and the 2 lots' 216,600 (it stayed at
    // the transfer's 92,450). The equity takes the open profit at the
    // closing prices: the transfer's positions' 90.00 and the 2 lots' -40.00
    // at the bid of 1.0828.
    EXPECT_NEAR(account(kFundAccount)->assetAccounts.at(1)->availableFunds,
                start - 2 * 2.3 + 90 - 40 - (7277.25 + 0.02 * 2 * 100000 * 1.0830), 1e-6);

    // A deposit the platform pushes.
    auto deposit = message(MessageID::accountOperationMessage);
    setInt64(*deposit, FieldID::accauntOperationId, 77);
    setInt32(*deposit, FieldID::accountId, static_cast<std::int32_t>(kFundAccount));
    setInt8(*deposit, FieldID::operationType, 2);
    setDouble(*deposit, FieldID::amount, 500);
    setString(*deposit, FieldID::currency, "USD");
    sim_->send(tradeConnection(), deposit);
    ASSERT_TRUE(waitFor(
        [&] { return !objectsOf<AccountOperation>(StoreNotification::accountOperationUpdate()).empty(); }));
    const auto operation = objectsOf<AccountOperation>(StoreNotification::accountOperationUpdate()).front();
    EXPECT_EQ(operation->operationType, EAccountOperationType::Deposit);
    EXPECT_EQ(operation->accountOperationID, 77);
    EXPECT_EQ(operation->amount, 500);

    // The platform answers a close-account request.
    test::session().requests()->send(ServerRequest::requestCloseAccount, kFundAccount,
                                     message(MessageID::closeAccountRequest));
    ASSERT_TRUE(waitFor([&] { return cache()->responceCloseAccountsDictionary.containsKey(7); }));
    const auto answer = cache()->responceCloseAccountsDictionary.valueForKey(7).value_or(nullptr);
    EXPECT_EQ(answer->closeAccountRequestID, 41);
    EXPECT_EQ(answer->status, CloseAccountStatus::new_);
    EXPECT_TRUE(waitFor([&] {
        return !objectsOf<CloseAccountResponse>(StoreNotification::accountOperationUpdate()).empty();
    }));
}

} // namespace
} // namespace quantelo
