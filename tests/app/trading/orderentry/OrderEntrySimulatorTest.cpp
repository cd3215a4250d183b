// End to end over the demo platform: a limit buy placed from the order entry
// panel reaches the trade node once, stamped desktop_OE, and fills; a working
// order is modified in the modify dialog (one replace, the new price comes
// back); a restored panel comes back with its order.

#include "../TradingGestures.h"
#include "cache/DataCache.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/QLTradeButton.h"
#include "controls/inputs/LeftRightButtonNumericControl.h"
#include "controls/inputs/LeftRighthButtonTextEdit.h"
#include "controls/views/InfoPopoverViewController.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/MarginGroups.h"
#include "messages/RuleMessages.h"
#include "platform/BundleResources.h"
#include "platform/NotificationCenter.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "settings/Settings.h"
#include "stores/MarketOperationExecutor.h"
#include "support/SimulatorFixture.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "support/TestSession.h"
#include "tables/engine/model/DualRow.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "theme/branding/CommissionInfoData.h"
#include "trading/OperationTicks.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/QuantityControl.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/MarginTableAdapter.h"
#include "trading/orderentry/ModifyOrderViewController.h"
#include "trading/orderentry/OEMarginViewController.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "trading/orderentry/SimpleOEController.h"
#include "workspace/PanelContext.h"
#include "workspace/containers/CollectionTabsView.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/TabContainerStore.h"
#include "workspace/containers/TabItem.h"
#include "workspace/containers/TabViewController.h"
#include "workspace/panel/PanelOrderCommands.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/WindowObject.h"
#include "workspace/records/WorkspaceManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace quantelo {
namespace {

// The account and the instrument have the same number but belong to different id spaces, so the
// two constants are not interchangeable.
constexpr std::int64_t kEntryAccount = 1001;
constexpr std::int32_t kEntryRoute = 1;
constexpr std::int64_t kEntryEurUsd = 1001;

// Runs a simulator and a real session for each test, with panels that work on the session through
// context_. Derived fixtures change the platform by overriding scenarioName, tradableAccounts and
// editScenario. These are called from SetUp and not from a constructor, where C++ would not yet
// reach the overrides.
class OrderEntrySimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        installTradingPropertyEditors();
        SimulatorFixture::SetUp();
        // The scenario is changed before the simulator starts. The accounts are made tradable
        // first and editScenario runs last, so a derived fixture sees the JSON with those changes
        // and has the final word.
        startSimulator(test::scenario(scenarioName(), [this](nlohmann::ordered_json& json) {
            for (const std::int64_t account : tradableAccounts()) {
                test::makeDemoTradable(json, account);
            }
            editScenario(json);
        }));
        SessionParts parts;
        // The session's stores and the panels' order commands are built over the same executor_,
        // so orders sent from a panel and the session's handling of them go through one object.
        parts.stores = [executor = executor_](const std::shared_ptr<DataCache>& setupCache) {
            return makeSessionStores(test::session(), setupCache, executor);
        };
        // Has to come before the context is filled, since the context takes its commission
        // conversion from the composed session.
        composeSession(test::session(), std::move(parts));
        settings_ = Settings::makeForTesting();
        // The questions and warnings are switched off so that an order goes out without an answer.
        // A test that is about one of them switches that one on for itself.
        settings_->confirmOrderPlacement = false;
        settings_->confirmModifications = false;
        settings_->warnIdenticalOrder = false;
        settings_->warnIfAggressiveOrder = false;
        // The cache is asked for at each lookup and not kept, so the panels see whichever cache
        // the session has at that moment.
        context_.lookups = SessionLookups([] { return test::session().dataCache(); });
        // The default center, not a private one: the panels have to hear what the session itself
        // announces.
        context_.notifications = NotificationCenter::defaultCenter();
        context_.orders = PanelOrderCommands::overExecutor(executor_, context_.lookups);
        context_.settings = settings_;
        context_.trading.settingsRules = [] { return test::session().settingsRules(); };
        context_.trading.commissions = test::session().commissionConversion();
    }

    // The main queue is drained after the simulator and the session have gone down, so that work
    // queued during the shutdown does not remain for the next test.
    void TearDown() override {
        SimulatorFixture::TearDown();
        main_->drain();
    }

    // The fixture's platform, the accounts that may trade on it and further
    // changes before it starts.
    virtual const char* scenarioName() const { return "demo.json"; }
    virtual std::vector<std::int64_t> tradableAccounts() const { return {kEntryAccount}; }
    virtual void editScenario(nlohmann::ordered_json& /*json*/) {}

    // The accounts arrive some time after the log-on, and a panel built before then would find no
    // account for its order. Tests therefore call this, or an equal wait, before they build one.
    bool waitForAccount(std::int64_t account) {
        return waitFor([account] {
            return test::session().dataCache()->accountsDictionary.valueForKey(account).has_value();
        });
    }

    // Panels and session deliver their work through this thread's event loop, so a plain wait
    // would block the very events it is waiting for. Events are handled before each look at the
    // condition. The condition is called many times and should have no side effects; after ten
    // seconds the wait is given up and returns false.
    bool waitFor(const std::function<bool()>& condition) {
        return SimulatorFixture::waitFor(
            [&] {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
                return condition();
            },
            std::chrono::seconds(10));
    }

    // The trade node's requests of a kind, with the panel id of each order group.
    std::vector<int> requests(MessageID kind) const {
        std::vector<int> panels;
        for (const sim::ReceivedMessage& received : sim_->received()) {
            if (received.role != sim::SimRole::tradeNode ||
                received.message->type() != static_cast<int16_t>(rawValue(kind))) {
                continue;
            }
            const auto* groups = received.message->groupsForType(GroupType::order);
            // A request without order groups still has to be counted, so it adds one entry of -1.
            // A group without a panel id gives -1 as well, which no comparison with a real panel
            // id mistakes for a match.
            if (groups == nullptr || groups->empty()) {
                panels.push_back(-1);
                continue;
            }
            for (const auto& group : *groups) {
                panels.push_back(getInt8(*group, FieldID::clientPanelID).value_or(-1));
            }
        }
        return panels;
    }

    // The price comes as text so that the decimal is exactly what the test wrote. On the demo
    // platform a buy at 1.0900 fills at once, while a sell at 1.5000 stays working; the tests
    // choose their prices by that.
    std::shared_ptr<MarketOperationsBuilder> limitOrder(MarketOperationType side, const char* price,
                                                        std::int64_t account = kEntryAccount) {
        auto order =
            std::make_shared<MarketOperationsBuilder>(OrderEntryViewController::environmentOf(context_));
        order->accountID = account;
        order->symbolID = SymbolID(kEntryRoute, kEntryEurUsd);
        order->side = side;
        order->orderType = OrderType::limit;
        order->validity = OrderValidity::gtc;
        order->amount = Decimal(1);
        order->price = Decimal::fromString(price);
        return order;
    }

    // Looks up an open order of the main account by its price and returns null when there is none,
    // so it serves both to wait for an order and to see it gone. Prices are compared as doubles
    // with a small tolerance; the orders in these tests lie at least 0.01 apart. Side and
    // instrument are not compared, so a test must not use one price twice for orders that are open
    // together.
    std::shared_ptr<const Order> workingOrderAt(double price) const {
        for (const auto& [id, order] : test::session().dataCache()->ordersDictionary.elements()) {
            (void)id;
            if (order && order->isOpen && order->accountID == kEntryAccount &&
                std::abs(order->price().doubleValue() - price) < 1e-9) {
                return order;
            }
        }
        return nullptr;
    }

    std::shared_ptr<MarketOperationExecutor> executor_ = std::make_shared<MarketOperationExecutor>();
    std::shared_ptr<Settings> settings_;
    PanelContext context_;
};

