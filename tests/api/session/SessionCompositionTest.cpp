// A session composed by the library files live order messages in the real order
// store, which writes the session's event log, follows quotes in the session's
// quote store and serves the executor while its store set lives.

#include "session/SessionComposition.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "codec/wire/MessageID.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "messages/AccountMessages.h"
#include "messages/LogonMessage.h"
#include "messages/MarketOperationMessages.h"
#include "messages/RouteMessages.h"
#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"
#include "services/EventItem.h"
#include "session/Session.h"
#include "stores/MarketOperationExecutor.h"
#include "stores/OrderBox.h"
#include "support/ManualMainQueue.h"
#include "support/Patience.h"
#include "support/SessionFakes.h"
#include "support/SymbolBuilder.h"
#include "support/TestSession.h"
#include "support/TradeQueue.h"
#include "trading/Order.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace quantelo {
namespace {

using test::FakeServer;
using test::RecordingApi;

// The account message, the order messages and the fake server's trade connection all use this id.
// They must agree, or an order would not find its account or its connection.
constexpr std::int32_t kAccountID = 10;
const SymbolID kSymbolID(1, 501);

Session& composedSession() { return test::session(); }

// Calls with the same id make successive reports of one order. The status goes into both status
// fields, so each report announces the very state it leaves the order in.
std::shared_ptr<OrderMessage> orderMessage(std::int64_t id, OrderStatus status) {
    auto message = std::make_shared<OrderMessage>();
    message->orderId = id;
    message->symbolId = kSymbolID;
    message->accountId = kAccountID;
    message->orderType = OrderType::limit;
    message->operationType = MarketOperationType::buy;
    message->amount = 1;
    message->price = 99.5;
    message->status = status;
    message->executionType = status;
    return message;
}

class SessionCompositionTest : public ::testing::Test {
protected:
    // The order matters: the fakes are filled and the factory is set before the logon, which is
    // when the session needs its server. The factory holds its own share of the fake and hands out
    // that one object whatever the arguments, so the test can inspect what the session used.
    void SetUp() override {
        server_->tradeApis[kAccountID] = trade_;
        server_->quoteApis[1] = RecordingApi::make("quote-1");
        composedSession().setServerFactory(
            [server = server_](const ServerInfo&, const UserParams&, Session&) {
                return std::static_pointer_cast<SessionServer>(server);
            });
        executor_ = composeSession(composedSession());
        // Last, because its ASSERT returns only from the helper. GoogleTest skips the test body
        // after a fatal failure during SetUp.
        logOnAndTransfer();
    }

    // stop() may leave work behind. The empty task runs after what is already on the trade queue,
    // and the drain then runs what was posted to the main queue, so nothing spills into the next
    // test.
    void TearDown() override {
        composedSession().stop(std::nullopt);
        test::runOn(test::session().queues().tradeQueue(), [] {});
        main_->drain();
    }

