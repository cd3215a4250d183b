#include "SimClient.h"

#include "decoders/rules/RuleDecoders.h"
#include "decoders/trading/MarketOperationDecoders.h"
#include "foundation/dates/DateUtils.h"
#include "protocol/SearchCriteria.h"
#include "sim/OrderCodes.h"
#include "sim/PlatformConstants.h"
#include "support/Patience.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <thread>

namespace quantelo::sim {
namespace {

using namespace test;

constexpr int32_t kRoute = 1;
constexpr int64_t kEurUsd = 1001;
constexpr int32_t kAccount = 1001;
constexpr int32_t kEuroAccount = 1002;

// One order of a new-order request, as the client writes it: a limit buy of 1
// on EUR/USD unless told otherwise.
struct OrderSpec {
    int8_t type_ = 3;
    // 0 buy, 1 sell.
    int8_t side_ = 0;
    double amount_ = 1;
    std::optional<double> price_;
    std::optional<double> stopPrice_;
    std::optional<double> trailingOffset_;
    int64_t tradable_ = kEurUsd;
    int32_t route_ = kRoute;
    int32_t account_ = kAccount;
    std::string clientOrderId_;
    std::string linkTo_;

    OrderSpec& type(int8_t value) { return type_ = value, *this; }
    OrderSpec& side(int8_t value) { return side_ = value, *this; }
    OrderSpec& amount(double value) { return amount_ = value, *this; }
    OrderSpec& price(double value) { return price_ = value, *this; }
    OrderSpec& stopPrice(double value) { return stopPrice_ = value, *this; }
    OrderSpec& trailingOffset(double value) { return trailingOffset_ = value, *this; }
    OrderSpec& tradable(int64_t value) { return tradable_ = value, *this; }
    OrderSpec& route(int32_t value) { return route_ = value, *this; }
    OrderSpec& account(int32_t value) { return account_ = value, *this; }
    OrderSpec& clientOrderId(std::string value) { return clientOrderId_ = std::move(value), *this; }
    OrderSpec& linkTo(std::string value) { return linkTo_ = std::move(value), *this; }
};

// The order's group, as a new-order request or an alert that places an
// order carries it.
void addOrderGroup(Message& message, const OrderSpec& spec) {
    Group& group = *message.addGroup(static_cast<int32_t>(rawValue(GroupType::order)));
    setString(group, FieldID::clientOrderId, spec.clientOrderId_);
    setInt8(group, FieldID::operationType, spec.side_);
    setInt8(group, FieldID::orderType, spec.type_);
    setInt8(group, FieldID::validity, 1);
    setDouble(group, FieldID::amount, spec.amount_);
    setBool(group, FieldID::isOpen, true);
    if (spec.price_)
        setDouble(group, FieldID::price, *spec.price_);
    if (spec.stopPrice_)
        setDouble(group, FieldID::stopPrice, *spec.stopPrice_);
    if (spec.trailingOffset_)
        setDouble(group, FieldID::trOffset, *spec.trailingOffset_);
    setInt32(group, FieldID::accountId, spec.account_);
    setInt32(group, FieldID::routeId, spec.route_);
    setInt64(group, FieldID::tradableInstrumentId, spec.tradable_);
    if (!spec.linkTo_.empty()) {
        setInt32(group, FieldID::orderLinkType, 0);
        setString(group, FieldID::clientOrderIdToLink, spec.linkTo_);
    }
}

std::shared_ptr<Message> newOrderRequest(const std::vector<OrderSpec>& orders, int32_t requestId) {
    auto message = std::make_shared<Message>(rawType(MessageID::newOrder));
    addMessageType(*message, rawType(MessageID::newOrder));
    setInt32(*message, FieldID::requestId, requestId);
    for (const OrderSpec& spec : orders) {
        addOrderGroup(*message, spec);
    }
    return message;
}

std::shared_ptr<Message> cancelRequest(int64_t orderId, int32_t requestId) {
    auto message = std::make_shared<Message>(rawType(MessageID::cancelOrder));
    addMessageType(*message, rawType(MessageID::cancelOrder));
    setInt32(*message, FieldID::requestId, requestId);
    setInt64(*message, FieldID::orderId, orderId);
    setInt32(*message, FieldID::accountId, kAccount);
    return message;
}

std::shared_ptr<Message> replaceRequest(int64_t orderId, int32_t requestId) {
    auto message = std::make_shared<Message>(rawType(MessageID::replaceOrder));
    addMessageType(*message, rawType(MessageID::replaceOrder));
    setInt32(*message, FieldID::requestId, requestId);
    setInt64(*message, FieldID::orderId, orderId);
    return message;
}

// The order messages of the demo scenario's trade node, logged on through the
// entry point, with prices that move only when a test moves them.
class OrderEngineTest : public ::testing::Test {
protected:
    virtual const char* scenarioName() const { return "demo.json"; }
    // The moment the run starts; none: now.
    virtual std::optional<int64_t> runStart() const { return std::nullopt; }
    // The zone of the terminal whose days the run's day also is: these tests
    // ask for the platform's days, as a terminal in its zone does.
    virtual const char* terminalZone() const { return "Europe/Berlin"; }
    // The price walk's period; none: prices move only when a test moves them.
    virtual std::optional<int64_t> walkMilliseconds() const { return std::nullopt; }

    void SetUp() override {
        trustTestRoot();
        Scenario scenario = loadScenario(scenarioFile(scenarioName()));
        scenario.quotes.randomWalkMilliseconds = walkMilliseconds();
        SimulatorOptions options = tlsOptions();
        options.runStartMilliseconds = runStart();
        options.terminalTimeZone = terminalZone();
        sim_ = std::make_unique<Simulator>(std::move(scenario), std::move(options));
        SimClient entry;
        ASSERT_TRUE(entry.connect(sim_->address(SimRole::entryPoint), true));
        auto reply = entry.logon("demo", "demo");
        ASSERT_NE(reply, nullptr);
        ASSERT_EQ(reply->type(), rawType(MessageID::logon));
        accessToken_ = getString(*reply, FieldID::accessToken).value_or("");
        ASSERT_TRUE(client_.connect(sim_->address(SimRole::tradeNode), true));
        auto logon = client_.tokenLogon("demo", accessToken_);
        ASSERT_NE(logon, nullptr);
        ASSERT_EQ(logon->type(), rawType(MessageID::logon));
    }

    // Waits until `count` order messages arrived after those already read;
    // answers them as raw messages (fewer when they do not come).
    std::vector<std::shared_ptr<Message>> nextOrderMessages(size_t count,
                                                            std::chrono::milliseconds timeout = 2s) {
        std::vector<std::shared_ptr<Message>> found;
        client_.journal().waitUntil(
            [&](const auto& messages, const auto&) {
                found.clear();
                size_t seen = 0;
                for (const auto& message : messages) {
                    if (message->type() != rawType(MessageID::openOrder))
                        continue;
                    if (seen++ >= read_)
                        found.push_back(message);
                }
                return found.size() >= count;
            },
            timeout);
        read_ += found.size();
        return found;
    }

    std::vector<std::shared_ptr<OrderMessage>> nextOrders(size_t count,
                                                          std::chrono::milliseconds timeout = 2s) {
        std::vector<std::shared_ptr<OrderMessage>> decoded;
        for (const auto& message : nextOrderMessages(count, timeout))
            decoded.push_back(OrderMessageDecoder::decode(*message));
        return decoded;
    }

    // Nothing more arrives for a while: everything the simulator does for one
    // request or price is sent in one go, so a short wait is enough.
    void expectNoMoreOrders() {
        const auto extra = nextOrderMessages(1, 300ms);
        EXPECT_TRUE(extra.empty()) << "unexpected order message " << extra.front()->fullDescription();
    }

    // The first message of the type from the connection's journal, waiting for it.
    std::shared_ptr<Message> waitForType(MessageID type) { return client_.waitFor(type, 2s); }

    std::unique_ptr<Simulator> sim_;
    std::string accessToken_;
    SimClient client_;
    size_t read_ = 0;
};

bool eventually(const std::function<bool()>& condition) {
    const auto end = quantelo::test::deadlineAfter(2s);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

std::vector<OrderStatus> statusesOf(const std::vector<std::shared_ptr<OrderMessage>>& orders) {
    std::vector<OrderStatus> out;
    for (const auto& order : orders)
        out.push_back(order->status.value_or(OrderStatus::none));
    return out;
}

// Limit and stop orders wait until the price crosses them and fill at the
// quote of the crossing side; a move that does not cross leaves them working.
TEST_F(OrderEngineTest, OrdersFillWhenThePriceCrosses) {
    struct Case {
        const char* name;
        int8_t type;
        int8_t side;
        double price;
        // bid, ask that do not reach the order, then bid, ask that do
        double stillBid, stillAsk, crossBid, crossAsk;
        double fillPrice;
    };
    const Case cases[] = {
        {"buy limit: ask at or below", 3, 0, 1.0830, 1.0833, 1.0835, 1.0828, 1.0830, 1.0830},
        {"sell limit: bid at or above", 3, 1, 1.0860, 1.0857, 1.0859, 1.0861, 1.0863, 1.0861},
        {"buy stop: ask at or above", 2, 0, 1.0860, 1.0850, 1.0852, 1.0858, 1.0860, 1.0860},
        {"sell stop: bid at or below", 2, 1, 1.0820, 1.0825, 1.0827, 1.0819, 1.0821, 1.0819},
    };
    int32_t requestId = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim_->setQuote(kRoute, kEurUsd, 1.0842, 1.0844);
        client_.send(
            newOrderRequest({OrderSpec().type(c.type).side(c.side).amount(2).price(c.price)}, ++requestId));
        const auto placed = nextOrderMessages(2);
        ASSERT_EQ(placed.size(), 2u);
        // The first answer carries the request's id, later ones none.
        EXPECT_EQ(getInt32(*placed[0], FieldID::requestId), requestId);
        EXPECT_FALSE(getInt32(*placed[1], FieldID::requestId).has_value());
        const auto accepted = OrderMessageDecoder::decode(*placed[1]);
        EXPECT_EQ(OrderMessageDecoder::decode(*placed[0])->status, OrderStatus::new_);
        EXPECT_EQ(accepted->status, OrderStatus::accepted);
        EXPECT_EQ(accepted->executionType, OrderStatus::accepted);
        EXPECT_EQ(accepted->accountId, kAccount);
        ASSERT_TRUE(accepted->symbolId.has_value());
        EXPECT_EQ(accepted->symbolId->tradableID(), kEurUsd);
        EXPECT_EQ(accepted->price, c.price);
        EXPECT_EQ(accepted->orderType, static_cast<OrderType>(c.type));
        EXPECT_EQ(accepted->createdBy, "demo");

        sim_->setQuote(kRoute, kEurUsd, c.stillBid, c.stillAsk);
        sim_->setQuote(kRoute, kEurUsd, c.crossBid, c.crossAsk);
        const auto filled = nextOrders(1);
        ASSERT_EQ(filled.size(), 1u);
        EXPECT_EQ(filled[0]->orderId, accepted->orderId);
        EXPECT_EQ(filled[0]->status, OrderStatus::filled);
        EXPECT_EQ(filled[0]->executionType, OrderStatus::filled);
        EXPECT_EQ(filled[0]->filledAmount, 2.0);
        EXPECT_EQ(filled[0]->lastAmount, 2.0);
        EXPECT_EQ(filled[0]->lastPrice, c.fillPrice);
        expectNoMoreOrders();
    }
    EXPECT_EQ(client_.journal().codingErrors(), 0);
}

// The demo as `make run` starts it: its price walk moves the quotes of the
// instruments someone watches, and each step is matched against the
// working orders and the active alerts, as a price the test sets is.
class WalkingOrderEngineTest : public OrderEngineTest {
protected:
    std::optional<int64_t> walkMilliseconds() const override { return 5; }