TEST_F(OrderEntrySimulatorTest, APanelPlacesOneOrderAndTheDialogModifiesIt) {
    // A fatal failure inside a helper ends only the helper. This macro ends the test as well, so
    // it does not go on without a session.
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "order-entry-test"));
    // Needed before the first order; the panels would otherwise refuse to send.
    test::session().setIsTradingUnlocked(true);
    ASSERT_TRUE(waitFor([] {
        return test::session().dataCache()->accountsDictionary.valueForKey(kEntryAccount).has_value();
    }));
    // The platform may already hold positions, so the fill is recognised by the count growing and
    // not by a fixed number.
    const std::size_t positionsBefore = test::session().dataCache()->positionsDictionary.count();

    // A buy beyond the market from the panel: one new order, desktop_OE, filled.
    auto panel =
        std::make_unique<OrderEntryViewController>(context_, limitOrder(MarketOperationType::buy, "1.0900"),
                                                   OrderEntryViewController::servicesOf(context_));
    panel->resize(460, 420);
    panel->loadViewIfNeeded();
    // A double click on the trade button, then a press more: one new order.
    test::doubleClick(*panel->tradeButton);
    // The third attempt to send comes right after the double click, while the first order may
    // still be under way.
    panel->sendOperation(nullptr);
    ASSERT_TRUE(waitFor([&] {
        return test::session().dataCache()->positionsDictionary.count() > positionsBefore;
    })) << (panel->error() ? *panel->error() : std::string("no error shown"));
    EXPECT_TRUE(waitFor([&] { return !panel->isSending(); })) << "the node's report ends the road";
    // Comparing the whole list checks two things at once: that a single order was sent in spite of
    // three attempts, and that it carries the panel's id.
    EXPECT_EQ(requests(MessageID::newOrder), std::vector<int>{static_cast<int>(KXPanelId::desktop_OE)});

    // The same order again within warnIdenticalOrderSec: the identical-order warning.
    settings_->warnIdenticalOrder = true;
    settings_->warnIdenticalOrderSec = 60;
    auto repeatServices = OrderEntryViewController::servicesOf(context_);
    std::vector<std::string> warnings;
    // Stands in for the dialog: it keeps the text and answers false, which cancels the order. The
    // panel gets its own copy of the services, so the other panels are not affected.
    repeatServices.runConfirmation = [&warnings](Alert& alert) {
        warnings.push_back(alert.secondMessageLbl ? alert.secondMessageLbl->text().toStdString()
                                                  : std::string());
        return false;
    };
    auto repeat = std::make_unique<OrderEntryViewController>(
        context_, limitOrder(MarketOperationType::buy, "1.0900"), repeatServices);
    repeat->loadViewIfNeeded();
    repeat->sendOperation(nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    // The seconds set above have to appear in the message, which shows that the text is filled
    // from the setting.
    EXPECT_NE(warnings.front().find("60"), std::string::npos) << warnings.front();
    EXPECT_EQ(requests(MessageID::newOrder).size(), 1u) << "cancelled: nothing more sent";
    settings_->warnIdenticalOrder = false;

    // The margin block fills from the node's answer.
    panel->setMarginBlockHidden(false, true);
    // Clears the time of the last update, so that a recent margin request does not hold back the
    // one made next.
    panel->marginViewController->lastUpdate = 0;
    panel->updateMarginInfo();
    ASSERT_TRUE(waitFor([&] { return !panel->marginViewController->marginTable()->tableGroups().empty(); }));
    EXPECT_FALSE(requests(MessageID::checkMarginRequest).empty());

    // The panel comes back from its saved state with its order.
    auto restored =
        OrderEntryViewController::decode(context_, nlohmann::json::parse(panel->encoded().dump()));
    ASSERT_NE(restored, nullptr);
    restored->loadViewIfNeeded();
    ASSERT_TRUE(restored->builder()->price);
    EXPECT_DOUBLE_EQ(restored->builder()->price->doubleValue(), 1.09);
    EXPECT_EQ(restored->builder()->orderType, OrderType::limit);

    // A sell far above the market stays working; the dialog moves it.
    auto sell =
        std::make_unique<OrderEntryViewController>(context_, limitOrder(MarketOperationType::sell, "1.5000"),
                                                   OrderEntryViewController::servicesOf(context_));
    sell->loadViewIfNeeded();
    sell->sendOperation(nullptr);
    ASSERT_TRUE(waitFor([&] { return workingOrderAt(1.5) != nullptr; }));
    // The dialog is built from the order as the cache has it after the node's answer, not from the
    // builder that placed it.
    auto dialog = ModifyOrderViewController::makeForOrder(context_, workingOrderAt(1.5));
    ASSERT_NE(dialog, nullptr);
    dialog->loadViewIfNeeded();
    dialog->builder()->price = Decimal::fromString("1.5100");
    // A double click and a press more: one replace, and the dialog closes
    // once the node has taken it.
    test::doubleClick(*dialog->tradeButton);
    dialog->sendOperation(nullptr);
    EXPECT_TRUE(waitFor([&] { return dialog->isDismissed(); }));
    // The new price is looked up in the cache, so it must have come back from the platform; the
    // price in the dialog's builder would not be enough.
    ASSERT_TRUE(waitFor([&] { return workingOrderAt(1.51) != nullptr; }));
    EXPECT_EQ(requests(MessageID::replaceOrder).size(), 1u);

    // The compact control buys and sells, and its cancel all (confirmed)
    // cancels the instrument's working order.
    auto services = SimpleOEController::servicesOf(context_);
    int confirmations = 0;
    // Answers each question with yes and counts it, so the test can tell that cancel all asked
    // once before it cancelled.
    services.runAlert = [&confirmations](Alert&) {
        ++confirmations;
        return true;
    };
    settings_->confirmOrderCancelation = true;
    auto compact = std::make_unique<SimpleOEController>(
        context_, limitOrder(MarketOperationType::buy, "1.0900"), services);
    // A different id from the order entry panels, so that this control's orders can be picked out
    // of the full list of requests below.
    compact->clientPanelID = KXPanelId::desktop_MarketDepth;
    compact->builder()->amount = Decimal(1);
    compact->builder()->price = Decimal::fromString("1.0900");
    // A double click on buy: one order; the sell waits for its answer.
    test::doubleClick(*compact->leftButton);
    ASSERT_TRUE(waitFor([&] { return !compact->isSending(); }));
    // Far above the market, so the sell stays working and can be cancelled later; the buy before
    // it was at a price that fills.
    compact->builder()->price = Decimal::fromString("1.6000");
    compact->rightButton->click();
    ASSERT_TRUE(waitFor([&] { return workingOrderAt(1.6) != nullptr; }));
    // Counts only the orders stamped with the compact control's id. The two expected are one buy,
    // in spite of the double click, and one sell.
    const auto compactOrders = [&] {
        int count = 0;
        for (int panelID : requests(MessageID::newOrder)) {
            count += panelID == static_cast<int>(KXPanelId::desktop_MarketDepth) ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(compactOrders(), 2);
    // The button's state follows from validation, so it is brought up to date now that the sell is
    // in the cache.
    compact->validate(ValidationLevel::level1);
    ASSERT_TRUE(compact->cancelAllButton->isEnabled())
        << compact->cancelAllError().value_or("no order matched");
    compact->cancelAllButton->click();
    EXPECT_EQ(confirmations, 1);
    // Both orders go: the control's own sell at 1.6 and the one at 1.51 that came from the order
    // entry panel. Cancel all is bound to the instrument, not to the panel that placed the order.
    ASSERT_TRUE(waitFor([&] { return workingOrderAt(1.6) == nullptr && workingOrderAt(1.51) == nullptr; }));
    EXPECT_FALSE(requests(MessageID::cancelOrder).empty());
}

// The simulator answers within a millisecond, before the second press of a
// double click: the gesture is still one request from each trading button.
TEST_F(OrderEntrySimulatorTest, ADoubleClickIsOneRequestThoughTheFirstIsAnsweredBetweenThePresses) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "order-entry-double-click-test"));
    test::session().setIsTradingUnlocked(true);
    ASSERT_TRUE(waitForAccount(kEntryAccount));

    auto entry =
        std::make_unique<OrderEntryViewController>(context_, limitOrder(MarketOperationType::buy, "1.0900"),
                                                   OrderEntryViewController::servicesOf(context_));
    entry->resize(460, 420);
    entry->loadViewIfNeeded();
    auto services = SimpleOEController::servicesOf(context_);
    // The compact control may ask before it sends; yes is answered so that each click leads to an
    // order.
    services.runAlert = [](Alert&) { return true; };
    auto compact = std::make_unique<SimpleOEController>(
        context_, limitOrder(MarketOperationType::buy, "1.0900"), services);
    compact->builder()->amount = Decimal(1);
    compact->builder()->price = Decimal::fromString("1.0900");

    // The three buttons belong to two controllers, so each case brings its own way to ask whether
    // its controller is still sending.
    struct Case {
        const char* name;
        QAbstractButton* button;
        std::function<bool()> sending;
    };
    const Case cases[] = {
        {"order entry place", entry->tradeButton, [&] { return entry->isSending(); }},
        {"compact buy", compact->leftButton, [&] { return compact->isSending(); }},
        {"compact sell", compact->rightButton, [&] { return compact->isSending(); }},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        ASSERT_NE(item.button, nullptr);
        // The list of requests keeps growing from case to case, so each case counts from its own
        // start.
        const std::size_t before = requests(MessageID::newOrder).size();
        // The callback runs between the two presses and waits until the first order has been sent
        // and answered. At that moment the controller is no longer sending, so that state alone
        // cannot stop the second press; the control has to recognise the gesture itself.
        test::doubleClick(*item.button, [&] {
            EXPECT_TRUE(waitFor([&] {
                return requests(MessageID::newOrder).size() > before && !item.sending();
            })) << "the first click's order is answered";
        });
        // Time for a second order to reach the node, were one sent.
        test::waitUntil([] { return false; }, 300);
        EXPECT_TRUE(waitFor([&] { return !item.sending(); }));
        EXPECT_EQ(requests(MessageID::newOrder).size(), before + 1);
    }
}

