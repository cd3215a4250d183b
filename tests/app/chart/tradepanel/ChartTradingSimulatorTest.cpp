// End to end over the demo platform: the chart's trade column places an
// order at a price, a working order dragged to a new price and confirmed
// goes out as one replace and its new price comes back, a declined drag
// sends nothing and is refused, a line's cancel sends one cancel, and a
// position line's close sends one closing order; each stamped with the
// chart's panel id.
#include "../ChartTestApplication.h"
#include "../ChartWithBars.h"

#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "chart/core/ChartWindow.h"
#include "chart/core/IPointConverter.h"
#include "chart/tradepanel/ChartTradingController.h"
#include "chart/trading/AlortToolView.h"
#include "chart/trading/ChartCreateAlertRenderer.h"
#include "chart/trading/ChartTradingRenderer.h"
#include "chart/trading/ClosingOrderToolView.h"
#include "chart/trading/OrderToolView.h"
#include "chart/trading/PositionToolView.h"
#include "chart/trading/SLToolView.h"
#include "chart/trading/TPToolView.h"
#include "chart/trading/TradingToolKey.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartServices.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/QLTradeButton.h"
#include "controls/views/ChartMouseEvent.h"
#include "platform/NotificationCenter.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "settings/Settings.h"
#include "stores/AlortBox.h"
#include "stores/MarketOperationExecutor.h"
#include "support/GivenBarsCashItem.h"
#include "support/NotificationRecorder.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"
#include "trading/AlortModel.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/PanelOrderCommands.h"
#include "workspace/panel/QuoteBoxPanelQuoteStore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <set>

namespace quantelo {
namespace {

// Drives the chart's trading column, its mouse layer and its lines against a simulated server and
// checks both ends: the messages the trade node received, and the orders, positions and alerts
// that return to the session's data cache. The fixture composes the session around one shared
// executor, and each test logs on, unlocks trading, waits for the account, then builds the column.
// Answers come back asynchronously, so results are polled with waitFor, which also runs the Qt
// event loop. Confirmation questions are answered by a hook that reads accept_ and counts in
// questions_, so no dialog blocks a test.
constexpr std::int64_t kChartTradingAccount = 1001;
constexpr std::int32_t kChartTradingRoute = 1;
// Equal to the account id by value, but a different kind of id: it is paired with the route in a
// SymbolID, while the account id stands alone in the cache lookups.
constexpr std::int64_t kChartTradingEurUsd = 1001;

// Holds what the tests share: the executor, the settings, the panel context and the column built
// from them. The scan helpers read two sources, the simulator's log of received messages for what
// went out and the session's cache for what came back; most tests check both, because a sent
// request alone does not show that its result was applied.
class ChartTradingSimulatorTest : public test::SimulatorFixture {
protected:
    // The order matters: the simulator is started before the session is composed, and the context
    // is filled last because its entries refer to the executor, the lookups and the settings made
    // before them. Logging on is left to each test.
    void SetUp() override {
        test::chartApplication();
        installTradingPropertyEditors();
        SimulatorFixture::SetUp();
        // The scenario is adjusted while SetUp runs, so liveQuotes_ has to hold its final value
        // before that. Setting it in a test body would be too late to make the prices walk.
        startSimulator(test::scenario("demo.json", [this](nlohmann::ordered_json& json) {
            test::makeDemoTradable(json, kChartTradingAccount);
            if (liveQuotes_) {
                json["quotes"]["randomWalkMilliseconds"] = 100;
            }
        }));
        SessionParts parts;
        // The executor is captured as its own shared pointer, so the factory does not go through
        // the fixture to reach it. The same object is given to the panel's order commands below,
        // which makes the column's requests and the session's stores work on one executor.
        parts.stores = [executor = executor_](const std::shared_ptr<DataCache>& setupCache) {
            return makeSessionStores(test::session(), setupCache, executor);
        };
        composeSession(test::session(), std::move(parts));
        settings_ = Settings::makeForTesting();
        // With placement questions off, questions_ counts changes, cancels and closes but not new
        // orders. The test that clicks in the price area turns this one back on.
        settings_->confirmOrderPlacement = false;
        settings_->warnIdenticalOrder = false;
        settings_->warnIfAggressiveOrder = false;
        // Every change from the chart asks first.
        settings_->confirmModifications = true;
        settings_->confirmOrderCancelation = true;
        settings_->confirmPositionClosing = true;
        // The lookup asks the session for its cache at each call instead of holding one cache, so
        // it follows whichever cache the session has at that time.
        context_.lookups = SessionLookups([] { return test::session().dataCache(); });
        context_.notifications = NotificationCenter::defaultCenter();
        // Needs context_.lookups, which is passed in here, so the assignment above has to come
        // first.
        context_.orders = PanelOrderCommands::overExecutor(executor_, context_.lookups);
        context_.settings = settings_;
        context_.trading.settingsRules = [] { return test::session().settingsRules(); };
        // Alert requests go to the session's alert store, as the application's.
        context_.alorts.create = [](const AlortModel& alort) {
            if (const auto box = test::session().alortBox()) {
                box->createAlort(alort);
            }
        };
        context_.alorts.replace = [](const AlortModel& alort) {
            if (const auto box = test::session().alortBox()) {
                box->replaceAlort(alort);
            }
        };
    }

    void TearDown() override {
        // The column goes first, while the session and simulator it was built over are still up;
        // the base class takes those down next.
        column_.reset();
        SimulatorFixture::TearDown();
        main_->drain();
    }