    void SetUp() override {
        OrderEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        // A quote connection watches EUR/USD: the walk steps it.
        ASSERT_TRUE(quotes_.connect(sim_->address(SimRole::quoteNode), true));
        auto logon = quotes_.tokenLogon("demo", accessToken_, kModeQuote);
        ASSERT_NE(logon, nullptr);
        ASSERT_EQ(logon->type(), rawType(MessageID::logon));
        auto subscribe = std::make_shared<Message>(rawType(MessageID::subscribe));
        addMessageType(*subscribe, rawType(MessageID::subscribe));
        setInt32(*subscribe, FieldID::requestId, 30);
        setInt8(*subscribe, FieldID::subscriptionAction, 0);
        Group& group = *subscribe->addGroup(static_cast<int32_t>(rawValue(GroupType::fieldSubscribe)));
        setInt32(group, FieldID::subscriptionType, 1);
        setInt32(group, FieldID::routeId, kRoute);
        setInt64(group, FieldID::tradableInstrumentId, kEurUsd);
        quotes_.send(subscribe);
        ASSERT_TRUE(eventually([&] {
            const auto last = sim_->lastQuote(kRoute, kEurUsd);
            return last && last->sequence > 0;
        })) << "the walk stepped the watched instrument";
        const Scenario demo = loadScenario(scenarioFile(scenarioName()));
        for (const QuoteInstrument& instrument : demo.quotes.instruments) {
            if (instrument.route == kRoute && instrument.tradableId == kEurUsd) {
                step_ = instrument.step;
            }
        }
        ASSERT_GT(step_, 0);
    }

    SimClient quotes_;
    // The walk's step of EUR/USD: each of its moves is one step up, one
    // down, or none.
    double step_ = 0;
};

// A buy limit a step below the ask and a sell limit a step above the bid:
// the walk's next move crosses one of them. Rounds of such pairs go on until
// the walk has filled a buy and a sell.
TEST_F(WalkingOrderEngineTest, ThePriceWalkFillsWorkingOrdersItCrosses) {
    std::map<int64_t, int8_t> sides;
    size_t placed = 0;
    std::set<int8_t> filledSides;
    int32_t requestId = 40;
    const auto deadline = quantelo::test::deadlineAfter(60s);
    while (filledSides.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        const auto now = sim_->lastQuote(kRoute, kEurUsd);
        ASSERT_TRUE(now);
        client_.send(newOrderRequest({OrderSpec().type(3).side(0).amount(1).price(now->ask - step_),
                                      OrderSpec().type(3).side(1).amount(1).price(now->bid + step_)},
                                     ++requestId));
        bool filledThisRound = false;
        while (!filledThisRound && std::chrono::steady_clock::now() < deadline) {
            for (const auto& order : nextOrders(1, 1s)) {
                if (order->status == OrderStatus::new_) {
                    // The pair's orders come new in the request's order.
                    sides[order->orderId] = placed++ % 2 == 0 ? 0 : 1;
                } else if (order->status == OrderStatus::filled) {
                    ASSERT_TRUE(sides.count(order->orderId)) << "a fill of an order not placed";
                    filledSides.insert(sides[order->orderId]);
                    filledThisRound = true;
                }
            }
        }
    }
    EXPECT_EQ(filledSides, (std::set<int8_t>{0, 1})) << "the walk filled a buy limit and a sell limit";
    EXPECT_EQ(client_.journal().codingErrors(), 0);
}

// An alert above the bid by half a step and one below it: the walk's next
// move meets one of them, which fires once. Rounds of such pairs go on until
// the walk has fired an alert of each side.
TEST_F(WalkingOrderEngineTest, ThePriceWalkFiresTheAlertsItMeets) {
    constexpr int8_t kBid = 1;
    constexpr int8_t kMore = 0;
    constexpr int8_t kLess = 1;
    constexpr int8_t kCreated = 4;
    constexpr int8_t kExecuted = 2;
    std::map<int64_t, int8_t> conditions;
    std::map<int64_t, int> executions;
    std::set<int8_t> firedConditions;
    size_t read = 0;
    int32_t requestId = 60;
    const auto create = [&](int8_t condition, double level) {
        auto request = std::make_shared<Message>(rawType(MessageID::createAlort));
        addMessageType(*request, rawType(MessageID::createAlort));
        setInt32(*request, FieldID::requestId, ++requestId);
        setInt32(*request, FieldID::routeId, kRoute);
        setInt64(*request, FieldID::tradableInstrumentId, kEurUsd);
        setInt8(*request, FieldID::alortType, kBid);
        setInt8(*request, FieldID::alortCondition, condition);
        setDouble(*request, FieldID::alortValue, level);
        setString(*request, FieldID::text, condition == kMore ? "above" : "below");
        client_.send(request);
    };
    const auto deadline = quantelo::test::deadlineAfter(60s);
    while (firedConditions.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        const auto now = sim_->lastQuote(kRoute, kEurUsd);
        ASSERT_TRUE(now);
        create(kMore, now->bid + step_ / 2);
        create(kLess, now->bid - step_ / 2);
        bool firedThisRound = false;
        while (!firedThisRound && std::chrono::steady_clock::now() < deadline) {
            client_.journal().waitUntil(
                [&](const auto& messages, const auto&) {
                    size_t seen = 0;
                    for (const auto& message : messages) {
                        if (message->type() != rawType(MessageID::alort) || seen++ < read)
                            continue;
                        ++read;
                        const auto id = getInt64(*message, FieldID::alortId).value_or(-1);
                        const auto event = getInt8(*message, FieldID::alortEvent);
                        const auto text = getString(*message, FieldID::text).value_or("");
                        if (event == kCreated && (text == "above" || text == "below")) {
                            conditions[id] = text == "above" ? kMore : kLess;
                        } else if (event == kExecuted && conditions.count(id)) {
                            ++executions[id];
                            firedConditions.insert(conditions[id]);
                            firedThisRound = true;
                        }
                    }
                    return firedThisRound;
                },
                1s);
        }
    }
    EXPECT_EQ(firedConditions, (std::set<int8_t>{kMore, kLess})) << "the walk fired an alert above and below";
    for (const auto& [id, count] : executions) {
        EXPECT_EQ(count, 1) << "alert " << id << " fired once";
    }
    EXPECT_EQ(client_.journal().codingErrors(), 0);
}

// Every instrument the demo quotes, not the first alone: once watched, its
// walk fills the working limits it crosses and fires the alerts it meets,
// and an alert that carries an order places it. Each round puts, on each
// instrument not yet done, a limit pair a step inside the quotes and a
// notify-and-place alert pair half a step from the bid, whose orders are
// named after the instrument.
TEST_F(WalkingOrderEngineTest, ThePriceWalkFillsAndPlacesAlertOrdersOnEveryInstrumentItQuotes) {
    const Scenario demo = loadScenario(scenarioFile(scenarioName()));
    ASSERT_GT(demo.quotes.instruments.size(), 1u);
    struct Walked {
        int32_t route;
        int64_t tradable;
        double step;
        bool filled = false;
        bool alertPlaced = false;
    };
    std::map<int64_t, Walked> walked;
    for (const QuoteInstrument& instrument : demo.quotes.instruments) {
        walked[instrument.tradableId] = {instrument.route, instrument.tradableId, instrument.step};
        if (instrument.tradableId == kEurUsd)
            continue; // watched by the fixture
        auto subscribe = std::make_shared<Message>(rawType(MessageID::subscribe));
        addMessageType(*subscribe, rawType(MessageID::subscribe));
        setInt32(*subscribe, FieldID::requestId, 70 + static_cast<int32_t>(walked.size()));
        setInt8(*subscribe, FieldID::subscriptionAction, 0);
        Group& group = *subscribe->addGroup(static_cast<int32_t>(rawValue(GroupType::fieldSubscribe)));
        setInt32(group, FieldID::subscriptionType, 1);
        setInt32(group, FieldID::routeId, instrument.route);
        setInt64(group, FieldID::tradableInstrumentId, instrument.tradableId);
        quotes_.send(subscribe);
    }
    const auto done = [&] {
        return std::all_of(walked.begin(), walked.end(),
                           [](const auto& entry) { return entry.second.filled && entry.second.alertPlaced; });
    };
    const auto alertOrderName = [](int64_t tradable) { return "alert-" + std::to_string(tradable); };
    std::map<int64_t, int64_t> limitOf; // a placed limit's order id: its instrument
    int32_t requestId = 100;
    size_t read = 0;
    const auto deadline = quantelo::test::deadlineAfter(60s);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        for (const auto& [tradable, instrument] : walked) {
            const auto now = sim_->lastQuote(instrument.route, tradable);
            if (!now || now->sequence == 0)
                continue; // not stepped yet
            if (!instrument.filled) {
                client_.send(newOrderRequest({OrderSpec()
                                                  .route(instrument.route)
                                                  .tradable(tradable)
                                                  .type(3)
                                                  .side(0)
                                                  .price(now->ask - instrument.step),
                                              OrderSpec()
                                                  .route(instrument.route)
                                                  .tradable(tradable)
                                                  .type(3)
                                                  .side(1)
                                                  .price(now->bid + instrument.step)},
                                             ++requestId));
            }
            if (!instrument.alertPlaced) {
                for (const int8_t condition : {int8_t{0}, int8_t{1}}) {
                    auto alert = std::make_shared<Message>(rawType(MessageID::createAlort));
                    addMessageType(*alert, rawType(MessageID::createAlort));
                    setInt32(*alert, FieldID::requestId, ++requestId);
                    setInt32(*alert, FieldID::routeId, instrument.route);
                    setInt64(*alert, FieldID::tradableInstrumentId, tradable);
                    setInt8(*alert, FieldID::alortType, 1); // the bid
                    setInt8(*alert, FieldID::alortCondition, condition);
                    setDouble(*alert, FieldID::alortValue,
                              condition == 0 ? now->bid + instrument.step / 2
                                             : now->bid - instrument.step / 2);
                    setInt8(*alert, FieldID::alortAction, 0); // notify and place the order
                    addOrderGroup(*alert, OrderSpec()
                                              .route(instrument.route)
                                              .tradable(tradable)
                                              .type(1)
                                              .clientOrderId(alertOrderName(tradable)));
                    client_.send(alert);
                }
            }
        }
        // What the round brought, for up to a second.
        client_.journal().waitUntil(
            [&](const auto& messages, const auto&) {
                size_t seen = 0;
                for (const auto& message : messages) {
                    if (message->type() != rawType(MessageID::openOrder) || seen++ < read)
                        continue;
                    ++read;
                    const auto order = OrderMessageDecoder::decode(*message);
                    if (!order || !order->symbolId)
                        continue;
                    const int64_t tradable = order->symbolId->tradableID();
                    if (!walked.count(tradable))
                        continue;
                    if (order->clientOrderId.value_or("") == alertOrderName(tradable)) {
                        walked[tradable].alertPlaced = true;
                    } else if (order->status == OrderStatus::new_) {
                        limitOf[order->orderId] = tradable;
                    } else if (order->status == OrderStatus::filled && limitOf.count(order->orderId)) {
                        walked[limitOf[order->orderId]].filled = true;
                    }
                }
                return done();
            },
            1s);
    }
    for (const auto& [tradable, instrument] : walked) {
        EXPECT_TRUE(instrument.filled) << "the walk filled a limit of " << tradable;
        EXPECT_TRUE(instrument.alertPlaced) << "an alert of " << tradable << " placed its order";
    }
    EXPECT_EQ(client_.journal().codingErrors(), 0);
}

TEST_F(OrderEngineTest, MarketOrdersFillAtOnceAtTheQuote) {
    client_.send(
        newOrderRequest({OrderSpec().type(1).side(0).amount(3), OrderSpec().type(1).side(1).amount(1)}, 7));
    const auto orders = nextOrders(6);
    ASSERT_EQ(orders.size(), 6u);
    EXPECT_EQ(statusesOf(orders),
              (std::vector<OrderStatus>{OrderStatus::new_, OrderStatus::new_, OrderStatus::accepted,
                                        OrderStatus::accepted, OrderStatus::filled, OrderStatus::filled}));
    EXPECT_NE(orders[0]->orderId, orders[1]->orderId);
    EXPECT_EQ(orders[4]->orderId, orders[0]->orderId);
    EXPECT_EQ(orders[4]->lastPrice, 1.0844); // the buy at the ask
    EXPECT_EQ(orders[5]->lastPrice, 1.0842); // the sell at the bid
    EXPECT_EQ(orders[4]->filledAmount, 3.0);
}

// The scenario's scripts: a partial fill then the rest; a partial fill that
// leaves the order working until it is cancelled.
TEST_F(OrderEngineTest, ScriptedPartialFills) {
    client_.send(newOrderRequest({OrderSpec().type(3).side(0).amount(7).price(1.0800)}, 11));
    auto orders = nextOrders(4);
    ASSERT_EQ(orders.size(), 4u);
    EXPECT_EQ(statusesOf(orders), (std::vector<OrderStatus>{OrderStatus::new_, OrderStatus::accepted,
                                                            OrderStatus::partFilled, OrderStatus::filled}));
    EXPECT_EQ(orders[2]->executionType, OrderStatus::partFilled);
    EXPECT_EQ(orders[2]->lastAmount, 3.0);
    EXPECT_EQ(orders[2]->filledAmount, 3.0);
    EXPECT_EQ(orders[2]->lastPrice, 1.0841);
    EXPECT_EQ(orders[3]->lastAmount, 4.0);
    EXPECT_EQ(orders[3]->filledAmount, 7.0);
    EXPECT_EQ(orders[3]->lastPrice, 1.0842);

    client_.send(newOrderRequest({OrderSpec().type(3).side(0).amount(9).price(1.0800)}, 12));
    orders = nextOrders(3);
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(orders.back()->status, OrderStatus::partFilled);
    EXPECT_EQ(orders.back()->filledAmount, 4.0);
    expectNoMoreOrders();
    client_.send(cancelRequest(orders.back()->orderId, 13));
    const auto cancelled = nextOrders(1);
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0]->status, OrderStatus::cancelled);
    EXPECT_EQ(cancelled[0]->filledAmount, 4.0);
}