// A workspace's tab container holding an order entry panel is stored and
// restored through the registry and the panel files, as at the next launch;
// the restored panel places its order.
TEST_F(OrderEntrySimulatorTest, ARestoredWorkspaceBringsBackThePanelWithItsOrder) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "order-entry-workspace-test"));
    test::session().setIsTradingUnlocked(true);
    ASSERT_TRUE(waitForAccount(kEntryAccount));
    PanelRegistry registry;
    // The record stores a panel by its class name, so the class must be registered under that name
    // before the container is rebuilt.
    ASSERT_TRUE(OrderEntryViewController::registerIn(registry));
    registry.setContext(std::make_shared<const PanelContext>(context_));
    const std::string folder = test::makeTempDir("order-entry-workspace").string();

    // Outlives the block below. Once the first container and its panel are destroyed, this record
    // and the files in the folder are all that the restoration has to work from.
    WindowObject record;
    {
        OpenPanels open;
        open.registry = &registry;
        TabViewController container(open);
        auto panel = std::make_unique<OrderEntryViewController>(
            context_, limitOrder(MarketOperationType::buy, "1.0900"),
            OrderEntryViewController::servicesOf(context_));
        panel->loadViewIfNeeded();
        // The tab takes over the panel, hence the release.
        container.appendTab(new TabItem(panel.release()));
        WorkspaceManager manager;
        ASSERT_TRUE(storeTabContainer(record, container, manager, folder));
    }
    ASSERT_EQ(record.tabs.size(), 1u);
    EXPECT_EQ(record.tabs[0]->contentClassName, "OrderEntryViewController");

    // A new list of open panels that shares only the registry with the first one, as after a new
    // start.
    OpenPanels reopened;
    reopened.registry = &registry;
    const std::shared_ptr<const Account> main = test::session().dataCache()->accountWithID(kEntryAccount);
    ASSERT_NE(main, nullptr);
    std::unique_ptr<TabViewController> restored = makeTabContainer(record, reopened, main, folder);
    ASSERT_NE(restored, nullptr);
    ASSERT_EQ(restored->collectionTabsView()->tabItems.size(), 1u);
    // Shown, the tab builds its panel.
    restored->collectionTabsView()->tabItems.front()->select();
    // The cast gives null when the tab holds something other than an order entry panel, so a
    // placeholder is found here and not through odd values further down.
    auto* panel = dynamic_cast<OrderEntryViewController*>(
        restored->collectionTabsView()->tabItems.front()->tabController.data());
    ASSERT_NE(panel, nullptr) << "restored as a placeholder";
    ASSERT_TRUE(panel->builder()->price);
    EXPECT_DOUBLE_EQ(panel->builder()->price->doubleValue(), 1.09);
    EXPECT_EQ(panel->builder()->orderType, OrderType::limit);
    EXPECT_EQ(panel->builder()->accountID, kEntryAccount);
    ASSERT_TRUE(panel->builder()->symbolID);
    EXPECT_EQ(*panel->builder()->symbolID, SymbolID(kEntryRoute, kEntryEurUsd));

    // Placing the order shows that the restored panel is connected to the session and not just
    // filled with the right values. The list was empty before, because the first panel sent
    // nothing.
    panel->sendOperation(nullptr);
    ASSERT_TRUE(waitFor([&] { return !requests(MessageID::newOrder).empty(); }))
        << (panel->error() ? *panel->error() : std::string("no error shown"));
    EXPECT_EQ(requests(MessageID::newOrder), std::vector<int>{static_cast<int>(KXPanelId::desktop_OE)});
}

