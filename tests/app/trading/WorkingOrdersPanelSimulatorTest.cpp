// End to end over the demo platform: a limit order placed from the order
// entry panel appears in the working orders panel; its price cell opens the
// modify dialog, whose one replace moves the row; change to market fills it
// and the position appears in the positions panel; a toolbar cancel
// (confirmed) sends one cancel and the row leaves; a cancel the platform
// refuses leaves the row and writes a business reject to the event log. The
// platform's extra orders (a stop-limit, an IOC, a bound pair, another
// account's order) come from this test's own copy of the scenario.

#include "TradingGestures.h"
#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "cache/StoreNotification.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/AlternativeButton.h"
#include "controls/buttons/QLTradeButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "platform/NotificationCenter.h"
#include "platform/SessionQueues.h"
#include "properties/model/PropertyType.h"
#include "services/EventItem.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "settings/Settings.h"
#include "stores/MarketOperationExecutor.h"
#include "support/SimulatorFixture.h"
#include "support/TestApplication.h"
#include "support/TestSession.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableAdapter.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/ModifyOrderViewController.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "trading/orders/WorkingOrdersRowItem.h"
#include "trading/orders/WorkingOrdersTableAdapter.h"
#include "trading/orders/WorkingOrdersTableViewController.h"
#include "trading/positions/PositionsRowItem.h"
#include "trading/positions/PositionsTableAdapter.h"
#include "trading/positions/PositionsTableViewController.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/PanelOrderCommands.h"

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