// Each refusal is one order message with status refused, its reason as the
// comment and the request's id; nothing is left working.
TEST_F(OrderEngineTest, RefusedOrders) {
    struct Case {
        const char* name;
        OrderSpec order;
        std::string comment;
    };
    const Case cases[] = {
        {"unknown instrument", OrderSpec().type(3).price(1.0).tradable(4242), "Unknown instrument"},
        {"above the quantity limit", OrderSpec().type(1).amount(501),
         "The quantity is above the limit of 500"},
        {"limit without a price", OrderSpec().type(3), "The order needs a price"},
        {"scripted", OrderSpec().type(3).amount(13).price(1.08), "Refused by the risk desk"},
    };
    int32_t requestId = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client_.send(newOrderRequest({c.order}, ++requestId));
        const auto refused = nextOrderMessages(1);
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(getInt32(*refused[0], FieldID::requestId), requestId);
        const auto order = OrderMessageDecoder::decode(*refused[0]);
        EXPECT_EQ(order->status, OrderStatus::refused);
        EXPECT_EQ(order->executionType, OrderStatus::refused);
        EXPECT_GT(order->orderId, 0);
        EXPECT_EQ(order->comment, c.comment);
    }
    // Nothing works on: a price that would fill everything fills nothing.
    sim_->setQuote(kRoute, kEurUsd, 0.5, 0.5001);
    expectNoMoreOrders();
}

TEST_F(OrderEngineTest, CancelAndUnknownOrders) {
    client_.send(newOrderRequest({OrderSpec().type(3).side(0).price(1.0700)}, 1));
    const auto placed = nextOrders(2);
    ASSERT_EQ(placed.size(), 2u);
    client_.send(cancelRequest(placed[0]->orderId, 2));
    const auto cancelled = nextOrderMessages(1);
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(getInt32(*cancelled[0], FieldID::requestId), 2);
    EXPECT_EQ(OrderMessageDecoder::decode(*cancelled[0])->status, OrderStatus::cancelled);

    // A cancelled order is gone: cancelling or replacing it again is rejected.
    client_.send(cancelRequest(placed[0]->orderId, 3));
    auto reject = waitForType(MessageID::businessReject);
    ASSERT_NE(reject, nullptr);
    EXPECT_EQ(getInt32(*reject, FieldID::requestId), 3);
    EXPECT_EQ(getString(*reject, FieldID::comment), "Unknown order");
    auto replace = replaceRequest(placed[0]->orderId, 4);
    setDouble(*replace, FieldID::price, 1.0);
    client_.send(replace);
    ASSERT_TRUE(client_.journal().waitUntil([](const auto& messages, const auto&) {
        int rejects = 0;
        for (const auto& message : messages)
            rejects += message->type() == rawType(MessageID::businessReject) ? 1 : 0;
        return rejects == 2;
    }));
    sim_->setQuote(kRoute, kEurUsd, 1.0600, 1.0602);
    expectNoMoreOrders();
}

// The working orders of the transfer are the node's own: their user replaces
// and cancels them (both were "Unknown order"). Until then they rest at their
// price; once replaced they work like any other.
TEST_F(OrderEngineTest, TheTransfersOrdersAreReplacedAndCancelled) {
    constexpr int64_t kFuture = 2001;
    sim_->setQuote(kRoute, kFuture, 6000.0, 6000.25);
    expectNoMoreOrders();

    auto replace = replaceRequest(5001, 1);
    setDouble(*replace, FieldID::price, 1.0700);
    client_.send(replace);
    const auto replaced = nextOrderMessages(1);
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(getInt32(*replaced[0], FieldID::requestId), 1);
    const auto decoded = OrderMessageDecoder::decode(*replaced[0]);
    EXPECT_EQ(decoded->orderId, 5001);
    EXPECT_EQ(decoded->status, OrderStatus::replaced);
    EXPECT_EQ(decoded->price, 1.0700);
    EXPECT_EQ(decoded->accountId, kAccount);
    EXPECT_EQ(decoded->amount, 1.0);
    expectNoMoreOrders();
    sim_->setQuote(kRoute, kEurUsd, 1.0697, 1.0699);
    const auto filled = nextOrders(1);
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_EQ(filled[0]->orderId, 5001);
    EXPECT_EQ(filled[0]->status, OrderStatus::filled);

    client_.send(cancelRequest(5002, 2));
    const auto cancelled = nextOrderMessages(1);
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(getInt32(*cancelled[0], FieldID::requestId), 2);
    EXPECT_EQ(OrderMessageDecoder::decode(*cancelled[0])->orderId, 5002);
    EXPECT_EQ(OrderMessageDecoder::decode(*cancelled[0])->status, OrderStatus::cancelled);
    EXPECT_EQ(client_.waitFor(MessageID::businessReject, 300ms), nullptr);

    // Orders placed later take ids of their own.
    client_.send(newOrderRequest({OrderSpec().type(3).side(0).price(1.0500)}, 3));
    const auto placed = nextOrders(2);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_GE(placed[0]->orderId, 900001);
}