// A platform that fills an order of 11 lots two seconds after accepting it:
// the scripted fill's order report (and what follows it on the connection)
// is held back, so a modify dialog can be open on the working order.
class OrderEntryLateFillSimulatorTest : public OrderEntrySimulatorTest {
protected:
    // Both the script and the delay match on the amount of 11. Orders from limitOrder have an
    // amount of 1 unless a test changes it, so others run as usual.
    void editScenario(nlohmann::ordered_json& json) override {
        json["orders"]["scripts"].push_back(
            {{"when", {{"tradableInstrumentId", kEntryEurUsd}, {"amount", 11.0}}},
             {"steps",
              {{{"status", "new"}}, {{"status", "accepted"}}, {{"status", "filled"}, {"price", 1.0842}}}}});
        // The script fills the order immediately after accepting it. Holding back the report for
        // two seconds leaves the order working for the client long enough to open a dialog on it.
        json["controls"]["delay"].push_back(
            {{"match", {{"type", "openOrder"}, {"fields", {{"orderStatus", 31}, {"amount", 11.0}}}}},
             {"milliseconds", 2000}});
    }
};

TEST_F(OrderEntryLateFillSimulatorTest, AFillClosesTheOpenModifyDialog) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "order-entry-late-fill-test"));
    test::session().setIsTradingUnlocked(true);
    ASSERT_TRUE(waitForAccount(kEntryAccount));
    auto order = limitOrder(MarketOperationType::buy, "1.0500");
    // Must be 11, or neither the script nor the delay applies.
    order->amount = Decimal(11);
    auto panel = std::make_unique<OrderEntryViewController>(context_, order,
                                                            OrderEntryViewController::servicesOf(context_));
    panel->loadViewIfNeeded();
    panel->sendOperation(nullptr);
    // Catches the time between the accepted report and the delayed fill; the dialog has to be
    // built while the order is still open.
    ASSERT_TRUE(waitFor([&] { return workingOrderAt(1.05) != nullptr; }))
        << (panel->error() ? *panel->error() : std::string("no error shown"));

    auto services = ModifyOrderViewController::servicesOf(context_);
    std::vector<std::string> messages;
    // Stands in for the message box, which would otherwise block the test until someone closed it,
    // and keeps the text for the check below.
    services.runAlert = [&messages](Alert& alert) {
        messages.push_back(alert.message ? alert.message->toStdString() : std::string());
        return true;
    };
    auto dialog =
        ModifyOrderViewController::makeForOrder(context_, workingOrderAt(1.05), std::nullopt,
                                                OrderEntryViewController::environmentOf(context_), services);
    ASSERT_NE(dialog, nullptr);
    // Showing the dialog starts its observing, and it needs that to learn of the fill.
    dialog->show();
    ASSERT_TRUE(dialog->isObserving());
    EXPECT_FALSE(dialog->isDismissed()) << "the fill is still held back";

    // The fill is held back for two seconds, well within the ten that waitFor allows.
    ASSERT_TRUE(waitFor([&] { return dialog->isDismissed(); }));
    ASSERT_EQ(messages.size(), 1u);
    // Compared with the localized text and not with a literal, so a change of wording does not
    // break the test.
    EXPECT_EQ(messages.front(), localized("screen.modifyOrder.orderWasFilledMessage"));
    EXPECT_EQ(workingOrderAt(1.05), nullptr);
    // The dialog closed because of the fill and not because it was used, so no replace request may
    // have gone out.
    EXPECT_TRUE(requests(MessageID::replaceOrder).empty());
}

