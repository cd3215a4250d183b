// The order road end to end against the simulated platform: a session logs on
// and takes the transfer with its working orders, an order placed through the
// market operation executor travels to the trade node, is accepted, and fills
// when the node's price crosses it; another is cancelled. The order store
// reports each step in notifications and event-log entries.

#include "session/Session.h"

#include "cache/DataCache.h"
#include "cache/IQuoteListener.h"
#include "cache/QuoteBox.h"
#include "cache/StoreNotification.h"
#include "codec/wire/MessageID.h"
#include "foundation/numbers/Decimal.h"
#include "platform/SessionQueues.h"
#include "protocol/EventType.h"
#include "services/EventItem.h"
#include "session/Scheduler.h"
#include "session/SessionComposition.h"
#include "session/connection/SessionNotification.h"
#include "sim/MessageMatch.h"
#include "stores/MarketOperationExecutor.h"
#include "support/Patience.h"
#include "support/SessionFakes.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"
#include "trading/Order.h"
#include "trading/Trade.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace quantelo {
namespace {

using namespace std::chrono_literals;
using sim::SimRole;

constexpr std::int32_t kRoute = 1;
constexpr std::int64_t kEurUsd = 1001;
constexpr std::int64_t kAccount = 1001;

// The demo platform with still prices, trading on its route, and a closing
// order of the transfer placed before the opening one.
sim::Scenario orderScenario() {
    return test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        test::makeDemoTradable(json, kAccount);
        auto& transfer = json["transfer"];
        // A closing limit order on EUR/USD, ahead of the transfer's opening order 5001.
        for (auto it = transfer.begin(); it != transfer.end(); ++it) {
            if ((*it)["type"] == "openOrder" && (*it)["fields"]["orderId"] == 5001) {
                auto closing = *it;
                closing["fields"]["orderId"] = 5000;
                closing["fields"]["clientOrderId"] = "SIM-5000";
                closing["fields"]["isOpen"] = false;
                closing["fields"]["operationType"] = 1;
                closing["fields"]["price"] = 1.0990;
                transfer.insert(it, closing);
                break;
            }
        }
    });
}

class OrderRoadSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        startSimulator(orderScenario());
        // The session as the library composes it: the event log store and
        // the full store set with the real order store, made at the logon's
        // reset.
        executor_ = composeSession(test::session());
    }

    void TearDown() override {
        SimulatorFixture::TearDown();
        main_->drain();
    }

    // The order notifications about one order, by name, in order.
    std::vector<std::string> notificationsOf(std::int64_t orderID) const {
        std::vector<std::string> out;
        for (const auto& entry : log_.entries()) {
            const auto* order = std::any_cast<std::shared_ptr<const Order>>(&entry.object);
            if (order && *order && (*order)->orderID == orderID) {
                out.push_back(entry.name);
            }
        }
        return out;
    }

    // The event log's entries from index `from` on: their types, and the order
    // an order report is about (0 for other entries).
    std::vector<std::pair<EventType, std::int64_t>> eventsFrom(std::size_t from) const {
        std::vector<std::pair<EventType, std::int64_t>> out;
        const auto items = test::session().dataCache()->eventItems.get();
        for (std::size_t i = from; i < items.size(); ++i) {
            const auto* order = std::any_cast<std::shared_ptr<const Order>>(&items[i]->eventObject);
            out.emplace_back(items[i]->eventType, order && *order ? (*order)->orderID : 0);
        }
        return out;
    }

    static std::size_t eventCount() { return test::session().dataCache()->eventItems.get().size(); }

    std::shared_ptr<const Order> cachedOrder(std::int64_t orderID) const {
        return test::session().dataCache()->ordersDictionary.valueForKey(orderID).value_or(nullptr);
    }

    // The id of the working order at the price, once the cache holds it.
    std::int64_t waitForWorkingOrderAt(double price) {
        std::int64_t found = 0;
        waitFor([&] {
            for (const auto& [id, order] : test::session().dataCache()->ordersDictionary.elements()) {
                if (id >= 900001 && order->priceDouble() == price) {
                    found = id;
                }
            }
            return found != 0;
        });
        return found;
    }

    void logOn() {
        SimulatorFixture::logOn("demo", "order-road-test");
        // As after the user's trading password.
        test::session().setIsTradingUnlocked(true);
    }

    static Order limitOrder(MarketOperationType side, double price) {
        Order order;
        order.symbolID = SymbolID(kRoute, kEurUsd);
        order.accountID = kAccount;
        order.operationType = side;
        order.orderType = OrderType::limit;
        order.validity = OrderValidity::gtc;
        order.setAmount(Decimal(1));
        order.setPrice(Decimal::fromDouble(price));
        return order;
    }

    test::NotificationLog log_{{StoreNotification::orderAdd(), StoreNotification::orderChange(),
                                StoreNotification::orderFilled(), StoreNotification::orderRemoved(),
                                SessionNotification::didFinishTransfer()}};
    std::shared_ptr<MarketOperationExecutor> executor_;
};

