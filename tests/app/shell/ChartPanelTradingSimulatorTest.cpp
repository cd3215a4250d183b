// End to end over the demo platform: a chart panel from its template with
// mouse trading on shows its widget, and clicks in its price area send no
// order to the trade node; the quantity of a position the transfer opened
// reaches the panel's order through the position store.
#include "ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "cache/DataCache.h"
#include "chart/core/ChartWindow.h"
#include "chart/panel/ChartPanelViewController.h"
#include "chart/tradepanel/ChartTradingController.h"
#include "chart/tradepanel/MouseTradingWidget.h"
#include "chart/trading/ButtonTradingToolBlock.h"
#include "chart/trading/OrderToolView.h"
#include "chart/trading/TradingToolKey.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "chart/view/Chart.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "controls/buttons/Alert.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "platform/BundleResources.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "settings/Settings.h"
#include "shell/ApplicationRoot.h"
#include "shell/PanelKinds.h"
#include "stores/MarketOperationExecutor.h"
#include "trading/Order.h"
#include "trading/TradingMessageLine.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <chrono>

namespace quantelo {
namespace {

// Handed to makeDemoTradable when the scenario is built; the tradable ids below are paired with
// kRoute to form a SymbolID.
constexpr std::int64_t kAccount = 1001;
constexpr std::int32_t kRoute = 1;
// The transfer opens position 7001 (a buy of 0.5) on this tradable.
constexpr std::int64_t kPositionTradable = 1002;

// The demo's working buy limit of 1 at 1.0725 on EUR/USD, whose cancel the
// platform refuses.
constexpr std::int64_t kRefusedOrder = 5001;
constexpr std::int64_t kRefusedOrderTradable = 1001;
// The same constant goes into the reject rule as its comment and is compared with the panel's line
// at the end, so the two texts cannot drift apart.
constexpr const char* kCancelRefusal = "Unknown order";

// Starts the edited scenario and composes the session in SetUp; each test then logs on, builds its
// own ApplicationRoot and makes a panel. The session's stores and the root must get the same
// executor_, which is why it is a member of the fixture.
class ChartPanelTradingSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::shellApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        AppLocale::setLanguage(AppLocale::English);
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
            test::makeDemoTradable(json, kAccount);
            // Matches only a cancelOrder for order 5001 on the trade role. The refusal has error
            // code 0, so the text alone carries the reason.
            json["rejects"].push_back({{"request", "cancelOrder"},
                                       {"role", "trade"},
                                       {"when", {{"orderId", kRefusedOrder}}},
                                       {"errorCode", 0},
                                       {"comment", kCancelRefusal}});
        }));
        SessionParts parts;
        // The executor is captured by value: the factory holds its own share, however long the
        // session keeps it.
        parts.stores = [executor = executor_](const std::shared_ptr<DataCache>& setupCache) {
            return makeSessionStores(test::session(), setupCache, executor);
        };
        composeSession(test::session(), std::move(parts));
    }
    // The base teardown runs first, then main_ is drained of what is left, while executor_ and
    // sandbox_ still exist.
    void TearDown() override {
        SimulatorFixture::TearDown();
        main_->drain();
    }

    bool pump(const std::function<bool()>& condition,
              std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        // Qt events are processed before each look at the condition, so a change delivered through
        // the event loop is seen in the same round. A condition that is never true turns this into
        // a plain wait of the given length.
        return waitFor(
            [&] {
                QCoreApplication::processEvents();
                return condition();
            },
            timeout);
    }

    // Counts over all that the simulator has received so far, not since the last call. A test that
    // wants only its own share takes a count beforehand and compares.
    int requests(MessageID type) const {
        int count = 0;
        for (const sim::ReceivedMessage& received : sim_->received()) {
            if (received.role == sim::SimRole::tradeNode &&
                received.message->type() == static_cast<int16_t>(rawValue(type))) {
                ++count;
            }
        }
        return count;
    }
    int newOrders() const { return requests(MessageID::newOrder); }

    std::shared_ptr<MarketOperationExecutor> executor_ = std::make_shared<MarketOperationExecutor>();
    test::ShellSandbox sandbox_;
};

