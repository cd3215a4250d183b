// End to end over the demo platform: the chart's trade column places an
// order at a price, a working order dragged to a new price and confirmed
// goes out as one replace and its new price comes back, a declined drag
// sends nothing and is refused, a line's cancel sends one cancel, and a
// position line's close sends one closing order; each stamped with the
// chart's panel id.
#include "../ChartTestApplication.h"

#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "chart/tradepanel/ChartTradingController.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/buttons/Alert.h"
#include "platform/NotificationCenter.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "settings/Settings.h"
#include "stores/MarketOperationExecutor.h"
#include "support/NotificationRecorder.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/PanelOrderCommands.h"

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <set>

namespace quantelo {
namespace {

constexpr std::int64_t kChartTradingAccount = 1001;
constexpr std::int32_t kChartTradingRoute = 1;
constexpr std::int64_t kChartTradingEurUsd = 1001;

class ChartTradingSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::chartApplication();
        installTradingPropertyEditors();
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
            test::makeDemoTradable(json, kChartTradingAccount);
        }));
        SessionParts parts;
        parts.stores = [executor = executor_](const std::shared_ptr<DataCache>& setupCache) {
            return makeSessionStores(test::session(), setupCache, executor);
        };
        composeSession(test::session(), std::move(parts));
        settings_ = Settings::makeForTesting();
        settings_->confirmOrderPlacement = false;
        settings_->warnIdenticalOrder = false;
        settings_->warnIfAggressiveOrder = false;
        // Every change from the chart asks first.
        settings_->confirmModifications = true;
        settings_->confirmOrderCancelation = true;
        settings_->confirmPositionClosing = true;
        context_.lookups = SessionLookups([] { return test::session().dataCache(); });
        context_.notifications = NotificationCenter::defaultCenter();
        context_.orders = PanelOrderCommands::overExecutor(executor_, context_.lookups);
        context_.settings = settings_;
        context_.trading.settingsRules = [] { return test::session().settingsRules(); };
    }

    void TearDown() override {
        column_.reset();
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

    ChartTradingController& makeColumn() {
        auto builder =
            std::make_shared<MarketOperationsBuilder>(OrderEntryViewController::environmentOf(context_));
        builder->accountID = kChartTradingAccount;
        builder->symbolID = SymbolID(kChartTradingRoute, kChartTradingEurUsd);
        builder->orderType = OrderType::limit;
        builder->validity = OrderValidity::gtc;
        builder->side = MarketOperationType::buy;
        builder->amount = Decimal(1);
        column_ = ChartTradingController::makeController(context_, builder, KXPanelId::desktop_ChartVisual,
                                                         KXPanelId::desktop_Chart_OE);
        column_->runConfirmation = [this](Alert& alert) {
            ++questions_;
            if (accept_) {
                alert.okAction();
            } else {
                alert.cancelAction();
            }
        };
        column_->showInformation = [this](Alert& alert) {
            information_.push_back(alert.message ? alert.message->toStdString() : std::string());
        };
        return *column_;
    }

    static Order limitAt(MarketOperationType side, double price) {
        Order order;
        order.orderType = OrderType::limit;
        order.operationType = side;
        order.setPrice(Decimal::fromDouble(price));
        return order;
    }

    // The trade node's requests of a kind, with the panel id of each order.
    std::vector<int> requests(MessageID kind) const {
        std::vector<int> panels;
        for (const sim::ReceivedMessage& received : sim_->received()) {
            if (received.role != sim::SimRole::tradeNode ||
                received.message->type() != static_cast<int16_t>(rawValue(kind))) {
                continue;
            }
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
                    const auto* closed = group->groupsForType(GroupType::orderId);
                    for (std::size_t at = 0; closed != nullptr && at < closed->size(); ++at) {
                        if (getInt64(*(*closed)[at], FieldID::orderId).value_or(0) == positionID) {
                            panels.push_back(getInt8(*group, FieldID::clientPanelID).value_or(-1));
                        }
                    }
                }
            }
        }
        return panels;
    }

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

    std::shared_ptr<const Position> positionOtherThan(const std::set<std::int64_t>& known) const {
        for (const auto& [id, position] : test::session().dataCache()->positionsDictionary.elements()) {
            if (position && position->accountID == kChartTradingAccount && !known.contains(id)) {
                return position;
            }
        }
        return nullptr;
    }

    std::shared_ptr<MarketOperationExecutor> executor_ = std::make_shared<MarketOperationExecutor>();
    std::shared_ptr<Settings> settings_;
    PanelContext context_;
    std::unique_ptr<ChartTradingController> column_;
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
    test::NotificationRecorder refusals({std::string(StoreNotification::orderActionInnerRefuse())});

    // A sell far above the market, placed at its price, stays working.
    column.placeOrderAtPrice(limitAt(MarketOperationType::sell, 1.5));
    ASSERT_TRUE(waitFor([&] { return workingOrderAt(1.5) != nullptr; }));
    EXPECT_EQ(requests(MessageID::newOrder), std::vector<int>{chart});

    // Dragged to a new price and confirmed: one replace; the new price comes back.
    Order dragged = Order::initCopy(*workingOrderAt(1.5));
    dragged.setPrice(Decimal::fromString("1.5100"));
    column.modifyOrders({dragged});
    ASSERT_TRUE(waitFor([&] { return workingOrderAt(1.51) != nullptr; })) << information_.size();
    EXPECT_EQ(requests(MessageID::replaceOrder), std::vector<int>{chart});
    EXPECT_EQ(workingOrderAt(1.5), nullptr);

    // Dragged again and declined: nothing goes out, and the line is told to go back.
    accept_ = false;
    Order declined = Order::initCopy(*workingOrderAt(1.51));
    declined.setPrice(Decimal::fromString("1.5200"));
    column.modifyOrders({declined});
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
    const std::shared_ptr<const Position> opened = positionOtherThan(known);
    column.closePositions({Position(*opened)});
    ASSERT_TRUE(waitFor([&] {
        return !test::session().dataCache()->positionsDictionary.valueForKey(opened->positionID).has_value();
    }));
    EXPECT_EQ(closesOf(opened->positionID), std::vector<int>{chart});
    EXPECT_EQ(questions_, 4) << "modify, declined modify, cancel, close";
    EXPECT_TRUE(information_.empty()) << information_.front();
}

} // namespace
} // namespace quantelo