// Records the bids of the level 1 quotes it hears; called on "trade_queue".
class BidRecorder final : public IQuoteListener {
public:
    void newQuote(const QuoteSnapshot& quote, KXSubscriptionType) override {
        std::lock_guard lock(mutex);
        bids.push_back(quote->realBid());
    }
    bool heard(double bid) const {
        std::lock_guard lock(mutex);
        return std::find(bids.begin(), bids.end(), bid) != bids.end();
    }

    mutable std::mutex mutex;
    std::vector<double> bids;
};

TEST_F(OrderRoadSimulatorTest, SubscribedQuotesComeFromTheRoutesQuoteNode) {
    ASSERT_NO_FATAL_FAILURE(logOn());
    // The route's quotes come from the quote node: a subscription goes there
    // and the node's prices reach the listener.
    auto listener = std::make_shared<BidRecorder>();
    test::session().quoteBox().subscribeQuotes(SymbolID(kRoute, kEurUsd), std::nullopt, listener);
    ASSERT_TRUE(sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::subscribe), test::patience(5s),
                                     SimRole::quoteNode));
    ASSERT_TRUE(waitFor([&] { return !sim_->quoteSubscribers(kRoute, kEurUsd, 1).empty(); }));
    sim_->setQuote(kRoute, kEurUsd, 1.0851, 1.0853);
    EXPECT_TRUE(waitFor([&] { return listener->heard(1.0851); }));
    test::session().quoteBox().unsubscribeQuotes(SymbolID(kRoute, kEurUsd), std::nullopt, listener);
}

TEST_F(OrderRoadSimulatorTest, TransferOrdersFlushInTwoPassesAtTransferEnd) {
    ASSERT_NO_FATAL_FAILURE(logOn());
    // Nothing of the transfer's orders before its end; then the opening order
    // first although the closing one came first, both before the session
    // tells the transfer is over, and no event-log entries. The log hears
    // the transfer's end after the logon has been reported.
    ASSERT_TRUE(waitFor([&] {
        const auto entries = log_.entries();
        return std::any_of(entries.begin(), entries.end(), [](const auto& entry) {
            return entry.name == SessionNotification::didFinishTransfer();
        });
    }));
    std::vector<std::string> names;
    for (const auto& entry : log_.entries()) {
        const auto* order = std::any_cast<std::shared_ptr<const Order>>(&entry.object);
        names.push_back(entry.name + (order && *order ? " " + std::to_string((*order)->orderID) : ""));
    }
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
              (std::vector<std::string>{"ORDER_ADD 5001", "ORDER_CHANGE 5001", "ORDER_ADD 5000",
                                        "ORDER_CHANGE 5000"}));
    EXPECT_NE(std::find(names.begin() + 4, names.end(), SessionNotification::didFinishTransfer()),
              names.end());
    for (const auto& [type, orderID] : eventsFrom(0)) {
        EXPECT_NE(orderID, 5000);
        EXPECT_NE(orderID, 5001);
    }
    ASSERT_NE(cachedOrder(5000), nullptr);
    EXPECT_FALSE(cachedOrder(5000)->isOpen);
    ASSERT_NE(cachedOrder(5001), nullptr);
    EXPECT_EQ(cachedOrder(5001)->status, OrderStatus::new_);
}