    // Whether the quote node walks its prices (and so sends level 1 quotes).
    bool liveQuotes_ = false;

    // Hides the base version for the calls in these tests. Posted and pending Qt events are run
    // before each look at the condition, since queued deliveries would otherwise not arrive while
    // the test thread waits. The condition can run many times, so it must be repeatable. Giving up
    // after ten seconds is reported through the return value, which callers assert.
    bool waitFor(const std::function<bool()>& condition) {
        return SimulatorFixture::waitFor(
            [&] {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
                return condition();
            },
            std::chrono::seconds(10));
    }

    // Builds the column from context_ and settings_ as they stand, so a test that needs other
    // context entries, such as quotes, sets them before calling. The builder starts as a buy limit
    // of quantity 1; tests change it later through column.builder(). The returned reference is
    // valid until column_ is reset or replaced by another call.
    ChartTradingController& makeColumn() {
        auto builder =
            std::make_shared<MarketOperationsBuilder>(OrderEntryViewController::environmentOf(context_));
        builder->accountID = kChartTradingAccount;
        builder->symbolID = SymbolID(kChartTradingRoute, kChartTradingEurUsd);
        builder->orderType = OrderType::limit;
        builder->validity = OrderValidity::gtc;
        builder->side = MarketOperationType::buy;
        builder->amount = Decimal(1);
        // Two panel ids are given: orders placed at a price on the chart are expected with
        // desktop_ChartVisual, and those from the column's own trade buttons with
        // desktop_Chart_OE.
        column_ = ChartTradingController::makeController(context_, builder, KXPanelId::desktop_ChartVisual,
                                                         KXPanelId::desktop_Chart_OE);
        // Takes the place of a dialog and answers at once. accept_ is read when the question is
        // asked, so a test can accept one change and decline the next without rebuilding the
        // column.
        column_->runConfirmation = [this](Alert& alert) {
            ++questions_;
            if (accept_) {
                alert.okAction();
            } else {
                alert.cancelAction();
            }
        };
        // Collects what the user would have been told. A message without text is stored as an
        // empty string, so it still makes the list non-empty and fails the tests that expect no
        // information.
        column_->showInformation = [this](Alert& alert) {
            information_.push_back(alert.message ? alert.message->toStdString() : std::string());
        };
        return *column_;
    }

    // Sets type, side and price and nothing else. The account is left for the column to supply,
    // and workingOrderAt would not find the placed order without it.
    static Order limitAt(MarketOperationType side, double price) {
        Order order;
        order.orderType = OrderType::limit;
        order.operationType = side;
        order.setPrice(Decimal::fromDouble(price));
        return order;
    }

    // The trade node's requests of a kind, with the panel id of each order.
    std::vector<int> requests(MessageID kind) const {
        // The simulator's log is read from its start each time, so results are cumulative over a
        // test. A size that is still 1 after a second action therefore means that the action sent
        // nothing of this kind.
        std::vector<int> panels;
        for (const sim::ReceivedMessage& received : sim_->received()) {
            if (received.role != sim::SimRole::tradeNode ||
                received.message->type() != static_cast<int16_t>(rawValue(kind))) {
                continue;
            }
            // A message may carry several orders in groups, and each group gives one entry: a
            // message with two order groups adds two panel ids, a message without groups adds one.
            // A missing panel id becomes -1, so the request is still counted but does not match an
            // expected panel.
            const auto* groups = received.message->groupsForType(GroupType::order);
            if (groups == nullptr || groups->empty()) {
                // A request of one order carries its fields itself.
                panels.push_back(getInt8(*received.message, FieldID::clientPanelID).value_or(-1));
                continue;
            }
            for (const auto& group : *groups) {
                panels.push_back(getInt8(*group, FieldID::clientPanelID).value_or(-1));
            }
        }
        return panels;
    }

    // The closing orders the trade node received for the position, with
    // their panel ids.
    std::vector<int> closesOf(std::int64_t positionID) const {
        std::vector<int> panels;
        for (const sim::ReceivedMessage& received : sim_->received()) {
            if (received.role != sim::SimRole::tradeNode ||
                received.message->type() != static_cast<int16_t>(rawValue(MessageID::newOrder))) {
                continue;
            }
            if (const auto* groups = received.message->groupsForType(GroupType::order)) {
                for (const auto& group : *groups) {
                    // A closing order names what it closes in nested groups inside its own order
                    // group. An order without them, such as one that opens a position, leaves this
                    // pointer null and the loop below does not run.
                    const auto* closed = group->groupsForType(GroupType::orderId);
                    for (std::size_t at = 0; closed != nullptr && at < closed->size(); ++at) {
                        // A nested group without an id reads as 0, which does not match the id of
                        // a real position. The panel id is taken from the enclosing order group,
                        // not from this nested one.
                        if (getInt64(*(*closed)[at], FieldID::orderId).value_or(0) == positionID) {
                            panels.push_back(getInt8(*group, FieldID::clientPanelID).value_or(-1));
                        }
                    }
                }
            }
        }
        return panels;
    }

    // Finds an open order of the test account by price, or returns null, so tests use it both to
    // wait for an order and to wait until it is gone. An order that stays in the cache but is no
    // longer open counts as gone. The first match is returned, so a test should keep its working
    // orders at different prices.
    std::shared_ptr<const Order> workingOrderAt(double price) const {
        for (const auto& [id, order] : test::session().dataCache()->ordersDictionary.elements()) {
            (void)id;
            if (order && order->isOpen && order->accountID == kChartTradingAccount &&
                std::abs(order->price().doubleValue() - price) < 1e-9) {
                return order;
            }
        }
        return nullptr;
    }