TEST_F(OrderEngineTest, ReplaceMovesTheOrderAndCanFillIt) {
    client_.send(newOrderRequest({OrderSpec().type(3).side(0).amount(2).price(1.0800)}, 1));
    const auto placed = nextOrders(2);
    ASSERT_EQ(placed.size(), 2u);

    // A quantity not above zero is rejected; the order is unchanged.
    auto bad = replaceRequest(placed[0]->orderId, 2);
    setDouble(*bad, FieldID::amount, 0);
    client_.send(bad);
    auto reject = waitForType(MessageID::businessReject);
    ASSERT_NE(reject, nullptr);
    EXPECT_EQ(getInt32(*reject, FieldID::requestId), 2);

    auto replace = replaceRequest(placed[0]->orderId, 3);
    setDouble(*replace, FieldID::amount, 5);
    setDouble(*replace, FieldID::price, 1.0810);
    client_.send(replace);
    auto replaced = nextOrderMessages(1);
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(getInt32(*replaced[0], FieldID::requestId), 3);
    const auto decoded = OrderMessageDecoder::decode(*replaced[0]);
    EXPECT_EQ(decoded->status, OrderStatus::replaced);
    EXPECT_EQ(decoded->executionType, OrderStatus::replaced);
    EXPECT_EQ(decoded->price, 1.0810);
    EXPECT_EQ(decoded->amount, 5.0);
    expectNoMoreOrders();

    // Replaced above the ask, it fills at once.
    replace = replaceRequest(placed[0]->orderId, 4);
    setDouble(*replace, FieldID::price, 1.0850);
    client_.send(replace);
    const auto orders = nextOrders(2);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(statusesOf(orders), (std::vector<OrderStatus>{OrderStatus::replaced, OrderStatus::filled}));
    EXPECT_EQ(orders[1]->lastPrice, 1.0844);
    EXPECT_EQ(orders[1]->filledAmount, 5.0);
}

// Two orders bound as one-cancels-other: the fill of one cancels the other,
// and so does the cancel of one.
TEST_F(OrderEngineTest, OneCancelsOther) {
    const std::vector<OrderSpec> pair = {
        OrderSpec().type(2).side(1).price(1.0820).clientOrderId("stop").linkTo("take"),
        OrderSpec().type(3).side(1).price(1.0860).clientOrderId("take").linkTo("stop"),
    };
    client_.send(newOrderRequest(pair, 1));
    auto orders = nextOrders(4);
    ASSERT_EQ(orders.size(), 4u);
    const int64_t stop = orders[0]->orderId;
    const int64_t take = orders[1]->orderId;
    EXPECT_EQ(orders[0]->boundToOrderId, take);
    EXPECT_EQ(orders[1]->boundToOrderId, stop);
    EXPECT_EQ(orders[0]->clientOrderId, "stop");

    sim_->setQuote(kRoute, kEurUsd, 1.0861, 1.0863);
    orders = nextOrders(2);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0]->orderId, take);
    EXPECT_EQ(orders[0]->status, OrderStatus::filled);
    EXPECT_EQ(orders[1]->orderId, stop);
    EXPECT_EQ(orders[1]->status, OrderStatus::cancelled);
    sim_->setQuote(kRoute, kEurUsd, 1.0810, 1.0812);
    expectNoMoreOrders();

    sim_->setQuote(kRoute, kEurUsd, 1.0842, 1.0844);
    client_.send(newOrderRequest(pair, 2));
    orders = nextOrders(4);
    ASSERT_EQ(orders.size(), 4u);
    client_.send(cancelRequest(orders[1]->orderId, 3));
    const auto cancelled = nextOrders(2);
    ASSERT_EQ(cancelled.size(), 2u);
    EXPECT_EQ(statusesOf(cancelled),
              (std::vector<OrderStatus>{OrderStatus::cancelled, OrderStatus::cancelled}));
    EXPECT_EQ(cancelled[0]->orderId, orders[1]->orderId);
    EXPECT_EQ(cancelled[1]->orderId, orders[0]->orderId);

    // A pair with one refused order is refused whole.
    auto refusedPair = pair;
    refusedPair[1].tradable(4242);
    client_.send(newOrderRequest(refusedPair, 4));
    EXPECT_EQ(statusesOf(nextOrders(2)),
              (std::vector<OrderStatus>{OrderStatus::refused, OrderStatus::refused}));
}

// A stop-limit is activated at its stop price and then works as a limit.
TEST_F(OrderEngineTest, StopLimitIsActivatedIntoALimit) {
    client_.send(newOrderRequest({OrderSpec().type(4).side(0).amount(1).price(1.0852).stopPrice(1.0850)}, 1));
    auto orders = nextOrders(2);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[1]->stopPrice, 1.0850);
    EXPECT_EQ(orders[1]->isActivated, false);

    sim_->setQuote(kRoute, kEurUsd, 1.0853, 1.0855);
    orders = nextOrders(1);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0]->status, OrderStatus::activated);
    EXPECT_EQ(orders[0]->executionType, OrderStatus::activated);
    EXPECT_EQ(orders[0]->isActivated, true);
    expectNoMoreOrders(); // the ask is above the limit

    sim_->setQuote(kRoute, kEurUsd, 1.0849, 1.0851);
    orders = nextOrders(1);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0]->status, OrderStatus::filled);
    EXPECT_EQ(orders[0]->lastPrice, 1.0851);
}

// A sell trailing stop 20 ticks under the bid follows a rising bid, stays when
// the bid falls back, and fills when the bid falls through it.
TEST_F(OrderEngineTest, TrailingStopFollowsThePrice) {
    client_.send(newOrderRequest({OrderSpec().type(5).side(1).amount(1).trailingOffset(20)}, 1));
    auto orders = nextOrders(2);
    ASSERT_EQ(orders.size(), 2u);
    ASSERT_TRUE(orders[1]->price.has_value());
    EXPECT_NEAR(*orders[1]->price, 1.0840, 1e-9);
    EXPECT_EQ(orders[1]->trailingOffset, 20.0);

    sim_->setQuote(kRoute, kEurUsd, 1.0850, 1.0852);
    orders = nextOrders(1);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0]->executionType, OrderStatus::restated);
    EXPECT_NEAR(orders[0]->price.value_or(0), 1.0848, 1e-9);

    sim_->setQuote(kRoute, kEurUsd, 1.0849, 1.0851);
    expectNoMoreOrders();

    sim_->setQuote(kRoute, kEurUsd, 1.0847, 1.0849);
    orders = nextOrders(1);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0]->status, OrderStatus::filled);
    EXPECT_EQ(orders[0]->lastPrice, 1.0847);
}

TEST_F(OrderEngineTest, MarginCheckIsAnswered) {
    auto request = std::make_shared<Message>(rawType(MessageID::checkMarginRequest));
    addMessageType(*request, rawType(MessageID::checkMarginRequest));
    setInt32(*request, FieldID::requestId, 77);
    for (const int8_t side : {0, 1}) {
        Group& group = *request->addGroup(static_cast<int32_t>(rawValue(GroupType::margin)));
        setDouble(group, FieldID::amount, 2);
        setInt8(group, FieldID::operationMode, static_cast<int8_t>(side + 1));
        setInt8(group, FieldID::orderType, 3);
        setDouble(group, FieldID::price, 1.0844);
        setInt8(group, FieldID::operationType, side);
        setInt32(group, FieldID::routeId, kRoute);
        setInt64(group, FieldID::tradableInstrumentId, kEurUsd);
        setInt32(group, FieldID::accountId, kAccount);
    }
    client_.send(request);
    auto reply = waitForType(MessageID::checkMarginResp);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(getInt32(*reply, FieldID::requestId), 77);
    const auto decoded = CheckMarginResponseDecoder::decode(*reply);
    ASSERT_EQ(decoded->marginGroups.size(), 2u);
    const double init = 2 * 1.0844 * 0.02; // the demo's margin rate
    for (size_t i = 0; i < 2; ++i) {
        const MarginGroup& group = decoded->marginGroups[i];
        EXPECT_EQ(group.accountID, kAccount);
        EXPECT_EQ(group.symbolID.tradableID(), kEurUsd);
        EXPECT_EQ(group.orderType, OrderType::limit);
        EXPECT_EQ(group.operationType, i == 0 ? MarketOperationType::buy : MarketOperationType::sell);
        EXPECT_DOUBLE_EQ(group.buyInitMargin.value_or(NAN), init);
        EXPECT_DOUBLE_EQ(group.sellSuppMargin.value_or(NAN), init / 2);
        EXPECT_EQ(group.availableMargin, 250000.0);
    }
}

// The demo with the full margin answer and more accounts.
class MarginAnswerTest : public OrderEngineTest {
protected:
    const char* scenarioName() const override { return "demo-margin.json"; }

    // A margin check of a limit order of 4 at 1.0850 for the account, for
    // both sides, as the order entry asks.
    void askMargin(int32_t account, int32_t requestId) {
        auto request = std::make_shared<Message>(rawType(MessageID::checkMarginRequest));
        addMessageType(*request, rawType(MessageID::checkMarginRequest));
        setInt32(*request, FieldID::requestId, requestId);
        for (const int8_t mode : {1, 2}) {
            Group& group = *request->addGroup(static_cast<int32_t>(rawValue(GroupType::margin)));
            setDouble(group, FieldID::amount, 4);
            setInt8(group, FieldID::orderType, 3);
            setDouble(group, FieldID::price, 1.0850);
            setInt8(group, FieldID::operationType, 0);
            setInt8(group, FieldID::operationMode, mode);
            setInt32(group, FieldID::routeId, kRoute);
            setInt64(group, FieldID::tradableInstrumentId, kEurUsd);
            setInt32(group, FieldID::accountId, account);
        }
        client_.send(request);
    }

    std::shared_ptr<Message> answerTo(int32_t requestId, std::chrono::milliseconds timeout = 2s) {
        std::shared_ptr<Message> found;
        client_.journal().waitUntil(
            [&](const auto& messages, const auto&) {
                for (const auto& message : messages)
                    if (message->type() == rawType(MessageID::checkMarginResp) &&
                        getInt32(*message, FieldID::requestId) == requestId)
                        found = message;
                return found != nullptr;
            },
            timeout);
        return found;
    }
};