// The demo route with and without validity changes of working orders: the
// modify dialog's validity rows follow the route's flag.
class OrderEntryRouteTifSimulatorTest : public OrderEntrySimulatorTest,
                                        public ::testing::WithParamInterface<bool> {
protected:
    // Writes the parameter into each route record. gtest sets the parameter before SetUp runs, so
    // it can already be read while the scenario is being prepared.
    void editScenario(nlohmann::ordered_json& json) override {
        for (auto& message : json["transfer"]) {
            if (message["type"] == "route") {
                message["fields"]["tifModification"] = GetParam();
            }
        }
    }
};

TEST_P(OrderEntryRouteTifSimulatorTest, TheModifyDialogChangesTheValidityOnlyWhereTheRouteAllows) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "order-entry-route-tif-test"));
    test::session().setIsTradingUnlocked(true);
    ASSERT_TRUE(waitForAccount(kEntryAccount));
    auto panel =
        std::make_unique<OrderEntryViewController>(context_, limitOrder(MarketOperationType::sell, "1.5000"),
                                                   OrderEntryViewController::servicesOf(context_));
    panel->loadViewIfNeeded();
    panel->sendOperation(nullptr);
    ASSERT_TRUE(waitFor([&] { return workingOrderAt(1.5) != nullptr; }));
    auto dialog = ModifyOrderViewController::makeForOrder(context_, workingOrderAt(1.5));
    ASSERT_NE(dialog, nullptr);
    dialog->loadViewIfNeeded();
    // Counting the rows keeps the loop honest: if no row had this key, the check inside would not
    // run and the test would pass without having tested anything.
    int validityRows = 0;
    for (const auto& row : dialog->marketOperationsDynProperties) {
        if (row && row->key == "panel.newOrderEntry.tifPanel") {
            ++validityRows;
            // The row is there in both variants; the route's flag decides whether it can be
            // edited, not whether it is shown.
            EXPECT_EQ(row->enable(), GetParam());
        }
    }
    EXPECT_EQ(validityRows, 1);
}