    // The account can hold positions before a test trades, so a new one is recognised by its id
    // being absent from the set the caller took before placing the order. A set taken after the
    // fill would hide the position being waited for.
    std::shared_ptr<const Position> positionOtherThan(const std::set<std::int64_t>& known) const {
        for (const auto& [id, position] : test::session().dataCache()->positionsDictionary.elements()) {
            if (position && position->accountID == kChartTradingAccount && !known.contains(id)) {
                return position;
            }
        }
        return nullptr;
    }

    // A chart of the session's instrument and account over 60 rising minute
    // bars about the price, its trading tools fed by the session.
    static std::unique_ptr<Chart> chartAbout(std::shared_ptr<const SymbolInfo> symbol,
                                             std::shared_ptr<const Account> account, double price) {
        // The services go into the chart's constructor, so they are filled beforehand. The cache
        // is fetched through a function, which lets the trading tools read the session's present
        // state.
        ChartServices services;
        services.tradingTools.dataCache = [] {
            return std::shared_ptr<const DataCache>(test::session().dataCache());
        };
        services.tradingTools.notifications = NotificationCenter::defaultCenter();
        services.sessionReady = [] { return true; };
        auto chart = std::make_unique<Chart>(services);
        chart->model->setSymbol(std::move(symbol));
        chart->model->setAccount(std::move(account));
        auto bars = test::GivenBarsCashItem::make(1);
        std::vector<std::shared_ptr<BaseInterval>> rising;
        for (int i = 0; i < 60; ++i) {
            const std::int64_t left = test::kChartBarsStart + i * 60'000;
            // Opens climb by 0.0005 a bar from 0.015 below the price. For a price of 1.5 the first
            // bar opens at 1.4850, bar 30 at 1.5000 and bar 59 at 1.5145, so the price lies in the
            // middle of the chart and there is room to drag a line both ways.
            const double open = price - 0.015 + i * 0.0005;
            rising.push_back(
                test::givenBar(left, left + 60'000, open, open + 0.0006, open - 0.0004, open + 0.0003));
        }
        bars->set(rising);
        chart->cashItem = bars;
        chart->model->rangeMode = ChartHistoryRangeMode::custom;
        chart->model->historyFrom = dateFromMilliseconds(test::kChartBarsStart);
        // The multiplication is done in 64 bits on purpose: 100,000 minutes are 6,000,000,000
        // milliseconds, more than a 32-bit int can hold. The range ends far beyond the 60 bars.
        chart->model->storedHistoryTo =
            dateFromMilliseconds(test::kChartBarsStart + std::int64_t{100'000} * 60'000);
        // The series is built before the layout. The chart is not shown, and Qt delivers a hidden
        // widget's resize event no earlier than its showing, so the containers are laid out by
        // hand; price-to-pixel conversion depends on them.
        chart->rebuildMainSeries(bars, false);
        chart->resize(800, 600);
        chart->layoutContainers();
        return chart;
    }

    static void sendMouse(Chart& chart, QEvent::Type type, QPointF at) {
        // Qt reports the buttons held after the event, so a release carries none while a press or
        // a drag move carries the left one. sendEvent runs the handlers before it returns, which
        // is why a drag's question can be checked directly afterwards.
        QMouseEvent event(type, at, chart.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&chart, &event);
    }

    // A line's label dragged by the mouse from its price by `ticks`; the
    // price it was dropped at.
    static double dragLabel(Chart& chart, const SymbolInfo& symbol, QRectF label, double fromPrice,
                            int ticks) {
        // Going through whole ticks keeps the target on the instrument's price grid, so the
        // returned price can be compared with the stored one to within 1e-9.
        const double to = symbol.priceForTicks(symbol.ticksForPrice(fromPrice) + ticks);
        const QPointF from(label.left() + 3, label.center().y());
        // Grabbed five points off the label's middle, on the side it goes
        // to: every move stays past the threshold from the press.
        const double grab = to > fromPrice ? -5 : 5;
        // Screen y grows downward, so a higher price means a smaller y. With the label's middle at
        // y 300 and the target at y 260, the press is at 300, the first move at 295 and the last
        // at 255: between the two moves the pointer travels 40 points, the distance between the
        // prices. A downward drag mirrors this with +5.
        const double target = chart.mainWindow->pointConverter->yFromValue(to) + grab;
        sendMouse(chart, QEvent::MouseButtonPress, from);
        sendMouse(chart, QEvent::MouseMove, from + QPointF(0, grab));
        sendMouse(chart, QEvent::MouseMove, QPointF(from.x(), target));
        sendMouse(chart, QEvent::MouseButtonRelease, QPointF(from.x(), target));
        return to;
    }

    // One executor for the whole fixture, shared by the session's stores and the panel's order
    // commands.
    std::shared_ptr<MarketOperationExecutor> executor_ = std::make_shared<MarketOperationExecutor>();
    std::shared_ptr<Settings> settings_;
    PanelContext context_;
    std::unique_ptr<ChartTradingController> column_;
    // The answer given to the next confirmation question; tests flip it between steps.
    bool accept_ = true;
    int questions_ = 0;
    std::vector<std::string> information_;
};

TEST_F(ChartTradingSimulatorTest, ALinesChangesReachTheTradeNodeOnceEach) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "chart-trading-test"));
    test::session().setIsTradingUnlocked(true);
    ASSERT_TRUE(waitFor([] {
        return test::session().dataCache()->accountsDictionary.valueForKey(kChartTradingAccount).has_value();
    }));
    ChartTradingController& column = makeColumn();
    const int chart = static_cast<int>(KXPanelId::desktop_ChartVisual);
    // Starts recording before anything is dragged, so the refusal caused by the declined change
    // further down is not missed.
    test::NotificationRecorder refusals({std::string(StoreNotification::orderActionInnerRefuse())});