// The buy and the sell group at their own rates, each with the per-lot, per-fill
// and percent fees and both swaps; the buying-power name only for the account
// whose asset account has buying-power entries; no answer for an account the
// platform does not hold.
TEST_F(MarginAnswerTest, TheNodeWorksOutTheFullAnswerFromTheScenario) {
    const double value = 4 * 1.0850;
    struct Case {
        int32_t account;
        std::optional<std::string> buyingPower;
    };
    int32_t requestId = 80;
    for (const Case& c : {Case{1001, std::nullopt}, Case{1003, std::nullopt}, Case{1004, "Equities"}}) {
        SCOPED_TRACE(c.account);
        askMargin(c.account, ++requestId);
        auto reply = answerTo(requestId);
        ASSERT_NE(reply, nullptr);
        const auto decoded = CheckMarginResponseDecoder::decode(*reply);
        ASSERT_EQ(decoded->marginGroups.size(), 2u);
        const MarginGroup& buy = decoded->marginGroups[0];
        const MarginGroup& sell = decoded->marginGroups[1];
        EXPECT_EQ(buy.operationMode, OperationMode::buy);
        EXPECT_EQ(sell.operationMode, OperationMode::sell);
        EXPECT_DOUBLE_EQ(buy.buyInitMargin.value_or(NAN), value * 0.02);
        EXPECT_DOUBLE_EQ(sell.sellInitMargin.value_or(NAN), value * 0.05);
        for (const MarginGroup* group : {&buy, &sell}) {
            EXPECT_EQ(group->accountID, c.account);
            EXPECT_EQ(group->swapBuy, -0.5);
            EXPECT_EQ(group->swapSell, 0.25);
            EXPECT_EQ(group->buyingPowerName, c.buyingPower);
            ASSERT_EQ(group->commissionResponses.size(), 3u);
            EXPECT_EQ(group->commissionResponses[0].commissionType, KXCommissionType::perLot);
            EXPECT_DOUBLE_EQ(group->commissionResponses[0].amount.value_or(NAN), 8.0);
            EXPECT_EQ(group->commissionResponses[1].commissionType, KXCommissionType::perFill);
            EXPECT_DOUBLE_EQ(group->commissionResponses[1].amount.value_or(NAN), 1.0);
            EXPECT_EQ(group->commissionResponses[2].commissionType, KXCommissionType::percent);
            EXPECT_DOUBLE_EQ(group->commissionResponses[2].amount.value_or(NAN), value * 0.001);
            EXPECT_EQ(group->commissionResponses[2].assetID, 1);
        }
    }
    askMargin(4242, 99);
    EXPECT_EQ(answerTo(99, 400ms), nullptr);
}

// The orders of a connection that closed report on the login's next trade connection.
TEST_F(OrderEngineTest, OrdersOutliveTheirConnection) {
    auto placing = std::make_unique<SimClient>();
    ASSERT_TRUE(placing->connect(sim_->address(SimRole::tradeNode), true));
    ASSERT_NE(placing->tokenLogon("demo", accessToken_), nullptr);
    placing->send(newOrderRequest({OrderSpec().type(3).side(0).price(1.0830)}, 1));
    ASSERT_TRUE(placing->journal().waitUntil([](const auto& messages, const auto&) {
        int orders = 0;
        for (const auto& message : messages)
            orders += message->type() == rawType(MessageID::openOrder) ? 1 : 0;
        return orders == 2;
    }));
    placing.reset();
    ASSERT_TRUE(eventually([&] {
        int open = 0;
        for (const auto& connection : sim_->connections())
            open += connection.open && connection.role == SimRole::tradeNode ? 1 : 0;
        return open == 1;
    }));

    sim_->setQuote(kRoute, kEurUsd, 1.0828, 1.0830);
    const auto filled = nextOrders(1);
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_EQ(filled[0]->status, OrderStatus::filled);
}

// Orders and margin checks are for logged-on trade connections only.
TEST_F(OrderEngineTest, NothingBeforeLogon) {
    SimClient stranger;
    ASSERT_TRUE(stranger.connect(sim_->address(SimRole::tradeNode), true));
    ASSERT_NE(stranger.hello(), nullptr);
    stranger.send(newOrderRequest({OrderSpec().type(1)}, 1));
    EXPECT_EQ(stranger.waitFor(MessageID::openOrder, 300ms), nullptr);
}

} // namespace
} // namespace quantelo::sim