namespace quantelo {
namespace workingorderssim {
namespace {

constexpr std::int64_t kAccount = 1001;
constexpr std::int64_t kOtherAccount = 1002;
constexpr std::int32_t kRoute = 1;
constexpr std::int64_t kEurUsd = 1001;
// The transfer's working buy of EUR/USD, whose cancels the platform refuses.
constexpr std::int64_t kRefusedOrder = 5001;

nlohmann::ordered_json workingOrder(std::int64_t id, std::int64_t account, int orderType, int validity,
                                    double price, std::int64_t boundTo = 0) {
    nlohmann::ordered_json fields = {{"orderId", id},        {"clientOrderId", "SIM-" + std::to_string(id)},
                                     {"accountId", account}, {"tradableInstrumentId", kEurUsd},
                                     {"routeId", kRoute},    {"amount", 1.0},
                                     {"price", price},       {"orderType", orderType},
                                     {"operationType", 1},   {"validity", validity},
                                     {"orderStatus", 10},    {"isOpen", true},
                                     {"isByBroker", false},  {"createdAt", 1797413400000 + id},
                                     {"login", "demo"}};
    if (orderType == 4) {
        fields["stopPrice"] = price;
    }
    if (boundTo != 0) {
        fields["boundToOrderId"] = boundTo;
    }
    return {{"type", "openOrder"}, {"fields", fields}};
}

class WorkingOrdersPanelSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        installTradingPropertyEditors();
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
            test::makeDemoTradable(json, kAccount);
            auto& transfer = json["transfer"];
            // Raw order types: limit 3, stop-limit 4; validities: day 1, GTC 2, IOC 3.
            transfer.push_back(workingOrder(6001, kAccount, 4, 2, 1.7000));
            transfer.push_back(workingOrder(6002, kAccount, 3, 3, 1.7100));
            transfer.push_back(workingOrder(6003, kAccount, 3, 2, 1.7200, 6004));
            transfer.push_back(workingOrder(6004, kAccount, 3, 2, 1.7300, 6003));
            transfer.push_back(workingOrder(6005, kOtherAccount, 3, 1, 1.7400));
            json["rejects"].push_back({{"request", "cancelOrder"},
                                       {"role", "trade"},
                                       {"when", {{"orderId", kRefusedOrder}}},
                                       {"errorCode", 1},
                                       {"comment", "Cancels of this order are refused"}});
        }));
        SessionParts parts;
        parts.stores = [executor = executor_](const std::shared_ptr<DataCache>& setupCache) {
            return makeSessionStores(test::session(), setupCache, executor);
        };
        composeSession(test::session(), std::move(parts));
        settings_ = Settings::makeForTesting();
        settings_->confirmOrderPlacement = false;
        settings_->confirmModifications = false;
        settings_->warnIdenticalOrder = false;
        settings_->warnIfAggressiveOrder = false;
        context_.lookups = SessionLookups([] { return test::session().dataCache(); });
        context_.notifications = NotificationCenter::defaultCenter();
        context_.orders = PanelOrderCommands::overExecutor(executor_, context_.lookups);
        context_.settings = settings_;
        context_.trading.settingsRules = [] { return test::session().settingsRules(); };
        rejects_ = ObserverRegistration(
            NotificationCenter::defaultCenter(),
            NotificationCenter::defaultCenter()->addObserver(
                StoreNotification::userNotification(), [this](const Notification& notification) {
                    if (const auto* item = notification.objectAs<std::shared_ptr<const EventItem>>();
                        item != nullptr && *item && (*item)->eventType == EventType::businessReject) {
                        rejectTexts_.push_back((*item)->informationText.value_or(""));
                    }
                }));
    }

    void TearDown() override {
        rejects_ = ObserverRegistration();
        orders_.reset();
        positions_.reset();
        SimulatorFixture::TearDown();
        main_->drain();
    }

    bool waitFor(const std::function<bool()>& condition) {
        return SimulatorFixture::waitFor(
            [&] {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
                return condition();
            },
            std::chrono::seconds(10));
    }

    WorkingOrdersTableViewController& openPanels() {
        TradingTableContext tables;
        tables.dataCache = [] { return test::session().dataCache(); };
        tables.crossRate = [](const std::string& from, const std::string& to) {
            return test::session().quoteBox().crossRate(from, to);
        };
        tables.allowProtectiveOrders = test::session().settingsRules().allowProtectiveOrders;
        WorkingOrdersPanelServices services;
        services.isTradingUnlocked = [] { return test::session().isTradingUnlocked(); };
        services.confirmOrderCancelation = [] { return true; };
        services.confirmOrderModifications = [] { return false; };
        services.presentConfirmation = [this](Alert& alert) {
            ++confirmations_;
            alert.okAction();
        };
        services.addErrorEvent = [this](const std::string& text) { errorEvents_.push_back(text); };
        // The modify dialog as the panel makes it, answered here: one new price.
        services.openModifyOrder = [this](std::shared_ptr<const Order> order,
                                          std::optional<PropertyType> focus) {
            ++dialogs_;
            dialogFocus_ = focus;
            modifyDialog_ = ModifyOrderViewController::makeForOrder(context_, std::move(order), focus);
            ASSERT_NE(modifyDialog_, nullptr);
            modifyDialog_->loadViewIfNeeded();
            modifyDialog_->builder()->price = Decimal::fromString("1.5100");
            modifyDialog_->sendOperation(nullptr);
        };
        orders_ = std::make_unique<WorkingOrdersTableViewController>(context_, tables, services);
        orders_->resize(1400, 400);
        orders_->loadViewIfNeeded();

        PositionsPanelServices positionServices;
        positionServices.isTradingUnlocked = [] { return test::session().isTradingUnlocked(); };
        positions_ = std::make_unique<PositionsTableViewController>(context_, tables, positionServices);
        positions_->resize(1400, 400);
        positions_->loadViewIfNeeded();
        return *orders_;
    }

    const Order* row(std::int64_t id) const {
        for (const auto& shown : orders_->adapter()->filteredArrayRowItems) {
            const auto* item = dynamic_cast<const WorkingOrdersRowItem*>(shown.get());
            if (item != nullptr && item->order() != nullptr && item->order()->orderID == id) {
                return item->order();
            }
        }
        return nullptr;
    }
    const Order* rowAt(double price) const {
        for (const auto& shown : orders_->adapter()->filteredArrayRowItems) {
            const auto* item = dynamic_cast<const WorkingOrdersRowItem*>(shown.get());
            if (item != nullptr && item->order() != nullptr && item->order()->accountID == kAccount &&
                std::abs(item->order()->price().doubleValue() - price) < 1e-9) {
                return item->order();
            }
        }
        return nullptr;
    }
    // A position the platform opened in this test (its ids start at 800001)
    // is a row of the positions panel.
    bool newPositionShown() const {
        for (const auto& shown : positions_->adapter()->filteredArrayRowItems) {
            const auto* item = dynamic_cast<const PositionsRowItem*>(shown.get());
            if (item != nullptr && item->position() != nullptr && item->position()->positionID >= 800001) {
                return true;
            }
        }
        return false;
    }

    void select(std::int64_t id) {
        QuickTable& table = *orders_->quickTable();
        table.grab();
        auto& renderer = table.renderer();
        const auto& shown = orders_->adapter()->filteredArrayRowItems;
        for (std::size_t index = 0; index < shown.size() && index < renderer.rowRects.size(); ++index) {
            const auto* item = dynamic_cast<const WorkingOrdersRowItem*>(shown[index].get());
            if (item != nullptr && item->order() != nullptr && item->order()->orderID == id) {
                renderer.processMouseDown(renderer.rowRects[index].rect.center(), 1, {});
                renderer.processMouseUp(renderer.rowRects[index].rect.center());
            }
        }
    }

    // The trade node's requests of a kind naming the order, with their panel ids.
    std::vector<int> requestsFor(MessageID kind, std::int64_t orderID) const {
        std::vector<int> panels;
        for (const sim::ReceivedMessage& received : sim_->received()) {
            if (received.role != sim::SimRole::tradeNode ||
                received.message->type() != static_cast<int16_t>(rawValue(kind))) {
                continue;
            }
            if (kind == MessageID::cancelOrder &&
                getInt64(*received.message, FieldID::orderId).value_or(0) != orderID) {
                continue;
            }
            panels.push_back(getInt8(*received.message, FieldID::clientPanelID).value_or(-1));
        }
        return panels;
    }
    std::size_t count(MessageID kind) const {
        std::size_t n = 0;
        for (const sim::ReceivedMessage& received : sim_->received()) {
            n += received.role == sim::SimRole::tradeNode &&
                 received.message->type() == static_cast<int16_t>(rawValue(kind));
        }
        return n;
    }

    std::shared_ptr<MarketOperationsBuilder> limitOrder(MarketOperationType side, const char* price) {
        auto order =
            std::make_shared<MarketOperationsBuilder>(OrderEntryViewController::environmentOf(context_));
        order->accountID = kAccount;
        order->symbolID = SymbolID(kRoute, kEurUsd);
        order->side = side;
        order->orderType = OrderType::limit;
        order->validity = OrderValidity::gtc;
        order->amount = Decimal(1);
        order->price = Decimal::fromString(price);
        return order;
    }
    void placeFromOrderEntry(MarketOperationType side, const char* price) {
        auto entry = std::make_unique<OrderEntryViewController>(
            context_, limitOrder(side, price), OrderEntryViewController::servicesOf(context_));
        entry->resize(460, 420);
        entry->loadViewIfNeeded();
        entry->sendOperation(nullptr);
    }

    std::shared_ptr<MarketOperationExecutor> executor_ = std::make_shared<MarketOperationExecutor>();
    std::shared_ptr<Settings> settings_;
    PanelContext context_;
    std::unique_ptr<WorkingOrdersTableViewController> orders_;
    std::unique_ptr<PositionsTableViewController> positions_;
    ObserverRegistration rejects_;
    std::vector<std::string> rejectTexts_;
    std::vector<std::string> errorEvents_;
    int confirmations_ = 0;
    int dialogs_ = 0;
    std::unique_ptr<ModifyOrderViewController> modifyDialog_;
    std::optional<PropertyType> dialogFocus_;
};