// Bool() runs the test with false and with true. The names may contain only letters, digits and
// underscores, as they become part of the test's name.
INSTANTIATE_TEST_SUITE_P(Routes, OrderEntryRouteTifSimulatorTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ValidityChangeAllowed" : "NoValidityChange";
                         });

// The platform that works out the full margin answer itself: a buy and a
// sell group at their own rates, per-lot, per-fill and percent fees, swaps and,
// for the account whose asset account has buying-power entries, the name of
// the first entry; its account 1005 may not trade.
class OrderEntryFullMarginSimulatorTest : public OrderEntrySimulatorTest {
protected:
    static constexpr std::int64_t kBuyingPowerAccount = 1004;
    static constexpr std::int64_t kLockedAccount = 1005;

    const char* scenarioName() const override { return "demo-margin.json"; }
    // The locked account is left out here, so it is not made tradable and keeps the rule that
    // refuses its orders.
    std::vector<std::int64_t> tradableAccounts() const override {
        return {kEntryAccount, kBuyingPowerAccount};
    }
    // The locked account sees the routes and instruments, so that only its
    // trading rule refuses.
    void editScenario(nlohmann::ordered_json& json) override {
        // Without these two the account could be refused because it sees no route or instrument,
        // and the test would not show that the trading rule does the refusing.
        for (const char* value : {"VISIBILITY_ROUTE=-1", "VISIBILITY_INSTRUMENT_GROUP=-1"}) {
            json["transfer"].push_back(
                {{"type", "property"},
                 {"fields", {{"name", "RULE"}, {"id", kLockedAccount}, {"ownerType", 4}, {"value", value}}}});
        }
    }

    // Opens the margin block and sends the request, then returns without waiting for the answer.
    // The caller has to wait until the table has groups before it reads any value.
    std::unique_ptr<OrderEntryViewController> panelWithMargin(MarketOperationType side,
                                                              std::int64_t account) {
        auto order = limitOrder(side, "1.0900", account);
        // A quantity of 100 makes the amounts large enough to read with two decimals: 2 % of 109
        // is 2.18.
        order->amount = Decimal(100);
        auto panel = std::make_unique<OrderEntryViewController>(
            context_, order, OrderEntryViewController::servicesOf(context_));
        panel->resize(460, 420);
        panel->loadViewIfNeeded();
        panel->setMarginBlockHidden(false, true);
        panel->show();
        // With the last update at zero, the request below is not held back by one that loading or
        // showing the panel may have made.
        panel->marginViewController->lastUpdate = 0;
        panel->updateMarginInfo();
        return panel;
    }
};

TEST_F(OrderEntryFullMarginSimulatorTest, TheMarginBlockShowsTheNodesSidesFeesSwapsAndBuyingPower) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "order-entry-margin-test"));
    test::session().setIsTradingUnlocked(true);
    ASSERT_TRUE(waitForAccount(kBuyingPowerAccount));
    struct Case {
        MarketOperationType side;
        std::int64_t account;
        std::string initMargin;
        bool icon;
    };
    // 100 lots at 1.09: 2 % buy, 5 % sell; 2.00 a lot, 1.00 a fill.
    for (const Case& c : {Case{MarketOperationType::buy, kBuyingPowerAccount, "2.18", true},
                          Case{MarketOperationType::sell, kBuyingPowerAccount, "5.45", true},
                          Case{MarketOperationType::buy, kEntryAccount, "2.18", false}}) {
        SCOPED_TRACE(std::string(c.side == MarketOperationType::buy ? "buy " : "sell ") +
                     std::to_string(c.account));
        auto panel = panelWithMargin(c.side, c.account);
        OEMarginViewController& block = *panel->marginViewController;
        const auto& adapter = block.adapter();
        ASSERT_TRUE(waitFor([&] { return !block.marginTable()->tableGroups().empty(); }));
        ASSERT_TRUE(adapter->lastResponse);
        const auto& groups = adapter->lastResponse->marginGroups;
        // The answer has both sides whatever the order's side is, the buy group first and the sell
        // group second. The panel then picks the one that fits the order, as the two initial
        // margins show.
        ASSERT_EQ(groups.size(), 2u);
        EXPECT_EQ(groups[0].swapBuy, -0.5);
        EXPECT_EQ(groups[1].swapSell, 0.25);
        EXPECT_EQ(groups[0].commissionResponses.size(), 3u);
        EXPECT_EQ(adapter->initMarginRow->value, c.initMargin);
        auto& fees = adapter->feeDualRows();
        ASSERT_TRUE(fees.contains(CommissionInfoData::perLotValue));
        // 100 lots at 2.00 each make 200.00; fees are shown as negative amounts.
        EXPECT_EQ(fees.at(CommissionInfoData::perLotValue)->value, "-200.00");
        if (fees.contains(CommissionInfoData::perFillValue)) {
            EXPECT_EQ(fees.at(CommissionInfoData::perFillValue)->value, "-1.00");
        }
        // The information icon only for the account with buying-power
        // entries; its popover names the node's group.
        block.grab();
        const auto& buttons = block.marginTable()->renderer().btnCellRects;
        ASSERT_EQ(buttons.size(), c.icon ? 1u : 0u);
        if (c.icon) {
            // Calls the table's click handler with the cell and rectangle that painting recorded,
            // in place of a mouse click at that spot.
            block.quickTableDidClickCell(*block.marginTable(), *buttons.front().cellItem,
                                         buttons.front().rect);
            ASSERT_TRUE(block.infoPopover);
            EXPECT_EQ(block.infoPopover->text(), QStringLiteral("Equities"));
            block.quickTableDidScroll(*block.marginTable());
        }
        panel->hide();
    }
}