namespace quantelo::sim {
namespace {

using namespace test;

// Every fill is followed at once by its trade on the connection that placed
// the order; a script step may send the trade without its side or with a
// repeated id.
TEST_F(OrderEngineTest, EveryFillSendsItsTradeRightAfterIt) {
    SimClient other;
    ASSERT_TRUE(other.connect(sim_->address(SimRole::tradeNode), true));
    ASSERT_NE(other.tokenLogon("demo", accessToken_), nullptr);

    client_.send(newOrderRequest({OrderSpec().type(1).side(0).amount(3)}, 21));
    std::vector<std::shared_ptr<Message>> pairs;
    ASSERT_TRUE(client_.journal().waitUntil(
        [&](const auto& messages, const auto&) {
            pairs.clear();
            for (size_t i = 0; i + 1 < messages.size(); ++i) {
                if (messages[i]->type() == rawType(MessageID::openOrder) &&
                    getInt32(*messages[i], FieldID::orderStatus) == 31)
                    pairs = {messages[i], messages[i + 1]};
            }
            return !pairs.empty();
        },
        2s));
    ASSERT_EQ(pairs[1]->type(), rawType(MessageID::trade)) << "the trade follows its fill";
    const auto order = OrderMessageDecoder::decode(*pairs[0]);
    const auto trade = TradeMessageDecoder::decode(*pairs[1]);
    EXPECT_EQ(trade->orderId, order->orderId);
    EXPECT_GE(trade->tradeId, 700001);
    EXPECT_EQ(trade->accountId, kAccount);
    EXPECT_EQ(trade->symbolId, order->symbolId);
    EXPECT_EQ(trade->amount, 3.0);
    EXPECT_EQ(trade->price, 1.0844);
    EXPECT_EQ(trade->isBuy, true);
    EXPECT_NEAR(trade->commission.value_or(NAN), -3 * 2.8, 1e-9)
        << "the plan's 2.5 a lot and 0.3 for taking liquidity, with the client's sign";
    EXPECT_NEAR(trade->rebates.value_or(NAN), -3 * 0.3, 1e-9);
    EXPECT_EQ(trade->grossPl, 0.0) << "an opening fill realises nothing";
    EXPECT_EQ(other.waitFor(MessageID::trade, 300ms), nullptr) << "no trade on another connection";
}

// The asset account group of the account status, from index `from` of the
// journal on, waiting for it; the index after it in `next`.
std::shared_ptr<Message> accountStatusAfter(SimClient& client, size_t from, size_t& next) {
    std::shared_ptr<Message> found;
    client.journal().waitUntil(
        [&](const auto& messages, const auto&) {
            for (size_t i = from; i < messages.size(); ++i) {
                if (messages[i]->type() == rawType(MessageID::accountStatus)) {
                    found = messages[i];
                    next = i + 1;
                    return true;
                }
            }
            return false;
        },
        2s);
    return found;
}

// A fill's account status tells the asset account as a platform would: the
// balance and cash balance less the fee plus the profit realised, the day's
// figures with the fill in them, margins that follow the positions, the
// equity less the margin available and, as at logon, what may be withdrawn
// (the status told the balance alone: the day stayed at the transfer's, the
// cash balance apart from the balance, the margins where they were; then the
// available margin left out the open profit and no withdrawal figure came).
TEST_F(OrderEngineTest, AFillsAccountStatusTellsTheAssetAccountsDayAndMargins) {
    struct Expected {
        double balance, initial, maintenance, warning, dayProfit, dayFees, dayRebates;
        int32_t trades;
        double volume;
        // The open positions' profit at their closing prices.
        double open;
    };
    const auto check = [&](const Message& status, const Expected& e) {
        EXPECT_EQ(getInt32(status, FieldID::accountId), kAccount);
        const auto groups = groupsOf(status, GroupType::assetAccount);
        ASSERT_EQ(groups.size(), 1u);
        const Group& asset = *groups.front();
        EXPECT_EQ(getInt32(asset, FieldID::assetId), 1) << "the dollars that keep EUR/USD's money";
        const auto number = [&](FieldID field) { return getDouble(asset, field).value_or(NAN); };
        EXPECT_NEAR(number(FieldID::balance), e.balance, 1e-6);
        EXPECT_NEAR(number(FieldID::cashBalance), e.balance, 1e-6);
        EXPECT_NEAR(number(FieldID::usedMargin), e.initial, 1e-6);
        EXPECT_NEAR(number(FieldID::maintanceMargin), e.maintenance, 1e-6);
        EXPECT_NEAR(number(FieldID::warnMarginReq), e.warning, 1e-6);
        EXPECT_NEAR(number(FieldID::availableMargin), e.balance + e.open - e.initial, 1e-6);
        EXPECT_NEAR(number(FieldID::withdrawalAvailable), e.balance + std::min(e.open, 0.0) - e.initial, 1e-6)
            << "an open loss counts against a withdrawal, an open gain does not";
        EXPECT_NEAR(number(FieldID::pnl), e.dayProfit, 1e-6);
        EXPECT_NEAR(number(FieldID::todayFees), e.dayFees, 1e-6);
        EXPECT_NEAR(number(FieldID::todayRebates), e.dayRebates, 1e-6);
        EXPECT_EQ(getInt32(asset, FieldID::tradeCount), e.trades);
        EXPECT_NEAR(number(FieldID::amount), e.volume, 1e-9);
        const auto power = groupsOf(asset, GroupType::buyingPowerAvailableFundsForEquities);
        ASSERT_EQ(power.size(), 1u) << "the buying power stays listed";
        EXPECT_NEAR(getDouble(*power.front(), FieldID::availableMargin).value_or(NAN),
                    2 * (e.balance + e.open - e.initial), 1e-6);
    };
    // The transfer's day: five trades of 22.5 lots, 8.25 of fees, 43.75 net;
    // margins of 2 / 1.6 / 1.2 % of the positions' value (63,250 of GBP/USD,
    // 300,612.50 of the index future), whose open profit is -10.00 and 100.00
    // at the demo's prices.
    const Expected transfer{100000, 7277.25, 4366.35, 5821.8, 43.75, 8.25, 0, 5, 22.5, 90};

    // A market lot bought at 1.0844: 108,440 more of value, 2.80 of fee, an
    // open loss of 20.00 at the bid of 1.0842.
    size_t next = 0;
    client_.send(newOrderRequest({OrderSpec().type(1).side(0).amount(1)}, 31));
    auto status = accountStatusAfter(client_, 0, next);
    ASSERT_NE(status, nullptr);
    check(*status, {100000 - 2.8, transfer.initial + 2168.8, transfer.maintenance + 1301.28,
                    transfer.warning + 1735.04, 43.75 - 2.8, 8.25 + 2.8, -0.3, 6, 23.5, 90 - 20});

    // Sold by a limit that rests until the bid reaches it: 130 realised, a
    // fee of 2.30 after the rebate of 0.20 for the liquidity it added.
    client_.send(newOrderRequest({OrderSpec().type(3).side(1).amount(1).price(1.0857)}, 32));
    ASSERT_TRUE(client_.journal().waitUntil(
        [](const auto& messages, const auto&) {
            for (const auto& message : messages) {
                if (message->type() == rawType(MessageID::openOrder) &&
                    getDouble(*message, FieldID::price) == 1.0857 &&
                    getInt32(*message, FieldID::orderStatus) == 11)
                    return true;
            }
            return false;
        },
        2s))
        << "the limit rests";
    sim_->setQuote(kRoute, kEurUsd, 1.0857, 1.0859);
    status = accountStatusAfter(client_, next, next);
    ASSERT_NE(status, nullptr);
    const double afterClose = 100000 - 2.8 + 130 - 2.3;
    check(*status, {afterClose, transfer.initial, transfer.maintenance, transfer.warning, 43.75 - 2.8 + 127.7,
                    8.25 + 2.8 + 2.3, -0.3 + 0.2, 7, 24.5, 90});
    std::shared_ptr<TradeMessage> closing;
    for (const auto& message : client_.journal().messages()) {
        if (message->type() == rawType(MessageID::trade))
            closing = TradeMessageDecoder::decode(*message);
    }
    ASSERT_NE(closing, nullptr);
    EXPECT_NEAR(closing->grossPl.value_or(NAN), 130, 1e-6) << "the close carries its profit";
    EXPECT_NEAR(closing->commission.value_or(NAN), -2.3, 1e-9);
    EXPECT_NEAR(closing->rebates.value_or(NAN), 0.2, 1e-9);
}

// The euro account books a dollar fee and profit in euros to the cent, and a
// lot of EUR/USD takes the margin of its 100,000 EUR (4,000.37 EUR came of
// the notional in dollars at the fill's price back through the cross rate;
// 2.5823 EUR of fee beside 2.58 on the trade).
TEST_F(OrderEngineTest, TheEuroAccountBooksEachFillToTheCentAndALotIsItsLotSizeOfEuros) {
    struct Expected {
        double balance, initial, available, withdrawal, fees, rebates;
    };
    const auto check = [](const Message& status, const Expected& e) {
        EXPECT_EQ(getInt32(status, FieldID::accountId), kEuroAccount);
        const auto groups = groupsOf(status, GroupType::assetAccount);
        ASSERT_EQ(groups.size(), 1u);
        const Group& asset = *groups.front();
        EXPECT_EQ(getInt32(asset, FieldID::assetId), 2) << "the euros";
        const auto number = [&](FieldID field) { return getDouble(asset, field).value_or(NAN); };
        EXPECT_NEAR(number(FieldID::balance), e.balance, 1e-9);
        EXPECT_NEAR(number(FieldID::cashBalance), e.balance, 1e-9);
        EXPECT_NEAR(number(FieldID::usedMargin), e.initial, 1e-9);
        EXPECT_NEAR(number(FieldID::maintanceMargin), e.initial * 0.6, 1e-9);
        EXPECT_NEAR(number(FieldID::warnMarginReq), e.initial * 0.8, 1e-9);
        EXPECT_NEAR(number(FieldID::availableMargin), e.available, 1e-9);
        EXPECT_NEAR(number(FieldID::withdrawalAvailable), e.withdrawal, 1e-9);
        EXPECT_NEAR(number(FieldID::todayFees), e.fees, 1e-9);
        EXPECT_NEAR(number(FieldID::todayRebates), e.rebates, 1e-9);
        EXPECT_NEAR(number(FieldID::pnl), e.balance - 25000, 1e-9);
    };
    const auto lastTrade = [&] {
        std::shared_ptr<TradeMessage> trade;
        for (const auto& message : client_.journal().messages()) {
            if (message->type() == rawType(MessageID::trade))
                trade = TradeMessageDecoder::decode(*message);
        }
        return trade;
    };

    // A lot bought at 1.0844: 2.80 USD of fee is 2.58 EUR, its 0.30 for
    // taking liquidity 0.28; at the bid of 1.0842 the position loses 20.00
    // USD, 18.4451 EUR, which counts as its open loss reads, 18.44 EUR,
    // against the withdrawal too.
    size_t next = 0;
    client_.send(newOrderRequest({OrderSpec().type(1).side(0).amount(1).account(kEuroAccount)}, 41));
    auto status = accountStatusAfter(client_, 0, next);
    ASSERT_NE(status, nullptr);
    check(*status, {24997.42, 4000, 20978.98, 20978.98, 2.58, -0.28});
    auto trade = lastTrade();
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(trade->commission, -2.58);
    EXPECT_EQ(trade->rebates, -0.28);

    // 0.4 sold at the bid of 1.0857: 52.00 USD realised is 47.96 EUR, 1.12
    // USD of fee 1.03 EUR (0.12 of it for taking liquidity, 0.11 EUR); the
    // 0.6 left gains 78.00 USD, 71.9358 EUR (71.93 as it reads), which is
    // available but not to withdraw.
    // The move is told first: the lot gains 130.00 USD at that bid, 119.89
    // EUR, available but not to withdraw.
    sim_->setQuote(kRoute, kEurUsd, 1.0857, 1.0859);
    status = accountStatusAfter(client_, next, next);
    ASSERT_NE(status, nullptr);
    check(*status, {24997.42, 4000, 21117.31, 20997.42, 2.58, -0.28});
    client_.send(newOrderRequest({OrderSpec().type(1).side(1).amount(0.4).account(kEuroAccount)}, 42));
    status = accountStatusAfter(client_, next, next);
    ASSERT_NE(status, nullptr);
    check(*status, {25044.35, 2400, 22716.28, 22644.35, 3.61, -0.39});
    trade = lastTrade();
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(trade->grossPl, 47.96);
    EXPECT_EQ(trade->commission, -1.03);
    EXPECT_EQ(trade->rebates, -0.11);
}

// The asset account group of an account status, if any.
const Group* assetGroupOf(const Message& status) {
    const auto groups = groupsOf(status, GroupType::assetAccount);
    return groups.empty() ? nullptr : groups.front().get();
}

std::shared_ptr<Message> withdrawalRequest(int32_t account, int32_t asset, double amount, int8_t type = 3) {
    auto message = std::make_shared<Message>(rawType(MessageID::accountOperation));
    addMessageType(*message, rawType(MessageID::accountOperation));
    setInt8(*message, FieldID::operationType, type);
    setInt32(*message, FieldID::accountId, account);
    setInt32(*message, FieldID::assetId, asset);
    setDouble(*message, FieldID::amount, amount);
    setString(*message, FieldID::comment, "Withdrawal");
    return message;
}

// A withdrawal is answered as a platform answers it: within what may be
// withdrawn, the operation with the new balance and the account status that
// tells it; beyond it, at 0 or for another operation, a refusal in words
// under a code the terminal shows (not 0, which it keeps quiet).
TEST_F(OrderEngineTest, AWithdrawalIsPaidOutOrRefusedInWords) {
    // The dollar account may withdraw 92,722.75: 100,000 less the initial
    // margin of 7,277.25 (its open gain of 90.00 is not withdrawn).
    size_t next = 0;
    client_.send(withdrawalRequest(kAccount, 1, -1000.5));
    const auto operation = client_.waitFor(MessageID::accountOperationMessage);
    ASSERT_NE(operation, nullptr);
    EXPECT_EQ(getInt32(*operation, FieldID::accountId), kAccount);
    EXPECT_EQ(getInt8(*operation, FieldID::operationType), 3);
    EXPECT_EQ(getDouble(*operation, FieldID::amount), -1000.5);
    EXPECT_EQ(getDouble(*operation, FieldID::balance), 98999.5);
    EXPECT_EQ(getString(*operation, FieldID::currency), "USD");
    EXPECT_EQ(getString(*operation, FieldID::comment),
              "Withdrawal of 1000.50 USD accepted; the balance is now 98999.50 USD");
    auto status = accountStatusAfter(client_, 0, next);
    ASSERT_NE(status, nullptr);
    const Group* asset = assetGroupOf(*status);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(getDouble(*asset, FieldID::balance), 98999.5);
    EXPECT_EQ(getDouble(*asset, FieldID::cashBalance), 98999.5);
    EXPECT_NEAR(getDouble(*asset, FieldID::withdrawalAvailable).value_or(NAN), 92722.75 - 1000.5, 1e-9);
    EXPECT_NEAR(getDouble(*asset, FieldID::pnl).value_or(NAN), 43.75, 1e-9) << "not the day's profit";

    // What is left may be withdrawn to the cent, not a cent more.
    struct Refused {
        const char* what;
        std::shared_ptr<Message> request;
        const char* comment;
    };
    for (const Refused& c : {
             Refused{"a cent beyond", withdrawalRequest(kAccount, 1, -91722.26),
                     "Withdrawal of 91722.26 USD refused: 91722.25 USD is available for withdrawal"},
             Refused{"nothing", withdrawalRequest(kAccount, 1, 0),
                     "Withdrawal refused: the amount must be above 0"},
             Refused{"a deposit", withdrawalRequest(kAccount, 1, 50, 4),
                     "The platform takes withdrawals only; other account operations go through the broker"},
             Refused{"an unknown account", withdrawalRequest(4711, 1, -10),
                     "Withdrawal refused: the account or its asset is unknown"},
         }) {
        SCOPED_TRACE(c.what);
        const size_t before = client_.journal().messages().size();
        client_.send(c.request);
        std::shared_ptr<Message> reject;
        client_.journal().waitUntil([&](const auto& messages, const auto&) {
            for (size_t i = before; i < messages.size(); ++i) {
                if (messages[i]->type() == rawType(MessageID::businessReject))
                    reject = messages[i];
            }
            return reject != nullptr;
        });
        ASSERT_NE(reject, nullptr);
        EXPECT_EQ(getInt16(*reject, FieldID::errorCode), 186);
        EXPECT_EQ(getString(*reject, FieldID::comment), c.comment);
    }
    client_.send(withdrawalRequest(kAccount, 1, -91722.25));
    status = accountStatusAfter(client_, next, next);
    ASSERT_NE(status, nullptr);
    asset = assetGroupOf(*status);
    ASSERT_NE(asset, nullptr);
    EXPECT_NEAR(getDouble(*asset, FieldID::withdrawalAvailable).value_or(NAN), 0, 1e-9) << "all of it";
}

// The account's figures follow the prices between fills, at most once a
// second: the first move is told at once, the moves within the second after
// it once, at the latest prices; a move that changes no figure tells none.
TEST_F(OrderEngineTest, ThePricesMoveTheAccountFiguresAtMostOnceASecond) {
    size_t next = 0;
    client_.send(newOrderRequest({OrderSpec().type(1).side(0).amount(1)}, 61));
    ASSERT_NE(accountStatusAfter(client_, 0, next), nullptr) << "the buy's";
    const auto availableOf = [](const Message& status) {
        const Group* asset = assetGroupOf(status);
        return asset ? getDouble(*asset, FieldID::availableMargin).value_or(NAN) : NAN;
    };
    const auto withdrawalOf = [](const Message& status) {
        const Group* asset = assetGroupOf(status);
        return asset ? getDouble(*asset, FieldID::withdrawalAvailable).value_or(NAN) : NAN;
    };
    // After the buy: 99,997.20 of balance, 9,446.05 of initial margin, an
    // open profit of 90 - 20 = 70.00 at the bid of 1.0842.
    const double initial = 7277.25 + 2168.8;
    const double balance = 100000 - 2.8;
    // 1.0830: the lot loses 140.00. The second counts from the platform's
    // telling, which comes after the move, however late the client hears it.
    const auto movedAt = std::chrono::steady_clock::now();
    sim_->setQuote(kRoute, kEurUsd, 1.0830, 1.0832);
    auto status = accountStatusAfter(client_, next, next);
    ASSERT_NE(status, nullptr);
    EXPECT_NEAR(availableOf(*status), balance + 90 - 140 - initial, 1e-6);
    EXPECT_NEAR(withdrawalOf(*status), balance + 90 - 140 - initial, 1e-6) << "the loss counts";
    // Two moves within the second: told once, at the second's prices.
    sim_->setQuote(kRoute, kEurUsd, 1.0850, 1.0852);
    sim_->setQuote(kRoute, kEurUsd, 1.0861, 1.0863);
    status = accountStatusAfter(client_, next, next);
    ASSERT_NE(status, nullptr);
    EXPECT_GE(std::chrono::steady_clock::now() - movedAt, 1000ms) << "not within the second";
    EXPECT_NEAR(availableOf(*status), balance + 90 + 170 - initial, 1e-6);
    EXPECT_NEAR(withdrawalOf(*status), balance - initial, 1e-6) << "an open gain is not withdrawn";
    // Nothing else is told: no status for the move in between.
    std::this_thread::sleep_for(quantelo::test::patience(1500ms));
    size_t statuses = 0;
    const auto messages = client_.journal().messages();
    for (size_t i = next; i < messages.size(); ++i)
        statuses += messages[i]->type() == rawType(MessageID::accountStatus) ? 1 : 0;
    EXPECT_EQ(statuses, 0u);
    // An instrument the account holds no position in moves no figure.
    sim_->setQuote(kRoute, 4001, 231.50, 231.52);
    sim_->setQuote(kRoute, kEurUsd, 1.0861, 1.0863);
    EXPECT_EQ(accountStatusAfter(client_, next, next), nullptr) << "the same prices tell nothing";
}

// The book lasts for the run: a later logon's transfer tells the positions
// and orders as the node left them (a new position and a resting order in,
// a cancelled order of the scenario out, the scenario's untouched positions
// as written) and the account's figures as booked.
TEST_F(OrderEngineTest, ALaterLogonFindsTheBookAsTheFirstLeftIt) {
    size_t next = 0;
    client_.send(newOrderRequest({OrderSpec().type(1).side(0).amount(1)}, 71));
    ASSERT_NE(accountStatusAfter(client_, 0, next), nullptr);
    client_.send(newOrderRequest({OrderSpec().type(3).side(1).amount(0.5).price(1.0900)}, 72));
    client_.send(cancelRequest(5001, 73));
    int64_t positionId = 0;
    int64_t restingId = 0;
    ASSERT_TRUE(client_.journal().waitUntil([&](const auto& messages, const auto&) {
        bool cancelled = false;
        for (const auto& message : messages) {
            if (message->type() == rawType(MessageID::openPosition) &&
                getInt64(*message, FieldID::tradableInstrumentId) == kEurUsd)
                positionId = getInt64(*message, FieldID::positionId).value_or(0);
            if (message->type() == rawType(MessageID::openOrder) &&
                getDouble(*message, FieldID::price) == 1.0900 &&
                getInt32(*message, FieldID::orderStatus) == 11)
                restingId = getInt64(*message, FieldID::orderId).value_or(0);
            if (message->type() == rawType(MessageID::openOrder) &&
                getInt64(*message, FieldID::orderId) == 5001 &&
                getInt32(*message, FieldID::orderStatus) == kCancelled)
                cancelled = true;
        }
        return positionId != 0 && restingId != 0 && cancelled;
    }));

    SimClient again;
    ASSERT_TRUE(again.connect(sim_->address(SimRole::tradeNode), true));
    ASSERT_NE(again.tokenLogon("demo", accessToken_), nullptr);
    again.send(MessageBuilder().initDataRequest({}, {}, std::nullopt, false));
    ASSERT_TRUE(again.journal().waitUntil([](const auto& messages, const auto&) {
        return std::any_of(messages.begin(), messages.end(), [](const auto& message) {
            return message->type() == rawType(MessageID::property) &&
                   getString(*message, FieldID::name) == kTransferFinishedProperty;
        });
    }));
    std::map<int64_t, std::shared_ptr<Message>> positions;
    std::map<int64_t, std::shared_ptr<Message>> orders;
    std::shared_ptr<Message> lastStatus;
    for (const auto& message : again.journal().messages()) {
        if (message->type() == rawType(MessageID::openPosition))
            positions[getInt64(*message, FieldID::positionId).value_or(0)] = message;
        if (message->type() == rawType(MessageID::openOrder))
            orders[getInt64(*message, FieldID::orderId).value_or(0)] = message;
        if (message->type() == rawType(MessageID::accountStatus) &&
            getInt32(*message, FieldID::accountId) == kAccount)
            lastStatus = message;
    }
    ASSERT_TRUE(positions.count(positionId)) << "the first logon's position";
    EXPECT_EQ(getDouble(*positions[positionId], FieldID::amount), 1.0);
    EXPECT_EQ(getDouble(*positions[positionId], FieldID::openPrice), 1.0844);
    EXPECT_TRUE(positions.count(7001) && positions.count(7002)) << "the scenario's, untouched";
    ASSERT_TRUE(orders.count(restingId)) << "the resting order";
    EXPECT_EQ(getInt32(*orders[restingId], FieldID::orderStatus), 11);
    EXPECT_FALSE(orders.count(5001)) << "the cancelled order of the scenario";
    EXPECT_TRUE(orders.count(5002)) << "the scenario's other order";
    ASSERT_NE(lastStatus, nullptr);
    const Group* asset = assetGroupOf(*lastStatus);
    ASSERT_NE(asset, nullptr);
    EXPECT_NEAR(getDouble(*asset, FieldID::balance).value_or(NAN), 100000 - 2.8, 1e-9) << "as booked";
}

// Every fill is one of the day's trades: a part fill counts one of its
// quantity as the fill of the rest does, and an order left working after a
// part fill has counted it already.
TEST_F(OrderEngineTest, EachPartialFillCountsAsOneOfTheDaysTrades) {
    struct Day {
        int32_t trades;
        double volume, fees;
    };
    const auto check = [](const Message& status, const Day& day) {
        const auto groups = groupsOf(status, GroupType::assetAccount);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(getInt32(*groups.front(), FieldID::tradeCount), day.trades);
        EXPECT_NEAR(getDouble(*groups.front(), FieldID::amount).value_or(NAN), day.volume, 1e-9);
        EXPECT_NEAR(getDouble(*groups.front(), FieldID::todayFees).value_or(NAN), day.fees, 1e-9);
    };
    // The scenario's script fills 3 of 7 lots, then the other 4, each at 2.80
    // a lot; the transfer's day has five trades of 22.5 lots and 8.25 of fees.
    size_t next = 0;
    client_.send(newOrderRequest({OrderSpec().type(3).side(0).amount(7).price(1.0800)}, 51));
    auto status = accountStatusAfter(client_, 0, next);
    ASSERT_NE(status, nullptr);
    check(*status, {6, 25.5, 8.25 + 8.4});
    status = accountStatusAfter(client_, next, next);
    ASSERT_NE(status, nullptr);
    check(*status, {7, 29.5, 8.25 + 8.4 + 11.2});

    // 4 of 9 lots and the order works on: its part fill is a trade.
    client_.send(newOrderRequest({OrderSpec().type(3).side(0).amount(9).price(1.0800)}, 52));
    status = accountStatusAfter(client_, next, next);
    ASSERT_NE(status, nullptr);
    check(*status, {8, 33.5, 8.25 + 8.4 + 11.2 + 11.2});
}

// A limit adds liquidity only when it rested in the book until the prices
// came to it: one that fills as it is placed, or as a replace moves it into
// the market, takes liquidity, as does a stop-limit whose limit fills the
// moment its stop is reached, and a plain stop however long it rested. The
// plan: 2.50 a lot, less 0.20 for adding liquidity, plus 0.30 for taking it.
TEST_F(OrderEngineTest, OnlyALimitThatRestedAddsLiquidity) {
    struct Case {
        const char* what;
        OrderSpec order;
        // Prices that leave it working, none when it fills as placed; then
        // the prices that fill it, none when it needs none.
        std::optional<std::pair<double, double>> rest, reach;
        // A replace to this price after it rested.
        std::optional<double> replaceTo;
        bool addsLiquidity;
    };
    const Case cases[] = {
        {"a buy limit above the ask", OrderSpec().type(3).side(0).price(1.0850), std::nullopt, std::nullopt,
         std::nullopt, false},
        {"a sell limit below the bid", OrderSpec().type(3).side(1).price(1.0830), std::nullopt, std::nullopt,
         std::nullopt, false},
        {"a buy limit the ask comes down to", OrderSpec().type(3).side(0).price(1.0830),
         std::pair{1.0835, 1.0837}, std::pair{1.0828, 1.0830}, std::nullopt, true},
        {"a sell limit the bid comes up to", OrderSpec().type(3).side(1).price(1.0860),
         std::pair{1.0850, 1.0852}, std::pair{1.0861, 1.0863}, std::nullopt, true},
        {"a resting buy limit replaced above the ask", OrderSpec().type(3).side(0).price(1.0830),
         std::pair{1.0842, 1.0844}, std::nullopt, 1.0850, false},
        {"a stop-limit whose limit fills as its stop is reached",
         OrderSpec().type(4).side(0).price(1.0858).stopPrice(1.0850), std::pair{1.0842, 1.0844},
         std::pair{1.0853, 1.0855}, std::nullopt, false},
        {"a stop-limit whose limit rested after its stop",
         OrderSpec().type(4).side(0).price(1.0852).stopPrice(1.0850), std::pair{1.0853, 1.0855},
         std::pair{1.0849, 1.0851}, std::nullopt, true},
        // A stop becomes a market order when reached: it takes liquidity,
        // however long it rested.
        {"a buy stop that rested until the ask rose to it", OrderSpec().type(2).side(0).price(1.0850),
         std::pair{1.0845, 1.0847}, std::pair{1.0851, 1.0853}, std::nullopt, false},
        {"a sell stop that rested until the bid fell to it", OrderSpec().type(2).side(1).price(1.0830),
         std::pair{1.0835, 1.0837}, std::pair{1.0828, 1.0830}, std::nullopt, false},
        // So does a trailing stop: 20 ticks under the bid of 1.0842, it rests
        // at 1.0840 while the bid stays above.
        {"a sell trailing stop that rested until the bid fell to it",
         OrderSpec().type(5).side(1).trailingOffset(20), std::pair{1.0841, 1.0843}, std::pair{1.0839, 1.0841},
         std::nullopt, false},
    };
    const auto countOf = [](const std::vector<std::shared_ptr<Message>>& messages, MessageID type) {
        return static_cast<size_t>(std::count_if(messages.begin(), messages.end(), [&](const auto& message) {
            return message->type() == rawType(type);
        }));
    };
    int32_t requestId = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim_->setQuote(kRoute, kEurUsd, 1.0842, 1.0844);
        read_ = countOf(client_.journal().messages(), MessageID::openOrder);
        const size_t tradesBefore = countOf(client_.journal().messages(), MessageID::trade);
        client_.send(newOrderRequest({c.order}, ++requestId));
        const auto placed = nextOrders(2);
        ASSERT_GE(placed.size(), 2u);
        if (c.rest) {
            sim_->setQuote(kRoute, kEurUsd, c.rest->first, c.rest->second);
            EXPECT_FALSE(client_.journal().waitUntil(
                [&](const auto& messages, const auto&) {
                    return countOf(messages, MessageID::trade) > tradesBefore;
                },
                300ms))
                << "it rests";
        }
        if (c.replaceTo) {
            auto replace = replaceRequest(placed[0]->orderId, ++requestId);
            setDouble(*replace, FieldID::price, *c.replaceTo);
            client_.send(replace);
        }
        if (c.reach)
            sim_->setQuote(kRoute, kEurUsd, c.reach->first, c.reach->second);
        std::shared_ptr<TradeMessage> trade;
        ASSERT_TRUE(client_.journal().waitUntil(
            [&](const auto& messages, const auto&) {
                size_t seen = 0;
                for (const auto& message : messages) {
                    if (message->type() == rawType(MessageID::trade) && seen++ == tradesBefore)
                        trade = TradeMessageDecoder::decode(*message);
                }
                return trade != nullptr;
            },
            2s))
            << "it fills";
        EXPECT_EQ(trade->orderId, placed[0]->orderId);
        EXPECT_NEAR(trade->commission.value_or(NAN), c.addsLiquidity ? -2.3 : -2.8, 1e-9);
        EXPECT_NEAR(trade->rebates.value_or(NAN), c.addsLiquidity ? 0.2 : -0.3, 1e-9);
    }
}

// The lines of a report the trade node answers for a period: its parts,
// joined, each line by its cells (the columns as the header names them).
std::vector<std::map<std::string, std::string>> reportLinesOf(SimClient& client, int32_t report, int64_t from,
                                                              int64_t to, int32_t requestId) {
    // Written as the terminal writes them, in the platform's zone.
    SearchCriteria criteria("Europe/Berlin");
    criteria.setFromDate(dateFromMilliseconds(from));
    criteria.setToDate(dateFromMilliseconds(to));
    auto request = std::make_shared<Message>(rawType(MessageID::reportGroupRequest));
    addMessageType(*request, rawType(MessageID::reportGroupRequest));
    setInt32(*request, FieldID::requestId, requestId);
    setInt32(*request, FieldID::reportId, report);
    for (const auto& [key, value] : criteria.criteria()) {
        Group& bean = *request->addGroup(static_cast<int32_t>(rawValue(GroupType::keyValueBean)));
        setString(bean, FieldID::key, key);
        setString(bean, FieldID::value, value);
    }
    client.send(request);
    std::vector<std::shared_ptr<Message>> parts;
    client.journal().waitUntil(
        [&](const auto& messages, const auto&) {
            parts.clear();
            for (const auto& message : messages) {
                if (message->type() == rawType(MessageID::reportGroupResponse) &&
                    getInt32(*message, FieldID::requestId) == requestId)
                    parts.push_back(message);
            }
            return !parts.empty() && getBool(*parts.back(), FieldID::responceEnd).value_or(false);
        },
        2s);
    std::vector<std::string> header;
    std::vector<std::map<std::string, std::string>> lines;
    for (const auto& part : parts) {
        for (const auto& group : groupsOf(*part, GroupType::reportGroup)) {
            for (const auto& head : groupsOf(*group, GroupType::reportHeaderGroup)) {
                for (const auto& column : groupsOf(*head, GroupType::reportColumnGroup))
                    header.push_back(getString(*column, FieldID::name).value_or(""));
            }
            for (const auto& line : groupsOf(*group, GroupType::reportLineGroup)) {
                const auto cells =
                    getStringArray(*line, FieldID::content).value_or(std::vector<std::string>{});
                std::map<std::string, std::string> named;
                for (size_t i = 0; i < cells.size() && i < header.size(); ++i)
                    named[header[i]] = cells[i];
                lines.push_back(std::move(named));
            }
        }
    }
    return lines;
}

// The demo's written trades and order events are of the run's day and the
// day before: a report lists those of the period asked for, as it lists the
// day's own trading.
TEST_F(OrderEngineTest, TheDemosWrittenReportLinesAreThoseOfThePeriodAsked) {
    const auto at = [this](const char* name) { return sim_->runDayMoment(name).value(); };
    const int64_t today = at("time.day");
    const int64_t tomorrow = at("time.day+1");
    const int64_t yesterday = at("time.day-1");
    struct Case {
        const char* what;
        int32_t report;
        int64_t from;
        int64_t to;
        std::vector<std::string> ids;
    };
    const std::vector<Case> cases = {
        {"daily, the run's day", 117, today, tomorrow - 1000, {"5001", "5002", "5003", "5004", "5005"}},
        {"a range holding the day before",
         117,
         yesterday,
         tomorrow - 1000,
         {"4999", "5001", "5002", "5003", "5004", "5005"}},
        {"a range without them", 117, at("time.day-30"), at("time.day-2"), {}},
        {"the order book of the day", 141, today, tomorrow - 1000, {"7001", "7001", "7002", "7001", "7002"}},
        {"the order book of the day before", 141, yesterday, today - 1000, {"6999"}},
    };
    int32_t requestId = 900;
    for (const Case& test : cases) {
        std::vector<std::string> ids;
        for (const auto& line : reportLinesOf(client_, test.report, test.from, test.to, ++requestId))
            ids.push_back(line.count("tradeid") ? line.at("tradeid") : line.at("order_book_orderid"));
        EXPECT_EQ(ids, test.ids) << test.what;
    }
}

// The demo run from a fixed clock: early in the day, before its written
// trading hours, and after them.
class DemoRunStartTest : public OrderEngineTest, public ::testing::WithParamInterface<int64_t> {
protected:
    std::optional<int64_t> runStart() const override { return GetParam(); }
};

// Whenever the demo runs, its written trades and order events have happened:
// none stands after the run's start, and the daily period of the run's day
// lists the day's.
TEST_P(DemoRunStartTest, TheWrittenReportLinesStandBeforeTheRunsStart) {
    const int64_t start = GetParam();
    // Its start, in Berlin.
    const int64_t day = 1799103600000;
    const int64_t nextDay = day + 86'400'000;
    EXPECT_EQ(sim_->runDayMoment("time.day"), day);
    struct Case {
        int32_t report;
        const char* time;
        const char* id;
        std::vector<std::string> daily;
    };
    const std::vector<Case> cases = {
        {117, "time", "tradeid", {"5001", "5002", "5003", "5004", "5005"}},
        {141, "order_book_datetime", "order_book_orderid", {"7001", "7001", "7002", "7001", "7002"}},
    };
    int32_t requestId = 950;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.report);
        const auto week =
            reportLinesOf(client_, test.report, day - 7 * 86'400'000, start + 86'400'000, ++requestId);
        EXPECT_EQ(week.size(), test.daily.size() + 1) << "the day's lines and the one of the day before";
        for (const auto& line : week)
            EXPECT_LE(std::stoll(line.at(test.time)), start) << line.at(test.id) << " after the start";
        std::vector<std::string> daily;
        for (const auto& line : reportLinesOf(client_, test.report, day, nextDay - 1000, ++requestId))
            daily.push_back(line.at(test.id));
        EXPECT_EQ(daily, test.daily);
    }
}