TEST_F(WorkingOrdersPanelSimulatorTest, OrdersAreModifiedChangedToMarketCancelledAndRefused) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "working-orders-test"));
    test::session().setIsTradingUnlocked(true);
    WorkingOrdersTableViewController& panel = openPanels();
    // The transfer's orders, the extra kinds of this platform included.
    ASSERT_TRUE(waitFor([&] { return row(kRefusedOrder) && row(6001) && row(6005); }));
    EXPECT_EQ(row(6001)->orderType, OrderType::stopLimit);
    EXPECT_EQ(row(6002)->validity, OrderValidity::ioc);
    EXPECT_EQ(row(6003)->boundToOrderID, 6004);
    panel.refreshTradingPermission();
    panel.applyPendingUpdates();

    // Placed from the order entry panel, far above the market: a working row.
    placeFromOrderEntry(MarketOperationType::sell, "1.5000");
    ASSERT_TRUE(waitFor([&] { return rowAt(1.5) != nullptr; }));
    EXPECT_FALSE(newPositionShown());
    const std::int64_t placed = rowAt(1.5)->orderID;

    // Its price cell: the dialog on the price, one replace, the row moves.
    panel.cellClicked(*rowAt(1.5), "panel.orders.price");
    EXPECT_EQ(dialogs_, 1);
    EXPECT_EQ(dialogFocus_, PropertyType::price);
    ASSERT_TRUE(waitFor([&] { return rowAt(1.51) != nullptr; }));
    EXPECT_TRUE(waitFor([&] { return modifyDialog_->isDismissed(); })) << "closed once the node took it";
    EXPECT_EQ(count(MessageID::replaceOrder), 1U);
    EXPECT_EQ(rowAt(1.51)->orderID, placed);

    // Change to market, pressed twice: one replace; it fills, leaves the
    // table and a position appears.
    select(placed);
    ASSERT_TRUE(panel.changeToMarketButton->isEnabled());
    test::doubleClick(*panel.changeToMarketButton);
    panel.changeToMarketBtnAction();
    ASSERT_TRUE(waitFor([&] { return row(placed) == nullptr && newPositionShown(); }))
        << (errorEvents_.empty() ? "" : errorEvents_.back());
    EXPECT_EQ(count(MessageID::replaceOrder), 2U);

    // Another order cancelled from the bar, confirmed: one cancel, the row leaves.
    placeFromOrderEntry(MarketOperationType::sell, "1.6000");
    ASSERT_TRUE(waitFor([&] { return rowAt(1.6) != nullptr; }));
    const std::int64_t second = rowAt(1.6)->orderID;
    select(second);
    const int asked = confirmations_;
    test::doubleClick(*panel.cancelSelectedButton);
    EXPECT_EQ(confirmations_, asked + 1) << "a double click is one press: one question";
    ASSERT_TRUE(waitFor([&] { return row(second) == nullptr; }));
    EXPECT_EQ(requestsFor(MessageID::cancelOrder, second),
              std::vector<int>{static_cast<int>(KXPanelId::desktop_Orders_HotBtn)});

    // A cancel the platform refuses: the row stays, a business reject is logged.
    panel.cancelOrderWithConfirmation(*row(kRefusedOrder));
    ASSERT_TRUE(waitFor([&] { return !rejectTexts_.empty(); }));
    EXPECT_EQ(requestsFor(MessageID::cancelOrder, kRefusedOrder),
              std::vector<int>{static_cast<int>(KXPanelId::desktop_Orders_DC)});
    EXPECT_NE(row(kRefusedOrder), nullptr);
    // The refusal reaches the user where the cancel was asked.
    ASSERT_TRUE(waitFor([&] { return !panel.messageLine()->message().empty(); }));
    EXPECT_EQ(panel.messageLine()->message(), rejectTexts_.back());
}