    // A sell far above the market, placed at its price, stays working.
    column.placeOrderAtPrice(limitAt(MarketOperationType::sell, 1.5));
    ASSERT_TRUE(waitFor([&] { return workingOrderAt(1.5) != nullptr; }));
    EXPECT_EQ(requests(MessageID::newOrder), std::vector<int>{chart});

    // Dragged to a new price and confirmed: one replace; the new price comes back.
    Order dragged = Order::initCopy(*workingOrderAt(1.5));
    // The price is set on a copy of the cached order, which keeps its other fields; the cached one
    // is const and changes only through the server's answer.
    dragged.setPrice(Decimal::fromString("1.5100"));
    column.modifyOrders({dragged});
    ASSERT_TRUE(waitFor([&] { return workingOrderAt(1.51) != nullptr; })) << information_.size();
    // The replace carries the chart's panel id just as the new order did, so the whole vector is
    // compared and not only its size.
    EXPECT_EQ(requests(MessageID::replaceOrder), std::vector<int>{chart});
    // The old price is empty now, which shows that the order was moved and that no second one was
    // added beside it.
    EXPECT_EQ(workingOrderAt(1.5), nullptr);

    // Dragged again and declined: nothing goes out, and the line is told to go back.
    accept_ = false;
    Order declined = Order::initCopy(*workingOrderAt(1.51));
    declined.setPrice(Decimal::fromString("1.5200"));
    column.modifyOrders({declined});
    // A declined change leaves no trace at the trade node, so the refusal notification is the
    // event to wait for before checking that nothing was sent.
    ASSERT_TRUE(waitFor([&] { return !refusals.received.empty(); }));
    EXPECT_EQ(requests(MessageID::replaceOrder).size(), 1u);
    EXPECT_NE(workingOrderAt(1.51), nullptr);

    // The line's cancel, confirmed: one cancel, and the order is gone.
    accept_ = true;
    column.cancelOrders({Order::initCopy(*workingOrderAt(1.51))});
    ASSERT_TRUE(waitFor([&] { return workingOrderAt(1.51) == nullptr; }));
    EXPECT_EQ(requests(MessageID::cancelOrder).size(), 1u);

    // A buy beyond the market fills; the position line's close sends one
    // closing order and the position goes.
    std::set<std::int64_t> known;
    for (const auto& [id, position] : test::session().dataCache()->positionsDictionary.elements()) {
        (void)position;
        known.insert(id);
    }
    column.placeOrderAtPrice(limitAt(MarketOperationType::buy, 1.09));
    ASSERT_TRUE(waitFor([&] { return positionOtherThan(known) != nullptr; }));
    // The shared pointer keeps this position readable after it has left the cache; its id is still
    // needed below.
    const std::shared_ptr<const Position> opened = positionOtherThan(known);
    column.closePositions({Position(*opened)});
    ASSERT_TRUE(waitFor([&] {
        return !test::session().dataCache()->positionsDictionary.valueForKey(opened->positionID).has_value();
    }));
    EXPECT_EQ(closesOf(opened->positionID), std::vector<int>{chart});
    // Placing the sell and the buy adds nothing here, because SetUp turned placement questions
    // off.
    EXPECT_EQ(questions_, 4) << "modify, declined modify, cancel, close";
    // The streamed text is evaluated only when the expectation fails, that is when the list has an
    // element, so front() is not called on an empty list.
    EXPECT_TRUE(information_.empty()) << information_.front();
}

// The column shown over the live session: its level 1 quote arrives, the
// trade buttons turn on, and Buy Market sends one order stamped with the
// column's own id that fills into a position.
class ChartTradingLiveQuotesTest : public ChartTradingSimulatorTest {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the flag is in place when SetUp
    // writes the scenario.
    ChartTradingLiveQuotesTest() { liveQuotes_ = true; }
};

TEST_F(ChartTradingLiveQuotesTest, BuyMarketFromTheShownColumnFillsAtTheLiveQuote) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "chart-trading-test"));
    test::session().setIsTradingUnlocked(true);
    ASSERT_TRUE(waitFor([] {
        const auto cache = test::session().dataCache();
        return cache->accountsDictionary.valueForKey(kChartTradingAccount).has_value() &&
               cache->symbolWithID(SymbolID(kChartTradingRoute, kChartTradingEurUsd)) != nullptr;
    }));
    // Set before makeColumn, which passes the context on to the builder's environment and to the
    // controller.
    context_.quotes = std::make_shared<QuoteBoxPanelQuoteStore>(test::session().quoteBox());
    ChartTradingController& column = makeColumn();
    column.builder()->orderType = OrderType::market;
    column.resize(220, 600);
    column.show();
    // The first walk step's quote has reached the instrument.
    ASSERT_TRUE(waitFor([] {
        const auto symbol =
            test::session().dataCache()->symbolWithID(SymbolID(kChartTradingRoute, kChartTradingEurUsd));
        // An ask that is not finite means that no quote has arrived yet. The symbol is used
        // without a null check because the first wait already required it to be in the cache.
        return std::isfinite(symbol->quote()->askForAccount(kChartTradingAccount));
    }));
    ASSERT_TRUE(waitFor([&] { return column.buyMarketButton->isEnabled(); }))
        << column.tradeButtonError(ChartTradingController::buyMarket).value_or("no error");

    std::set<std::int64_t> known;
    for (const auto& [id, position] : test::session().dataCache()->positionsDictionary.elements()) {
        (void)position;
        known.insert(id);
    }
    column.buyMarketButton->click();
    ASSERT_TRUE(waitFor([&] { return positionOtherThan(known) != nullptr; }))
        << (information_.empty() ? std::string() : information_.front());
    // The button's order carries the column's own id, unlike orders placed at a price, which carry
    // the chart's.
    EXPECT_EQ(requests(MessageID::newOrder), std::vector<int>{static_cast<int>(KXPanelId::desktop_Chart_OE)});
    const std::shared_ptr<const Position> opened = positionOtherThan(known);
    EXPECT_EQ(opened->symbolID, std::optional<SymbolID>(SymbolID(kChartTradingRoute, kChartTradingEurUsd)));
    EXPECT_TRUE(information_.empty()) << information_.front();
    column.hide();
}