// Tuesday 05.01.2027 at 02:00 and at 15:00 in Berlin.
INSTANTIATE_TEST_SUITE_P(EarlyAndLate, DemoRunStartTest, ::testing::Values(1799110800000, 1799157600000));

// A terminal east of the platform, run when its date has turned and the
// platform's has not: Tuesday 05.01.2027 at 23:00 in Berlin, Wednesday 07:00
// in Tokyo.
class DemoInTokyoTest : public OrderEngineTest {
protected:
    std::optional<int64_t> runStart() const override { return kStart; }
    const char* terminalZone() const override { return "Asia/Tokyo"; }
    static constexpr int64_t kStart = 1799186400000;
};

// Its daily period, the day in Tokyo, lists the day's written trading, and
// Tokyo's day before lists the day before's; none stands after the start.
TEST_F(DemoInTokyoTest, TheWrittenReportLinesAreOfTheTerminalsDay) {
    // Wednesday 06.01.2027 00:00 in Tokyo.
    const int64_t day = 1799161200000;
    const int64_t nextDay = day + 86'400'000;
    const int64_t dayBefore = day - 86'400'000;
    struct Case {
        int32_t report;
        const char* time;
        const char* id;
        std::vector<std::string> daily;
        std::vector<std::string> dayBefore;
    };
    const std::vector<Case> cases = {
        {117, "time", "tradeid", {"5001", "5002", "5003", "5004", "5005"}, {"4999"}},
        {141,
         "order_book_datetime",
         "order_book_orderid",
         {"7001", "7001", "7002", "7001", "7002"},
         {"6999"}},
    };
    int32_t requestId = 970;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.report);
        const auto ids = [&](int64_t from, int64_t to) {
            std::vector<std::string> found;
            for (const auto& line : reportLinesOf(client_, test.report, from, to, ++requestId)) {
                EXPECT_LE(std::stoll(line.at(test.time)), kStart) << line.at(test.id) << " after the start";
                found.push_back(line.at(test.id));
            }
            return found;
        };
        EXPECT_EQ(ids(day, nextDay - 1000), test.daily);
        EXPECT_EQ(ids(dayBefore, day - 1000), test.dayBefore);
    }
}

} // namespace
} // namespace quantelo::sim
