/*
 * Checks when MarketOperationExecutor lets an order or a position action through to the stores,
 * and when it first asks the certificate manager to sign. A real OrderBox with a recording event
 * log stands behind the order calls, a recording stub behind the position calls. The stub manager
 * only stores each completion, so a test can look at the state before signing and then run the
 * completion itself. Signing comes into play while the manager is active and the main account's
 * rules ask for the check, which is how the fixture starts out.
 */
#include "stores/MarketOperationExecutor.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "platform/NotificationCenter.h"
#include "stores/ICertificateManager.h"
#include "stores/OrderBox.h"
#include "support/ManualMainQueue.h"
#include "trading/Order.h"
#include "trading/Position.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// Signing never finishes by itself here. The completion is kept and the test calls it, possibly
// more than once, to play the moment of the signature. A request without an account is recorded as
// -1.
class StubCertificateManager final : public ICertificateManager {
public:
    void signTrade(const std::shared_ptr<const Account>& account, std::optional<KXPanelId>,
                   std::function<void()> completion) override {
        askedFor.push_back(account ? account->accountID : -1);
        completions.push_back(std::move(completion));
    }
    bool isActive() const override { return active; }

    bool active = true;
    std::vector<std::int64_t> askedFor;
    std::vector<std::function<void()>> completions;
};

// Serves as the evidence that an order got as far as the OrderBox: the box reports the request
// here, with its kind and the order's id. The order events are ignored, so the lines hold requests
// and errors only.
class RequestLog final : public IOrderEventLog {
public:
    void addOrderRequestEvent(const Order& order, int kind) override {
        lines.push_back("request " + std::to_string(kind) + " " + std::to_string(order.orderID));
    }
    void addOrderEvent(const Order&, const Decimal&) override {}
    void addErrorEvent(const std::string& text) override { lines.push_back("error " + text); }
    std::vector<std::string> lines;
};

class RecordingPositionActions final : public IPositionActions {
public:
    void modifyPosition(const Position& p, TradeAnswerHandler) override {
        lines.push_back("modify " + std::to_string(p.positionID));
    }
    void exercisePosition(const Position& p, TradeAnswerHandler) override {
        lines.push_back("exercise " + std::to_string(p.positionID));
    }
    // Answers with a text in place of nullopt, so closing runs through the branch where the store
    // returns a reason. The call is recorded either way.
    std::optional<std::string> closePosition(const Position& p) override {
        lines.push_back("close " + std::to_string(p.positionID));
        return std::string("refused");
    }
    void closePositions(const std::vector<Position>& positions, const std::function<bool(const Position&)>&,
                        TradeAnswersHandler) override {
        lines.push_back("close " + std::to_string(positions.size()) + " positions");
    }
    std::vector<std::string> lines;
};

// The members are public because the setup table in one of the tests reaches them through a
// reference to this class. C++ does not allow a derived test class to do that with protected
// members.
class MarketOperationExecutorTest : public ::testing::Test {
public:
    // Starts with everything that makes signing necessary: a main account whose rules demand the
    // check, and an active manager. Each test then takes away what it needs to.
    MarketOperationExecutorTest() {
        auto main = std::make_shared<Account>();
        main->accountID = 21;
        main->rules.caTradeCheck = true;
        mainAccount_ = main;
        OrderBox::Dependencies deps;
        deps.notifications = NotificationCenter::defaultCenter();
        deps.setupCache = cache_;
        deps.eventLog = requests_;
        orderBox_ = std::make_shared<OrderBox>(std::move(deps));
        install(manager_);
    }

    // The targets are callbacks that read the fixture's members at the time of the call. A test
    // can therefore replace mainAccount_ afterwards and the executor sees the new value, with no
    // second install.
    void install(std::shared_ptr<ICertificateManager> manager) {
        MarketOperationExecutor::Targets targets;
        targets.orderBox = [this] { return orderBox_; };
        targets.positionBox = [this] { return positions_; };
        targets.mainUsersAccount = [this] { return mainAccount_; };
        executor_.setTargets(std::move(targets));
        executor_.setCertificateManager(std::move(manager));
    }

    // Sets the account pointer as well as the id, because the executor signs for the account
    // object.
    Order order(std::int64_t id) const {
        Order value;
        value.orderID = id;
        value.account = mainAccount_;
        value.accountID = 21;
        return value;
    }

    // Declared first and so destroyed last, which keeps the manual main queue in place until the
    // stores and the executor are gone.
    test::ScopedManualMainQueue mainQueue_;
    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    std::shared_ptr<const Account> mainAccount_;
    std::shared_ptr<RequestLog> requests_ = std::make_shared<RequestLog>();
    std::shared_ptr<OrderBox> orderBox_;
    std::shared_ptr<RecordingPositionActions> positions_ = std::make_shared<RecordingPositionActions>();
    std::shared_ptr<StubCertificateManager> manager_ = std::make_shared<StubCertificateManager>();
    MarketOperationExecutor executor_;
};

using Lines = std::vector<std::string>;