TEST_F(OrderRoadSimulatorTest, PlacedOrderIsAcceptedThenFilledWhenThePriceCrosses) {
    ASSERT_NO_FATAL_FAILURE(logOn());
    log_.clear();
    std::size_t from = eventCount();

    executor_->placeOrder(limitOrder(MarketOperationType::buy, 1.0830));
    const std::int64_t id = waitForWorkingOrderAt(1.0830);
    ASSERT_NE(id, 0) << "the order never reached the cache";
    ASSERT_TRUE(waitFor([&] {
        const auto order = cachedOrder(id);
        return order && order->status == OrderStatus::accepted;
    }));
    EXPECT_EQ(cachedOrder(id)->accountID, kAccount);

    // Still above the order: it keeps working; then the ask comes down to it.
    sim_->setQuote(kRoute, kEurUsd, 1.0833, 1.0835);
    sim_->setQuote(kRoute, kEurUsd, 1.0828, 1.0830);
    ASSERT_TRUE(waitFor([&] { return notificationsOf(id).size() >= 5; }));
    EXPECT_EQ(notificationsOf(id),
              (std::vector<std::string>{StoreNotification::orderAdd(), StoreNotification::orderChange(),
                                        StoreNotification::orderChange(), StoreNotification::orderFilled(),
                                        StoreNotification::orderChange()}));
    EXPECT_EQ(cachedOrder(id), nullptr);
    const auto filled = test::session().dataCache()->operationsDictionary.valueForKey(id).value_or(nullptr);
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(filled->status, OrderStatus::filled);

    // The placing request, then every report of the order, in order.
    ASSERT_TRUE(waitFor([&] { return eventsFrom(from).size() >= 4; }));
    EXPECT_EQ(eventsFrom(from), (std::vector<std::pair<EventType, std::int64_t>>{{EventType::request, 0},
                                                                                 {EventType::create, id},
                                                                                 {EventType::accepted, id},
                                                                                 {EventType::filled, id}}));

    // A second order is cancelled: removed from the cache.
    log_.clear();
    from = eventCount();
    executor_->placeOrder(limitOrder(MarketOperationType::sell, 1.0990));
    const std::int64_t other = waitForWorkingOrderAt(1.0990);
    ASSERT_NE(other, 0);
    ASSERT_TRUE(waitFor([&] {
        const auto order = cachedOrder(other);
        return order && order->status == OrderStatus::accepted;
    }));
    executor_->cancelOrder(*cachedOrder(other));
    ASSERT_TRUE(waitFor([&] { return cachedOrder(other) == nullptr; }));
    ASSERT_TRUE(waitFor([&] { return notificationsOf(other).size() >= 5; }));
    EXPECT_EQ(notificationsOf(other),
              (std::vector<std::string>{StoreNotification::orderAdd(), StoreNotification::orderChange(),
                                        StoreNotification::orderChange(), StoreNotification::orderRemoved(),
                                        StoreNotification::orderChange()}));
    ASSERT_TRUE(waitFor([&] { return eventsFrom(from).size() >= 5; }));
    EXPECT_EQ(eventsFrom(from),
              (std::vector<std::pair<EventType, std::int64_t>>{{EventType::request, 0},
                                                               {EventType::create, other},
                                                               {EventType::accepted, other},
                                                               {EventType::request, 0},
                                                               {EventType::remove, other}}));
}

// The demo platform trading on its route, EUR/USD priced in USD, and the
// account's balance of EUR (EUR/USD's asset) counted in general trading.
sim::Scenario tradeScenario() {
    return test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        json["quotes"].erase("randomWalkMilliseconds");
        for (auto& message : json["transfer"]) {
            if (message["type"] == "route") {
                message["fields"]["tradeMode"] = 3;
            }
            if (message["type"] == "instrument" &&
                message["fields"].value("tradableInstrumentId", 0) == kEurUsd) {
                message["fields"]["nameExp1"] = "EUR";
                message["fields"]["nameExp2"] = "USD";
            }
            if (message["type"] == "accountStatus" && message["fields"]["accountId"] == kAccount) {
                message["groups"].push_back(
                    {{"type", "assetBalance"}, {"fields", {{"name", "EUR"}, {"assetTradingMode", 1}}}});
            }
        }
        auto& transfer = json["transfer"];
        for (auto it = transfer.begin(); it != transfer.end(); ++it) {
            if ((*it)["type"] == "property" && (*it)["fields"]["value"] == "FUNCTION_TRADING=1" &&
                (*it)["fields"]["id"] == kAccount) {
                for (const char* value : {"FUNCTION_TRADING_OUT_OF_SESSION=1", "SELF_TRADING=1",
                                          "VISIBILITY_ROUTE=-1", "VISIBILITY_INSTRUMENT_GROUP=-1"}) {
                    auto rule = *it;
                    rule["fields"]["value"] = value;
                    it = transfer.insert(it + 1, rule);
                }
                break;
            }
        }
    });
}