// The account whose rule refuses trading: the panel shows the refusal and
// sends nothing.
TEST_F(OrderEntryFullMarginSimulatorTest, AnAccountThatMayNotTradeSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "order-entry-locked-test"));
    test::session().setIsTradingUnlocked(true);
    ASSERT_TRUE(waitForAccount(kLockedAccount));
    auto panel = std::make_unique<OrderEntryViewController>(
        context_, limitOrder(MarketOperationType::buy, "1.0900", kLockedAccount),
        OrderEntryViewController::servicesOf(context_));
    panel->resize(460, 420);
    panel->loadViewIfNeeded();
    panel->validate(ValidationLevel::level1);
    ASSERT_TRUE(panel->error().has_value());
    // Looks for a part of the message that names the reason, so a refusal on other grounds, such
    // as an instrument that cannot be seen, does not pass.
    EXPECT_NE(panel->error()->find("not allowed"), std::string::npos) << *panel->error();
    panel->sendOperation(nullptr);
    // Gives an order that was wrongly sent some turns of the event loop to get out before the list
    // is checked for being empty.
    for (int turn = 0; turn < 20; ++turn) {
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(requests(MessageID::newOrder).empty());
}

// The position-sizing calculator on the demo platform (the one-currency account): the quantity that
// risks 100 of the account's money down to the stop loss, rounded down to the
// lot step and flashed in the quantity row; opening it explains it once the
// user keeps the box ticked, and never again once unticked.
TEST_F(OrderEntryFullMarginSimulatorTest, TheCalculatorSizesTheOrderFromTheRiskAndTheStopLoss) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "order-entry-sizing-test"));
    test::session().setIsTradingUnlocked(true);
    ASSERT_TRUE(waitForAccount(kBuyingPowerAccount));
    auto order = limitOrder(MarketOperationType::buy, "1.0900", kBuyingPowerAccount);
    // The stop lies 1.0900 - 1.0800 = 0.01 below the price, and 100 of the account's money may be
    // lost on the way there. These two figures determine the quantity checked below.
    order->slControlEnabled = true;
    order->slPrice = Decimal::fromString("1.0800");
    order->accountRiskType = AccountRiskType::realValue;
    order->accountRiskValue = Decimal(100);
    auto services = OrderEntryViewController::servicesOf(context_);
    std::vector<bool> boxes;
    bool untick = false;
    // Stands in for the information box: it notes whether the box is ticked and, once untick is
    // set, calls the handler as a user who clears the tick would.
    services.showInformation = [&](Alert& alert) {
        boxes.push_back(alert.checkBox && alert.checkBox->isChecked());
        if (untick && alert.checkBoxHandler) {
            alert.checkBoxHandler(false);
        }
    };
    settings_->showPositionSizingMessageAgain = true;
    auto panel = std::make_unique<OrderEntryViewController>(context_, order, services);
    panel->resize(460, 600);
    panel->show();
    QCoreApplication::processEvents();
    // The calculator is opened in the order and its rows are built before calculatorToggled()
    // runs, so that call meets the state it has after a user opens it.
    panel->builder()->calculatorIsOpened = true;
    panel->rebuildProperties(false);
    QCoreApplication::processEvents();
    panel->calculatorToggled();

    const auto symbol = test::session().dataCache()->symbolWithID(SymbolID(kEntryRoute, kEntryEurUsd));
    ASSERT_NE(symbol, nullptr);
    ASSERT_TRUE(panel->builder()->amount);
    const double amount = panel->builder()->amount->doubleValue();
    // An instrument without a lot step is taken to move in whole lots.
    const double step = symbol->lotStep() ? symbol->lotStep()->doubleValue() : 1.0;
    // The loss on one lot if the stop is hit: the distance of 0.01 times the contract multiplier.
    // With a multiplier of 1000, for instance, a lot would lose 10 and the risk of 100 would allow
    // 10 lots.
    const double perLot = 0.01 * OperationTicks::contractMultiplierDouble(*symbol);
    EXPECT_GT(amount, 0);
    // Together the two bounds say that the quantity is the largest one on the lot step that stays
    // within the risk. The small tolerance covers rounding in the double arithmetic, so a quantity
    // that hits 100 exactly passes both.
    EXPECT_LE(amount * perLot, 100 + 1e-9) << "no more than the risk is lost at the stop";
    EXPECT_GT((amount + step) * perLot, 100 - 1e-9) << "one lot step more would lose more";
    const auto row = panel->marketOperationsDynPropertyDict.find(PropertyType::quantity);
    ASSERT_NE(row, panel->marketOperationsDynPropertyDict.end());
    auto* editor = qobject_cast<QuantityControl*>(row->second->innerView());
    ASSERT_NE(editor, nullptr);
    // The order holds lots, while the row shows lots or units depending on the setting, so the
    // expected value is converted the same way.
    EXPECT_DOUBLE_EQ(editor->value.doubleValue(),
                     amount * (settings_->showQuantityInLots ? 1.0 : symbol->lotSizeDoubleValue()));
    ASSERT_NE(editor->leftRightButtonTextEdit, nullptr);
    EXPECT_TRUE(editor->leftRightButtonTextEdit->isHightlighted());
    EXPECT_EQ(boxes, std::vector<bool>{true});

    // Unticked, the explanation does not come back.
    untick = true;
    // Three openings give two boxes: the first leaves the tick, the second clears it and so turns
    // the setting off, and the third shows nothing.
    panel->calculatorToggled();
    EXPECT_FALSE(settings_->showPositionSizingMessageAgain);
    panel->calculatorToggled();
    EXPECT_EQ(boxes.size(), 2u);
    panel->hide();
}