    void logOnAndTransfer() {
        UserParams params;
        params.login = "user";
        params.password = "secret";
        composedSession().connect(params, ServerInfo(), "demo");
        // The session is driven on its trade queue, as live messages would be. The logon comes
        // first because the account that follows belongs to the logged-on user.
        test::runOn(test::session().queues().tradeQueue(), [] {
            auto logon = std::make_shared<LogonMessage>();
            logon->sessionId = "session-1";
            composedSession().serverDidLogonUser(logon);
            auto account = std::make_shared<AccountMessage>();
            account->accountId = kAccountID;
            account->userId = 0; // the logged-on user's
            account->name = "acc10";
            composedSession().messageSink()->deliver(account);
            auto route = std::make_shared<RouteMessage>();
            route->routeID = 1;
            composedSession().messageSink()->deliver(route);
        });
        test::runOn(test::session().queues().tradeQueue(), [] {
            // The symbol is placed in the cache being filled before the transfer is declared
            // finished, so that it is there when the end of the transfer looks for its symbols.
            composedSession().setupDataCache()->symbolsDictionary.get()->setValue(makeSymbol(), kSymbolID);
            composedSession().serverDidFinishTransfer();
        });
        // The end of the transfer waits for its symbols, built off the trade queue.
        const auto deadline = test::deadlineAfter(std::chrono::seconds(20));
        // The loop ends on success or after 20 seconds, and only the assertion below tells the two
        // apart.
        while (!composedSession().finishLoading() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(composedSession().finishLoading());
        // Lets work queued by the end of loading finish before the test body takes its counts.
        test::runOn(test::session().queues().tradeQueue(), [] {});
        main_->drain();
    }

    // Route 1 appears in the instrument's trade routes, in the route itself and in the route
    // message of the logon, so the symbol can be traded over a route the session knows. Each call
    // builds a new object with the same id.
    static std::shared_ptr<const SymbolInfo> makeSymbol() {
        auto instrument = std::make_shared<Instrument>();
        instrument->name = "ACME";
        instrument->tradeRouteIDs = {1};
        auto route = std::make_shared<Route>();
        route->routeID = 1;
        return test::SymbolBuilder()
            .id(kSymbolID)
            .name("ACME")
            .instrument(instrument)
            .route(route)
            .tickSize(0.01)
            .shared();
    }

    static std::size_t listeners(KXSubscriptionType type) {
        std::size_t count = 0;
        // The count is read on the trade queue, where the registrations are made. Capturing the
        // local by reference works because runOn returns only after the task has run.
        test::runOn(test::session().queues().tradeQueue(), [&] {
            count = composedSession().quoteBox().listenerCount(
                SubscriptionKey{kSymbolID, std::nullopt, static_cast<std::int32_t>(type)});
        });
        return count;
    }

    static std::vector<EventType> eventTypes() {
        std::vector<EventType> types;
        for (const auto& item : composedSession().dataCache()->eventItems.get()) {
            types.push_back(item->eventType);
        }
        return types;
    }

    // Main-queue work runs only when a test drains it. Declared first, this member is destroyed
    // last, after the executor and the fakes.
    test::ScopedManualMainQueue main_;
    std::shared_ptr<FakeServer> server_ = std::make_shared<FakeServer>();
    std::shared_ptr<RecordingApi> trade_ = RecordingApi::make("trade-10");
    std::shared_ptr<MarketOperationExecutor> executor_;
};

TEST_F(SessionCompositionTest, ALiveOrderReachesTheOrderStoreTheEventLogAndTheQuoteStore) {
    ASSERT_EQ(composedSession().sessionStatus(), SessionStatus::ready);
    ASSERT_TRUE(composedSession().finishLoading());
    // The logon may already have written entries, so the test counts from here and not from zero.
    const auto before = eventTypes().size();

    test::runOn(test::session().queues().tradeQueue(),
                [] { composedSession().messageSink()->deliver(orderMessage(7, OrderStatus::new_)); });
    // Delivering may queue further work on the trade queue. This empty task returns once that has
    // run, and the drain then covers what was sent on to the main queue.
    test::runOn(test::session().queues().tradeQueue(), [] {});
    main_->drain();
    const auto stored = composedSession().dataCache()->ordersDictionary.valueForKey(7);
    // The lookup can fail in two ways, no entry for the key or an entry holding a null pointer,
    // and both are ruled out before the order is read.
    ASSERT_TRUE(stored && *stored);
    EXPECT_EQ((*stored)->accountID, kAccountID);
    EXPECT_TRUE(composedSession().dataCache()->operationsDictionary.containsKey(7));
    EXPECT_EQ(eventTypes().size(), before + 1) << "the report is an entry of the session's event log";
    EXPECT_EQ(listeners(KXSubscriptionType::quoteLevel1), 1u);
    EXPECT_EQ(listeners(KXSubscriptionType::idbm), 1u);
    EXPECT_EQ(listeners(KXSubscriptionType::quoteLevel3), 1u);

    // A second report registers nothing more; the fill takes the registration back.
    test::runOn(test::session().queues().tradeQueue(),
                [] { composedSession().messageSink()->deliver(orderMessage(7, OrderStatus::accepted)); });
    // The order id is the same, so the second report must find the existing registration. A count
    // of 2 here would leave one listener behind after the fill.
    EXPECT_EQ(listeners(KXSubscriptionType::quoteLevel1), 1u);
    test::runOn(test::session().queues().tradeQueue(),
                [] { composedSession().messageSink()->deliver(orderMessage(7, OrderStatus::filled)); });
    test::runOn(test::session().queues().tradeQueue(), [] {});
    main_->drain();
    EXPECT_FALSE(composedSession().dataCache()->ordersDictionary.containsKey(7));
    EXPECT_EQ(listeners(KXSubscriptionType::quoteLevel1), 0u);
    EXPECT_EQ(listeners(KXSubscriptionType::quoteLevel3), 0u);
    // One entry per report: new, accepted and filled make three, and the repeated order id does
    // not merge them.
    EXPECT_EQ(eventTypes().size(), before + 3);
}

TEST_F(SessionCompositionTest, TheExecutorActsThroughTheStoreSetWhileItLives) {
    // Each target is a function that looks up its object when called. The test therefore checks
    // first that the function is set and then that it returns something.
    const auto targets = executor_->targets();
    ASSERT_TRUE(targets.orderBox);
    ASSERT_TRUE(targets.orderBox());
    ASSERT_TRUE(targets.mainUsersAccount);
    const auto main = targets.mainUsersAccount();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->accountID, kAccountID);