// An order that filled is no longer working. The modify dialog that missed
// the fill (hidden with its window meanwhile) asks nothing when Modify is
// pressed: it says so and sends nothing; a cancel from the order's stale row
// says so too and sends nothing.
TEST_F(WorkingOrdersPanelSimulatorTest, AFilledOrderIsNeitherModifiedNorCancelled) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "working-orders-test"));
    test::session().setIsTradingUnlocked(true);
    WorkingOrdersTableViewController& panel = openPanels();
    panel.refreshTradingPermission();
    settings_->confirmModifications = true;
    placeFromOrderEntry(MarketOperationType::sell, "1.5000");
    ASSERT_TRUE(waitFor([&] { return rowAt(1.5) != nullptr; }));
    const std::int64_t placed = rowAt(1.5)->orderID;
    const Order stale = *rowAt(1.5);

    // The dialog as the panel opens it, its boxes answered OK here.
    std::vector<std::string> boxes;
    auto services = ModifyOrderViewController::servicesOf(context_);
    services.runAlert = [&boxes](Alert& alert) {
        boxes.push_back(alert.message ? alert.message->toStdString() : std::string());
        return true;
    };
    auto dialog = ModifyOrderViewController::makeForOrder(
        context_, std::make_shared<const Order>(stale), PropertyType::price,
        OrderEntryViewController::environmentOf(context_), std::move(services));
    ASSERT_NE(dialog, nullptr);
    dialog->resize(320, 420);
    dialog->show();
    dialog->hide();

    // Changed to market from the panel: it fills and leaves the table.
    select(placed);
    panel.changeToMarketBtnAction();
    ASSERT_TRUE(waitFor([&] { return row(placed) == nullptr && newPositionShown(); }));
    const std::size_t replaces = count(MessageID::replaceOrder);
    const std::size_t cancels = count(MessageID::cancelOrder);

    const std::string notWorking = localized("alert.order.notWorking");
    dialog->show();
    dialog->builder()->price = Decimal::fromString("1.5200");
    dialog->tradeButton->click();
    EXPECT_TRUE(boxes.empty()) << "asked to confirm: " << boxes.front();
    EXPECT_EQ(dialog->messageLineText(), notWorking);
    EXPECT_FALSE(dialog->isDismissed());

    // The cancel of its stale row: said on the panel's line, nothing sent.
    panel.cancelOrderWithConfirmation(stale);
    ASSERT_TRUE(waitFor([&] { return !panel.messageLine()->message().empty(); }));
    EXPECT_EQ(panel.messageLine()->message(), notWorking);
    SimulatorFixture::waitFor([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(count(MessageID::replaceOrder), replaces);
    EXPECT_EQ(count(MessageID::cancelOrder), cancels);
}

// The footer's quantity total: over the demo's working orders, lots of
// EUR/USD beside 2 contracts of the index future, it reads nothing, not a
// figure of no unit ("8.00" for 6 lots and 2 contracts); once the future's
// order is cancelled from the panel's button, the lots add up with the
// decimals their quantities show.
TEST_F(WorkingOrdersPanelSimulatorTest, TheQuantityTotalOfRowsInOtherUnitsReadsNothing) {
    constexpr std::int64_t kFutureOrder = 5002;
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "working-orders-total-test"));
    test::session().setIsTradingUnlocked(true);
    WorkingOrdersTableViewController& panel = openPanels();
    if (!panel.showTotalsItem->isChecked()) {
        panel.showTotalsItem->trigger();
    }
    const auto totalText = [&]() -> std::optional<std::string> {
        panel.applyPendingUpdates();
        const auto& total = orders_->adapter()->totalRowItem;
        const auto column = orders_->adapter()->columnsDictionary.column("panel.orders.quantity");
        const auto cell = total && column ? total->cellItem(*column) : nullptr;
        return cell ? cell->stringValue() : std::nullopt;
    };
    ASSERT_TRUE(waitFor([&] {
        return row(kFutureOrder) && row(kRefusedOrder) && row(6001) && row(6005) && totalText().has_value();
    }));
    EXPECT_EQ(totalText().value_or("none"), "");

    // The future's order cancelled from the button: lots alone.
    panel.refreshTradingPermission();
    select(kFutureOrder);
    ASSERT_TRUE(panel.cancelSelectedButton->isEnabled());
    panel.cancelSelectedButton->click();
    ASSERT_TRUE(waitFor([&] { return row(kFutureOrder) == nullptr; }));
    EXPECT_TRUE(waitFor([&] { return totalText().value_or("") == "6.00"; })) << totalText().value_or("none");
}

} // namespace
} // namespace workingorderssim
} // namespace quantelo