TEST_F(MarketOperationExecutorTest, CertificateCheckDelaysPlacementAndRunsItOnce) {
    executor_.placeOrder(order(5));
    EXPECT_TRUE(requests_->lines.empty()) << "nothing is placed before the manager signs";
    ASSERT_EQ(manager_->completions.size(), 1u);
    EXPECT_EQ(manager_->askedFor, (std::vector<std::int64_t>{21}));
    // The completion is run twice on purpose. The expected line names kind 0 and order 5, and it
    // may appear just once.
    manager_->completions[0]();
    manager_->completions[0]();
    EXPECT_EQ(requests_->lines, (Lines{"request 0 5"})) << "a second run of the completion places nothing";
}

TEST_F(MarketOperationExecutorTest, ASignedTradeReachesTheStoresOfTheMomentItRuns) {
    executor_.placeOrder(order(5));
    ASSERT_EQ(manager_->completions.size(), 1u);
    // A new store set takes the executor over before the manager signs.
    const auto later = std::make_shared<RequestLog>();
    OrderBox::Dependencies deps;
    deps.notifications = NotificationCenter::defaultCenter();
    deps.setupCache = cache_;
    deps.eventLog = later;
    // Starts from the current targets and replaces only the order box, so positions and main
    // account still resolve as before.
    auto targets = executor_.targets();
    targets.orderBox = [box = std::make_shared<OrderBox>(std::move(deps))] { return box; };
    executor_.setTargets(std::move(targets));
    // This completion was handed out under the old targets, and its order must still land in the
    // new box. The executor has to look the box up when the completion runs, not when placeOrder
    // is called.
    manager_->completions[0]();
    EXPECT_TRUE(requests_->lines.empty());
    EXPECT_EQ(later->lines, (Lines{"request 0 5"}));
    EXPECT_EQ(executor_.certificateManager(), manager_) << "new targets keep the manager";
}

TEST_F(MarketOperationExecutorTest, WithoutTheCheckActionsRunAtOnce) {
    struct Setup {
        const char* name;
        std::function<void(MarketOperationExecutorTest&)> apply;
    };
    // Each setup removes a single condition for signing and leaves the others in place, so every
    // one of them is shown to be enough to skip the manager.
    const std::vector<Setup> setups = {
        {"no manager", [](MarketOperationExecutorTest& t) { t.install(nullptr); }},
        {"inactive manager", [](MarketOperationExecutorTest& t) { t.manager_->active = false; }},
        {"no main account", [](MarketOperationExecutorTest& t) { t.mainAccount_ = nullptr; }},
        {"no check in the rules",
         [](MarketOperationExecutorTest& t) {
             // The account is shared as const, so the rule is changed on a copy that then replaces
             // it.
             auto main = std::make_shared<Account>(*t.mainAccount_);
             main->rules.caTradeCheck = false;
             t.mainAccount_ = main;
         }},
    };
    // Every pass rebuilds the manager and the account before applying its setup, since the pass
    // before may have switched one off or cleared it. Without that, a later setup could pass
    // because of an earlier one.
    for (const Setup& setup : setups) {
        requests_->lines.clear();
        positions_->lines.clear();
        manager_ = std::make_shared<StubCertificateManager>();
        auto main = std::make_shared<Account>();
        main->accountID = 21;
        main->rules.caTradeCheck = true;
        mainAccount_ = main;
        install(manager_);
        setup.apply(*this);
        executor_.placeOrder(order(5));
        Position position;
        position.positionID = 9;
        // In the setup without a main account this pointer is null, and the order's is too. Both
        // still go through, because a missing account only matters once a signature is needed.
        position.account = mainAccount_;
        executor_.closePosition(position);
        EXPECT_EQ(requests_->lines, (Lines{"request 0 5"})) << setup.name;
        EXPECT_EQ(positions_->lines, (Lines{"close 9"})) << setup.name;
        EXPECT_TRUE(manager_->askedFor.empty()) << setup.name;
    }
}

// The check is switched on here, so a list that was not turned away early would ask for a
// signature without having a first element to take the account from.
TEST_F(MarketOperationExecutorTest, EmptyListsDoNothing) {
    executor_.runCancelOperation({});
    executor_.closePositions({});
    executor_.placeOrders({});
    EXPECT_TRUE(manager_->askedFor.empty());
    EXPECT_TRUE(requests_->lines.empty());
    EXPECT_TRUE(positions_->lines.empty());
}

TEST_F(MarketOperationExecutorTest, ListsAreSignedForTheirFirstElement) {
    Position first;
    first.positionID = 1;
    first.account = mainAccount_;
    Position second = first;
    second.positionID = 2;
    executor_.closePositions({first, second});
    EXPECT_TRUE(positions_->lines.empty());
    // Two positions lead to a single signing request, and afterwards to a single call that closes
    // both, not to one call for each.
    ASSERT_EQ(manager_->completions.size(), 1u);
    manager_->completions[0]();
    EXPECT_EQ(positions_->lines, (Lines{"close 2 positions"}));
}

TEST_F(MarketOperationExecutorTest, UnsignableTradesAreNotSent) {
    Order withoutAccount = order(5);
    // The accountID of 21 is still set, but the id alone is not enough. With the check on, an
    // order lacking its account object is dropped before the manager is asked.
    withoutAccount.account = nullptr;
    executor_.placeOrder(withoutAccount);
    EXPECT_TRUE(manager_->askedFor.empty());
    EXPECT_TRUE(requests_->lines.empty());
}

} // namespace
} // namespace quantelo