    Order order;
    order.setSymbol(makeSymbol());
    order.account = main;
    order.accountID = kAccountID;
    order.orderType = OrderType::limit;
    order.operationType = MarketOperationType::buy;
    order.validity = OrderValidity::day;
    order.setAmount(Decimal(1));
    order.setPrice(Decimal::fromString("99.5"));
    const auto entries = composedSession().dataCache()->eventItems.get().size();
    // What the end of the transfer asked for comes first.
    const auto sentAtLogon = trade_->sentTypes().size();
    executor_->placeOrder(order);
    // Read straight after the call without waiting for a queue, so the request has to be sent by
    // the time placeOrder() returns.
    const auto sent = trade_->sentTypes();
    EXPECT_EQ(std::vector<std::int16_t>(sent.begin() + static_cast<std::ptrdiff_t>(sentAtLogon), sent.end()),
              (std::vector<std::int16_t>{static_cast<std::int16_t>(MessageID::newOrder)}));
    EXPECT_EQ(composedSession().dataCache()->eventItems.get().size(), entries + 1)
        << "the placing request entry";

    // A new store set takes over the executor; once the plain stores replace
    // it, nothing is left to act on.
    test::runOn(test::session().queues().tradeQueue(), [] { composedSession().resetSessionData(); });
    // The targets are fetched again because the copy taken at the start belongs to the store set
    // that was just replaced.
    const auto renewed = executor_->targets().orderBox;
    ASSERT_TRUE(renewed && renewed());
    // Removing the factory does not touch the stores in use; the reset that follows builds the new
    // ones.
    composedSession().setStoresFactory(nullptr);
    test::runOn(test::session().queues().tradeQueue(), [] { composedSession().resetSessionData(); });
    const auto after = executor_->targets();
    // Either an unset function or one that returns null counts as nothing to act on. The first
    // operand also guards the call, since calling an empty std::function throws.
    EXPECT_FALSE(after.orderBox && after.orderBox());
    EXPECT_FALSE(after.server && after.server());
    executor_->placeOrder(order);
    // The one extra message is the order placed earlier; the second placeOrder() had no target and
    // sent nothing.
    EXPECT_EQ(trade_->sentTypes().size(), sentAtLogon + 1);
}

} // namespace
} // namespace quantelo