// Mouse trading over the live session: a left click below the bid asks
// first; Cancel sends nothing, OK sends one buy limit at the clicked price
// with the column's quantity. Cancel All over the working orders (two of
// them the test's) asks once and sends a cancel for each.
TEST_F(ChartTradingLiveQuotesTest, AQuickTradingClickAndCancelAllReachTheTradeNode) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "chart-trading-test"));
    test::session().setIsTradingUnlocked(true);
    const SymbolID eurUsd(kChartTradingRoute, kChartTradingEurUsd);
    ASSERT_TRUE(waitFor([&] {
        const auto cache = test::session().dataCache();
        const auto symbol = cache->symbolWithID(eurUsd);
        return cache->accountsDictionary.valueForKey(kChartTradingAccount).has_value() && symbol &&
               std::isfinite(symbol->quote()->bidForAccount(kChartTradingAccount));
    }));
    // Placement has to ask in this test, since it checks both the declined and the accepted click.
    settings_->confirmOrderPlacement = true;
    ChartTradingController& column = makeColumn();
    // Differs from the quantity of 1 set in makeColumn, so the check on the placed order shows
    // that the click took the column's present quantity.
    column.builder()->amount = Decimal(std::int64_t{3});
    const auto cache = test::session().dataCache();
    const std::shared_ptr<const SymbolInfo> symbol = cache->symbolWithID(eurUsd);

    // The price area runs from 1.2000 at the top down by 0.0001 a point.
    ChartTradingRenderer layer;
    layer.setSymbol(symbol);
    layer.setAccount(*cache->accountsDictionary.valueForKey(kChartTradingAccount));
    layer.chart.priceArea = [] { return QRectF(0, 0, 400, 4000); };
    // The layer runs without a chart, so this hook supplies the scale. The area's 4000 points
    // cover prices from 1.2 down to 0.8.
    layer.chart.priceAt = [](QPointF at) -> std::optional<double> { return 1.2 - at.y() * 0.0001; };
    layer.chart.tradingDelegate = [&column]() -> ChartTradingDelegate* { return &column; };
    layer.mouseTradeEnabled = true;
    const double bid = symbol->quote()->bidForAccount(kChartTradingAccount);
    // Two hundred steps of 0.0001 below the bid leave room for the walking quotes, so the order
    // stays working. Rounding puts the price on four decimals: a bid of 1.08347 gives 1.06347,
    // then 1.0635.
    const double price = std::round((bid - 0.02) * 10'000) / 10'000;
    const auto click = [&] {
        ChartMouseEvent down;
        // The inverse of priceAt: 1.0635 lies at y (1.2 - 1.0635) / 0.0001 = 1365, inside the
        // area. The release copies the press, so the pointer does not move between them.
        down.location = QPointF(200, (1.2 - price) / 0.0001);
        down.button = Qt::LeftButton;
        ChartMouseEvent up = down;
        layer.processMouseDown(down);
        layer.processMouseUp(up);
    };

    accept_ = false;
    click();
    // Checked without waiting, since the layer calls the column directly and the hook answers
    // during the click.
    EXPECT_EQ(questions_, 1);
    EXPECT_TRUE(requests(MessageID::newOrder).empty());
    accept_ = true;
    click();
    ASSERT_TRUE(waitFor([&] { return workingOrderAt(price) != nullptr; }))
        << (information_.empty() ? std::string() : information_.front());
    EXPECT_EQ(requests(MessageID::newOrder),
              std::vector<int>{static_cast<int>(KXPanelId::desktop_ChartVisual)});
    const std::shared_ptr<const Order> placed = workingOrderAt(price);
    EXPECT_TRUE(placed->isBuy());
    EXPECT_EQ(placed->orderType, OrderType::limit);
    EXPECT_EQ(placed->amount(), Decimal(std::int64_t{3}));

    // A second working order, then Cancel All.
    settings_->confirmOrderPlacement = false;
    column.placeOrderAtPrice(limitAt(MarketOperationType::sell, 1.5));
    ASSERT_TRUE(waitFor([&] { return workingOrderAt(1.5) != nullptr; }));
    // The demo account may hold working orders of its own on the instrument.
    std::size_t working = 0;
    // Counted before Cancel All is pressed, because afterwards these orders are no longer open.
    // Each matching order adds 1, and a null entry adds 0.
    for (const auto& [id, order] : test::session().dataCache()->ordersDictionary.elements()) {
        (void)id;
        working +=
            order && order->isOpen && order->accountID == kChartTradingAccount && order->symbolID == eurUsd;
    }
    ASSERT_GE(working, 2U);
    // Earlier clicks have already asked questions, so the single one expected from Cancel All is
    // measured from this count.
    const int asked = questions_;
    // Refreshes the buttons' state by hand before the test reads it.
    column.validateHotButtons();
    ASSERT_TRUE(column.cancelAllButton->isEnabled());
    column.cancelAllButton->click();
    ASSERT_TRUE(waitFor([&] { return workingOrderAt(price) == nullptr && workingOrderAt(1.5) == nullptr; }));
    EXPECT_EQ(questions_, asked + 1);
    EXPECT_EQ(requests(MessageID::cancelOrder).size(), working);
    EXPECT_TRUE(information_.empty()) << information_.front();
}