class TradeRoadSimulatorTest : public OrderRoadSimulatorTest {
protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        startSimulator(tradeScenario());
        executor_ = composeSession(test::session());
    }
    static double tradedEUR() {
        const auto account = test::session().dataCache()->accountWithID(kAccount);
        if (!account) {
            return std::nan("");
        }
        const auto found = account->assetBalances.find("EUR");
        return found == account->assetBalances.end() ? std::nan("") : found->second->todayTradedQty;
    }
    std::vector<std::int64_t> announcedTrades() const {
        std::vector<std::int64_t> out;
        for (const auto& entry : trades_.entries()) {
            if (const auto* trade = std::any_cast<std::shared_ptr<const Trade>>(&entry.object);
                trade && *trade) {
                out.push_back((*trade)->tradeID);
            }
        }
        return out;
    }
    test::NotificationLog trades_{{StoreNotification::addTrade()}};
};

TEST_F(TradeRoadSimulatorTest, AFillBecomesOneTradeThatTheValuationCounts) {
    ASSERT_NO_FATAL_FAILURE(logOn());
    // The transfer's two trades, announced once, with no quantity moved.
    const auto cache = test::session().dataCache();
    ASSERT_TRUE(waitFor([&] { return announcedTrades().size() >= 2; }));
    EXPECT_EQ(announcedTrades(), (std::vector<std::int64_t>{690001, 690002}));
    EXPECT_TRUE(cache->tradesDictionary.valueForKey(690001).has_value());
    EXPECT_EQ(tradedEUR(), 0.0);
    trades_.clear();

    executor_->placeOrder(limitOrder(MarketOperationType::buy, 1.0830));
    const std::int64_t id = waitForWorkingOrderAt(1.0830);
    ASSERT_NE(id, 0);
    sim_->setQuote(kRoute, kEurUsd, 1.0828, 1.0830);
    ASSERT_TRUE(waitFor([&] { return !announcedTrades().empty(); }));
    main_->drain();
    ASSERT_EQ(announcedTrades().size(), 1u) << "one fill, one trade";
    const std::int64_t tradeID = announcedTrades().front();
    const auto trade = cache->tradesDictionary.valueForKey(tradeID).value_or(nullptr);
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(trade->orderID, id);
    EXPECT_TRUE(trade->isBuy());
    // The plan's 2.5 a lot less its rebate of 0.2 for the resting limit's liquidity.
    EXPECT_NEAR(trade->commission, -2.3, 1e-9);
    EXPECT_EQ(tradedEUR(), trade->amount().multiplying(*trade->symbol()->lotSize()).doubleValue());

    // The next valuation pass writes the trade's exposure.
    test::session().queues().tradeQueue().sync([&] {
        auto cleared = std::make_shared<Trade>(*trade);
        cleared->exposure = -1;
        cache->tradesDictionary.setValue(std::shared_ptr<const Trade>(cleared), tradeID);
        test::session().scheduler()->recalculateTradeExposure();
    });
    const auto valued = cache->tradesDictionary.valueForKey(tradeID).value_or(nullptr);
    ASSERT_NE(valued, nullptr);
    EXPECT_NE(valued->exposure, -1);
    EXPECT_NEAR(valued->exposure, 1.0830 * trade->amount().doubleValue() * trade->symbol()->pointCost(),
                1e-9);
}

} // namespace
} // namespace quantelo