TEST_F(ChartPanelTradingSimulatorTest, MouseTradingSendsNothingAndAPositionsQuantityReachesTheOrder) {
    // A fatal assertion inside logOn returns only from logOn; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "chart-trading-test"));
    // With trading unlocked, a lock cannot be what keeps the order count unchanged below.
    test::session().setIsTradingUnlocked(true);
    ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere(executor_));
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    registerPanelKinds(root.registry());
    std::unique_ptr<BaseViewController> made =
        makePanelController(root.registry(), "ChartPanelViewController");
    // A borrowed pointer: made owns the panel and must outlive every use of it.
    auto* panel = dynamic_cast<ChartPanelViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->resize(900, 520);
    panel->show();
    panel->loadViewIfNeeded();
    const std::shared_ptr<const SymbolInfo> symbol =
        root.panelContext().lookups.symbol(SymbolID(kRoute, kPositionTradable));
    ASSERT_TRUE(symbol);
    panel->instrumentSelected(symbol);
    ASSERT_TRUE(panel->tradingController);
    // The quantity taken over at the end depends on the builder standing on the position's
    // tradable, so this is checked before anything else.
    ASSERT_EQ(panel->tradingBuilder()->symbolID, symbol->symbolID());

    // Mouse trading on: the widget shows; clicks in the price area send
    // nothing (this panel places no order yet).
    panel->setMouseTrading(true);
    ASSERT_EQ(panel->mouseTradingWidgets().size(), 1U);
    const int before = newOrders();
    const QPointF price = panel->chart->mainWindow->clientRectangle().center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The last button argument is the state after the event: left is held after the press,
        // nothing after the release.
        QMouseEvent event(type, price, panel->chart->mapToGlobal(price), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel->chart.get(), &event);
    }
    // The condition never holds, so events run for the full 300 ms and an order sent late would
    // still be counted. The result is ignored because it is false by design.
    pump([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(newOrders(), before);

    // The position store's quantity of the open position becomes the order's.
    panel->tradingBuilder()->amount = Decimal(std::int64_t{7});
    // 7 is a marker that differs from the position's 0.5. The call is repeated each round, since
    // the position may reach the store only after some events have run.
    ASSERT_TRUE(pump([&] {
        panel->setQtyToOpenedPositions();
        return panel->tradingBuilder()->amount != std::optional<Decimal>(Decimal(std::int64_t{7}));
    }));
    // An empty amount also differs from 7 and would end the wait, so it is ruled out before the
    // value is read.
    ASSERT_TRUE(panel->tradingBuilder()->amount);
    EXPECT_DOUBLE_EQ(panel->tradingBuilder()->amount->doubleValue(), 0.5);
    EXPECT_EQ(newOrders(), before);
}

// The ✕ of a working order's line, clicked as the user does (the line
// selected by a click on it first): the platform refuses the cancel, and the
// refusal is told on the chart panel's own line, in no box; the line stays.
TEST_F(ChartPanelTradingSimulatorTest, ARefusedCancelOfALinesCrossIsToldOnThePanelsLine) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "chart-refused-cancel-test"));
    test::session().setIsTradingUnlocked(true);
    ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere(executor_));
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    registerPanelKinds(root.registry());
    ASSERT_TRUE(root.panelContext().settings);
    root.panelContext().settings->confirmOrderCancelation = false;
    std::unique_ptr<BaseViewController> made =
        makePanelController(root.registry(), "ChartPanelViewController");
    auto* panel = dynamic_cast<ChartPanelViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->resize(900, 520);
    panel->show();
    panel->loadViewIfNeeded();
    const std::shared_ptr<const SymbolInfo> symbol =
        root.panelContext().lookups.symbol(SymbolID(kRoute, kRefusedOrderTradable));
    ASSERT_TRUE(symbol);
    panel->instrumentSelected(symbol);
    ASSERT_TRUE(panel->tradingController && panel->messageLine);
    std::vector<std::string> boxes;
    // Takes the place of the box and records its text instead. An alert without a message still
    // adds an empty string, so it counts as a box too.
    panel->tradingController->showInformation = [&boxes](Alert& alert) {
        boxes.push_back(alert.message ? alert.message->toStdString() : std::string());
    };
    Chart& chart = *panel->chart;
    const std::shared_ptr<TradingToolsRenderer> renderer = chart.tradingToolsRenderer;
    ASSERT_TRUE(renderer);
    // The order's line within the pane, whatever the bars' prices.
    renderer->setFitOrdersPositions(true);
    const TradingToolKey key{kRefusedOrder, TradingToolType::order};
    // Looked up afresh on each call rather than kept, so a line that was removed or replaced is
    // noticed. Gives null when the key is missing or holds another kind of tool.
    const auto line = [&]() -> std::shared_ptr<OrderToolView> {
        const auto found = renderer->commonTools.find(key);
        return found == renderer->commonTools.end() ? nullptr
                                                    : std::dynamic_pointer_cast<OrderToolView>(found->second);
    };
    const auto send = [&](QEvent::Type type, QPointF at) {
        QMouseEvent event(type, at, chart.mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&chart, &event);
    };
    // The move puts the pointer over the spot before the press. The grab paints the chart at once,
    // so rectangles read afterwards come from a fresh paint.
    const auto click = [&](QPointF at) {
        send(QEvent::MouseMove, at);
        send(QEvent::MouseButtonPress, at);
        send(QEvent::MouseButtonRelease, at);
        (void)chart.grab();
    };
    // Each round paints before it reads fullRect. The centre must lie inside the chart, or the
    // clicks below would miss the line.
    ASSERT_TRUE(pump([&] {
        (void)chart.grab();
        return line() != nullptr && !line()->fullRect.isEmpty() &&
               chart.rect().contains(line()->fullRect.center().toPoint());
    })) << "the order's line in the pane";

    // Selected by a click on its label, its ✕ shows; a click on it cancels.
    ASSERT_TRUE(pump([&] {
        // Clicks only while the line is not active, so later rounds leave the selection alone. The
        // point is 3 pixels in from the left edge: a label starting at x = 100 is clicked at 103.
        if (!line()->isActive()) {
            click(QPointF(line()->fullRect.left() + 3, line()->fullRect.center().y()));
        }
        return line()->isActive() && line()->closeToolBlock->isVisible() && line()->closeToolBlock->rect() &&
               !line()->closeToolBlock->rect()->isEmpty();
    })) << "the line selected, its cross shown";
    // The line must be empty beforehand, so that any text found after the click comes from the
    // refused cancel.
    ASSERT_TRUE(panel->messageLine->message().empty()) << panel->messageLine->message();
    click(line()->closeToolBlock->rect()->center());
    // On a timeout the count tells a click that sent no cancel (0) from a refusal that was not
    // shown (1).
    ASSERT_TRUE(pump([&] { return !panel->messageLine->message().empty(); }))
        << requests(MessageID::cancelOrder) << " cancels";
    EXPECT_EQ(panel->messageLine->message(), kCancelRefusal);
    EXPECT_TRUE(panel->messageLine->isVisibleTo(panel));
    EXPECT_EQ(requests(MessageID::cancelOrder), 1);
    // front() is evaluated only when the check fails, and then there is at least one entry.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // The line is marked as modifying while the cancel is pending, so this waits for the mark to
    // clear as well as for the line to be there.
    EXPECT_TRUE(pump([&] { return line() != nullptr && !line()->isModifying; })) << "the line stays";
    // Two checks in one: the key must be found, and the pointer stored under it must not be null.
    const auto order = test::session().dataCache()->ordersDictionary.valueForKey(kRefusedOrder);
    ASSERT_TRUE(order.has_value() && *order);
    EXPECT_TRUE((*order)->isOpen) << "the order still works";
}

} // namespace
} // namespace quantelo