// A working order's stop-loss placeholder dragged out and dropped: the line
// builds the order, the chart's delegate sends one replace carrying that
// stop loss, and the order comes back with it, its line at that price.
TEST_F(ChartTradingSimulatorTest, AStopLossDraggedOutOfItsBadgeComesBackOnTheOrder) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "chart-trading-test"));
    test::session().setIsTradingUnlocked(true);
    ASSERT_TRUE(waitFor([] {
        return test::session().dataCache()->accountsDictionary.valueForKey(kChartTradingAccount).has_value();
    }));
    ChartTradingController& column = makeColumn();
    column.placeOrderAtPrice(limitAt(MarketOperationType::sell, 1.5));
    ASSERT_TRUE(waitFor([&] { return workingOrderAt(1.5) != nullptr; }));
    const std::shared_ptr<const Order> working = workingOrderAt(1.5);
    ASSERT_TRUE(working->symbol());

    Chart chart;
    chart.model->setSymbol(working->symbol());
    test::showBars(chart, 60);
    chart.setTradingDelegate(&column);
    const std::shared_ptr<TradingToolsRenderer> renderer = chart.tradingToolsRenderer;
    const auto line = OrderToolView::make(working, renderer);
    // No closing order is passed and the working order has no stop loss, so the tool starts as a
    // placeholder, the badge from which a stop can be dragged.
    line->slOrder = ClosingOrderToolView::make<SLToolView>(renderer, line, nullptr);
    line->tpOrder = ClosingOrderToolView::make<TPToolView>(renderer, line, nullptr);
    ASSERT_TRUE(line->slOrder->isPlaceholder());

    // The drag: from the badge to 1.55, above the sell.
    line->slOrder->beginMoving();
    // Sets the dragged price directly instead of sending mouse events. A sell loses when the price
    // rises, so its stop belongs above 1.5, and 1.55 passes the validity check that follows.
    line->slOrder->tempPrice = 1.55;
    ASSERT_FALSE(line->slOrder->isPriceInvalid());
    // The parent line builds the changed order from its child's temporary price and returns it as
    // a base type. The cast must give an order; a null result ends the test before it is
    // dereferenced.
    const auto sent = std::dynamic_pointer_cast<Order>(line->modifiedOperation());
    ASSERT_TRUE(sent);
    ASSERT_NE(renderer->tradingDelegate(), nullptr);
    renderer->tradingDelegate()->modifyOrders({*sent});

    // The order is still looked up at 1.5, because adding a stop leaves its own price alone. Until
    // the answer arrives the stop is absent and the condition stays false.
    const auto carriesStop = [&] {
        const std::shared_ptr<const Order> back = workingOrderAt(1.5);
        const std::optional<Decimal> stop = back ? back->stopLossPriceValue() : std::nullopt;
        return stop && std::abs(stop->doubleValue() - 1.55) < 1e-9;
    };
    ASSERT_TRUE(waitFor(carriesStop))
        << "questions " << questions_ << ", replaces " << requests(MessageID::replaceOrder).size();
    EXPECT_EQ(requests(MessageID::replaceOrder).size(), 1u);

    const auto back = OrderToolView::make(workingOrderAt(1.5), renderer);
    // Built with the same arguments as the placeholder above; what makes it a real stop now is the
    // stop loss carried by the returned order.
    back->slOrder = ClosingOrderToolView::make<SLToolView>(renderer, back, nullptr);
    EXPECT_FALSE(back->slOrder->isPlaceholder());
    ASSERT_TRUE(back->slOrder->price());
    EXPECT_NEAR(*back->slOrder->price(), 1.55, 1e-9);
    chart.setTradingDelegate(nullptr);
}