// A broker that offers leverages on ESH7 (a copy of the demo where the
// future's positions add up and its plan offers 1:20, 1:50 and 1:100): the
// order entry's leverage pop-up at 1:100 tells what a leverage is and has no
// stop-limit note (the order type's own note: OrderFormRowsTest).
class LeverageEntrySimulatorTest : public OrderEntrySimulatorTest {
protected:
    // Turns the demo's future into one with leverages. The instrument's position type and the
    // margin entry in risk plan 1 are changed together, since the scenario described above needs
    // both.
    void editScenario(nlohmann::ordered_json& json) override {
        for (auto& record : json["transfer"]) {
            auto& fields = record["fields"];
            if (record["type"] == "instrument" && fields["name"] == "ES") {
                fields["tradingPositionType"] = 0;
            }
            if (record["type"] != "riskPlan" || fields["riskPlanID"] != 1) {
                continue;
            }
            for (auto& entry : record["groups"]) {
                auto& entryFields = entry["fields"];
                // An entry without an instrument id reads as 0 and is skipped, and the product
                // type is looked at only once the id has matched.
                if (entryFields.value("tradableInstrumentId", 0) == 2001 && entryFields["productType"] == 0) {
                    entryFields["marginType"] = 20;
                    // The entry's former groups are dropped, so the three leverages added below
                    // are the only ones offered.
                    entry["groups"] = nlohmann::ordered_json::array();
                    for (const int leverage : {20, 50, 100}) {
                        entry["groups"].push_back({{"type", "marginPriceBasedMultipleLeverage"},
                                                   {"fields", {{"leverageShort", leverage}}}});
                    }
                }
            }
        }
    }
};

TEST_F(LeverageEntrySimulatorTest, TheLeverageAt100HasItsTooltipAndNoStopLimitNote) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "leverage-entry-test"));
    ASSERT_TRUE(waitForAccount(kEntryAccount));
    const SymbolID esh7(kEntryRoute, 2001);
    // The symbol is waited for separately, because the account being there does not mean that this
    // instrument has arrived.
    ASSERT_TRUE(waitFor([&] { return test::session().dataCache()->symbolWithID(esh7) != nullptr; }));
    auto order = limitOrder(MarketOperationType::buy, "5000");
    order->symbolID = esh7;
    order->productType = ProductType::general;
    auto panel = std::make_unique<OrderEntryViewController>(context_, order,
                                                            OrderEntryViewController::servicesOf(context_));
    panel->resize(460, 520);
    panel->show();
    panel->loadViewIfNeeded();
    // Searches anew on each call, because the form can rebuild its rows while the test waits and
    // an earlier pointer might then refer to a deleted box. Hidden boxes with the same name are
    // passed over.
    const auto popUpNamed = [&](const char* key) -> QComboBox* {
        for (QComboBox* box : panel->findChildren<QComboBox*>()) {
            if (box->objectName() == QString::fromLatin1(key) && box->isVisible()) {
                return box;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(waitFor([&] { return popUpNamed("panel.newOrderEntry.leverage") != nullptr; }))
        << "no leverage row";
    QComboBox& leverage = *popUpNamed("panel.newOrderEntry.leverage");
    ASSERT_EQ(leverage.count(), 3);
    // The entries run 1:20, 1:50, 1:100, so index 2 is the last. The test did not choose it: the
    // form does so for an order that has no leverage yet.
    EXPECT_EQ(leverage.currentIndex(), 2) << "1:100, the largest, is chosen";
    const QString tooltip = QString::fromStdString(localized("panel.newOrderEntry.leverage.tooltip"));
    for (int at = 0; at < leverage.count(); ++at) {
        EXPECT_EQ(leverage.itemData(at, Qt::ToolTipRole).toString(), tooltip) << at;
    }
    EXPECT_EQ(leverage.toolTip(), tooltip);
    // A note that does not exist and a note that is hidden both count as no note, since the user
    // sees neither.
    const auto noteBeside = [](const QComboBox& box) {
        const auto* note = box.parentWidget()->findChild<QLabel*>(QStringLiteral("infoView"));
        return note != nullptr && note->isVisible();
    };
    EXPECT_FALSE(noteBeside(leverage));
    // The panel works on the builder it was given, so the leverage chosen in the pop-up has to be
    // found in the test's own order.
    ASSERT_EQ(order->leverageShort, std::int16_t{100});
}

} // namespace
} // namespace quantelo