// The chart of the session's account and instrument shows a working order
// as a line; dragged by the mouse ten ticks and confirmed, it goes out as
// one replace and the line settles at the new price; dragged and declined,
// nothing goes out and the line is back.
TEST_F(ChartTradingSimulatorTest, AWorkingOrdersLineDraggedByTheMouseSendsOneReplace) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "chart-trading-test"));
    test::session().setIsTradingUnlocked(true);
    ASSERT_TRUE(waitFor([] {
        return test::session().dataCache()->accountsDictionary.valueForKey(kChartTradingAccount).has_value();
    }));
    ChartTradingController& column = makeColumn();
    column.placeOrderAtPrice(limitAt(MarketOperationType::sell, 1.5));
    ASSERT_TRUE(waitFor([&] { return workingOrderAt(1.5) != nullptr; }));
    const std::shared_ptr<const Order> working = workingOrderAt(1.5);
    ASSERT_TRUE(working->symbol() && working->account);

    std::unique_ptr<Chart> shown = chartAbout(working->symbol(), working->account, 1.5);
    Chart& chart = *shown;
    chart.setTradingDelegate(&column);
    const std::shared_ptr<TradingToolsRenderer> renderer = chart.tradingToolsRenderer;
    const TradingToolKey key = TradingToolKey::of(*working);
    // Looks the tool up again at each call instead of keeping a pointer, so the checks see
    // whatever the renderer holds after an update. It gives null when the key is absent or the
    // tool is not an order line.
    const auto line = [&] {
        const auto found = renderer->commonTools.find(key);
        return found == renderer->commonTools.end() ? nullptr
                                                    : std::dynamic_pointer_cast<OrderToolView>(found->second);
    };
    ASSERT_TRUE(line()) << "the placed order is a line";
    (void)chart.grab();
    // Painting through grab() gives the hidden chart's line its label rectangle. The drag takes
    // its press point from that rectangle, so an empty one would make it miss the line.
    ASSERT_FALSE(line()->fullRect.isEmpty());
    const auto dragBy = [&](double fromPrice, int ticks) {
        return dragLabel(chart, *working->symbol(), line()->fullRect, fromPrice, ticks);
    };

    const double moved = dragBy(1.5, 10);
    ASSERT_TRUE(waitFor([&] { return workingOrderAt(moved) != nullptr; }))
        << "questions " << questions_ << ", replaces " << requests(MessageID::replaceOrder).size();
    EXPECT_EQ(requests(MessageID::replaceOrder).size(), 1u);
    // The order's new price in the cache does not mean that the line has finished its change, so
    // that is awaited separately.
    ASSERT_TRUE(waitFor([&] { return line() && !line()->isModifying; }));
    ASSERT_TRUE(line()->price());
    EXPECT_NEAR(*line()->price(), moved, 1e-9) << "the line settles at its new price";

    // Declined: nothing goes out; the line is back at the stored price.
    accept_ = false;
    (void)chart.grab();
    const int asked = questions_;
    // Ten ticks back towards 1.5. The chart was painted again just before, so the press lands on
    // the label at its moved position.
    dragBy(moved, -10);
    EXPECT_EQ(questions_, asked + 1);
    ASSERT_TRUE(waitFor([&] { return line() && !line()->isModifying; }));
    EXPECT_EQ(requests(MessageID::replaceOrder).size(), 1u);
    EXPECT_NEAR(*line()->price(), moved, 1e-9);
    // A leftover temporary price would keep the line away from the stored one, so it has to be
    // cleared as well.
    EXPECT_FALSE(line()->tempPrice);
    chart.setTradingDelegate(nullptr);
}

// The bell tab over the live session: a click creates one alert at the
// pointer's price; the alert comes back as a line, and that line dragged by
// the mouse sends one replace and settles at its new value.
TEST_F(ChartTradingLiveQuotesTest, TheBellsAlertComesBackAsALineThatDragsToANewValue) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "chart-trading-test"));
    test::session().setIsTradingUnlocked(true);
    const SymbolID eurUsd(kChartTradingRoute, kChartTradingEurUsd);
    // An alert needs the instrument's current price.
    ASSERT_TRUE(waitFor([&] {
        const auto cache = test::session().dataCache();
        const auto symbol = cache->symbolWithID(eurUsd);
        return cache->accountsDictionary.valueForKey(kChartTradingAccount).has_value() && symbol &&
               std::isfinite(symbol->quote()->bidForAccount(kChartTradingAccount));
    }));
    // The alert's drag at the end is then sent without a question.
    settings_->confirmModifications = false;
    ChartTradingController& column = makeColumn();
    const auto cache = test::session().dataCache();
    const std::shared_ptr<const SymbolInfo> symbol = cache->symbolWithID(eurUsd);
    std::unique_ptr<Chart> shown =
        chartAbout(symbol, *cache->accountsDictionary.valueForKey(kChartTradingAccount), 1.1);
    Chart& chart = *shown;
    chart.setTradingDelegate(&column);
    (void)chart.grab();
    // Ids of the alerts that exist before the click; the new one is found later as the id not in
    // this set.
    const std::set<std::int64_t> before = [&] {
        std::set<std::int64_t> ids;
        for (const auto& [id, alort] : cache->alortsDictionary.get()) {
            (void)alort;
            ids.insert(id);
        }
        return ids;
    }();

    const std::shared_ptr<ChartCreateAlertRenderer> bell = chart.alertCreateRenderer;
    const double y = chart.mainWindow->pointConverter->yFromValue(1.11);
    // Aims at the middle of the tab: from the right edge inward by the offset, then by half the
    // button's width. With an edge at 700, an offset of 10 and a width of 20, x is 680.
    const QPointF tab(chart.mainWindow->clientRectangle().right() - bell->offset - bell->alertBtnWidth / 2,
                      y);
    // A move with no button held is a hover. The tab's rectangle is checked after the repaint that
    // follows it, and the click is aimed at the same point.
    QMouseEvent pointed(QEvent::MouseMove, tab, chart.mapToGlobal(tab), Qt::NoButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&chart, &pointed);
    (void)chart.grab();
    ASSERT_FALSE(bell->btnRect.isEmpty()) << "the tab shows";
    ChartMouseEvent down;
    down.location = tab;
    ChartMouseEvent up = down;
    bell->processMouseDown(down);
    bell->processMouseUp(up);

    std::shared_ptr<const AlortModel> made;
    ASSERT_TRUE(waitFor([&] {
        for (const auto& [id, alort] : test::session().dataCache()->alortsDictionary.get()) {
            if (!before.contains(id)) {
                made = alort;
            }
        }
        return made != nullptr;
    }));
    EXPECT_EQ(requests(MessageID::createAlort).size(), 1U);
    // The value is derived from a pixel position, so it can differ slightly from 1.11; later steps
    // use the stored value instead of this number.
    EXPECT_NEAR(made->value.doubleValue(), 1.11, 0.0005);

    const TradingToolKey key{made->alortID, TradingToolType::alort};
    const std::shared_ptr<TradingToolsRenderer> renderer = chart.tradingToolsRenderer;
    const auto line = [&]() -> std::shared_ptr<CommonToolView> {
        const auto found = renderer->commonTools.find(key);
        return found == renderer->commonTools.end() ? nullptr : found->second;
    };
    ASSERT_TRUE(waitFor([&] { return line() != nullptr; })) << "the alert is a line";
    (void)chart.grab();
    ASSERT_FALSE(line()->fullRect.isEmpty());
    const double moved = dragLabel(chart, *symbol, line()->fullRect, made->value.doubleValue(), 20);
    ASSERT_TRUE(waitFor([&] {
        // The map is held in a local variable so that the iterator found in it stays valid through
        // the comparison.
        const auto alorts = test::session().dataCache()->alortsDictionary.get();
        const auto found = alorts.find(made->alortID);
        return found != alorts.end() && std::abs(found->second->value.doubleValue() - moved) < 1e-9;
    })) << "replaces "
        << requests(MessageID::replaceAlort).size();
    EXPECT_EQ(requests(MessageID::replaceAlort).size(), 1U);
    chart.setTradingDelegate(nullptr);
}

// A position's stop-loss placeholder dragged out and dropped: one
// protective request, and the position comes back with that stop loss.
TEST_F(ChartTradingSimulatorTest, APositionsStopLossDraggedOutComesBackOnThePosition) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "chart-trading-test"));
    test::session().setIsTradingUnlocked(true);
    ASSERT_TRUE(waitFor([] {
        return test::session().dataCache()->accountsDictionary.valueForKey(kChartTradingAccount).has_value();
    }));
    settings_->confirmModifications = false;
    ChartTradingController& column = makeColumn();
    std::set<std::int64_t> known;
    for (const auto& [id, position] : test::session().dataCache()->positionsDictionary.elements()) {
        (void)position;
        known.insert(id);
    }
    column.placeOrderAtPrice(limitAt(MarketOperationType::buy, 1.09));
    ASSERT_TRUE(waitFor([&] { return positionOtherThan(known) != nullptr; }));
    const std::shared_ptr<const Position> opened = positionOtherThan(known);
    ASSERT_TRUE(opened->symbol());
    // Marks where the log stands before the stop is dragged, so later messages can be told from
    // those of logging on and opening the position.
    const std::size_t sentBefore = sim_->received().size();

    std::unique_ptr<Chart> shown =
        chartAbout(opened->symbol(), opened->account, opened->price().doubleValue());
    Chart& chart = *shown;
    chart.setTradingDelegate(&column);
    const std::shared_ptr<TradingToolsRenderer> renderer = chart.tradingToolsRenderer;
    const auto line = PositionToolView::make(opened, renderer);
    line->slOrder = ClosingOrderToolView::make<SLToolView>(renderer, line, nullptr);
    ASSERT_TRUE(line->slOrder->isPlaceholder());
    // A bought position loses when the price falls, so its stop goes below the price: one opened
    // at 1.0850 gets 1.0800. The price is read from the position, since a buy limit at 1.09 may
    // fill at a better one.
    const double stop = opened->price().doubleValue() - 0.005;
    line->slOrder->beginMoving();
    line->slOrder->tempPrice = stop;
    ASSERT_FALSE(line->slOrder->isPriceInvalid());
    const auto sent = std::dynamic_pointer_cast<Position>(line->modifiedOperation());
    ASSERT_TRUE(sent);
    renderer->tradingDelegate()->modifyPosition(*sent);

    // Stays false until the position is in the cache, is not null and has a stop-loss order;
    // testing in this order keeps each dereference valid.
    const auto carriesStop = [&] {
        const auto back = test::session().dataCache()->positionsDictionary.valueForKey(opened->positionID);
        if (!back || !*back || !(*back)->stopLossOrder()) {
            return false;
        }
        const Order& protective = *(*back)->stopLossOrder();
        // The protective order's second price is used when it has one, and its main price
        // otherwise, so either way of carrying the stop satisfies the check.
        const double price =
            protective.price2() ? protective.price2()->doubleValue() : protective.price().doubleValue();
        return std::abs(price - stop) < 1e-9;
    };
    // On a timeout the message lists the types of the messages received since sentBefore, which
    // shows whether a request went out at all. The lambda that builds the list runs only in that
    // case.
    ASSERT_TRUE(waitFor(carriesStop)) << information_.size() << [&] {
        std::string kinds;
        const auto all = sim_->received();
        for (std::size_t i = sentBefore; i < all.size(); ++i) {
            kinds += std::to_string(all[i].message->type()) + " ";
        }
        return kinds;
    }() << (information_.empty() ? "" : information_.front());
    EXPECT_GT(sim_->received().size(), sentBefore) << "a protective request went out";
    EXPECT_TRUE(information_.empty()) << information_.front();
    chart.setTradingDelegate(nullptr);
}

} // namespace
} // namespace quantelo
