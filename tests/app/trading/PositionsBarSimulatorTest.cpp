// End to end over the demo platform: a position of the transfer is closed
// from its row's close button after the confirmation, the trade node gets
// one close stamped with the context menu's panel id, and a positions bar
// bound to the position's instrument and account shows its quantity and then
// no position.

#include "cache/DataCache.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/buttons/Alert.h"
#include "controls/views/DoubleLabelControl.h"
#include "instruments/SymbolInfo.h"
#include "platform/NotificationCenter.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "stores/MarketOperationExecutor.h"
#include "support/SimulatorFixture.h"
#include "support/TestApplication.h"
#include "support/TestSession.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableButtonRenderer.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "trading/Position.h"
#include "trading/positions/PositionsBar.h"
#include "trading/positions/PositionsTableAdapter.h"
#include "trading/positions/PositionsTableViewController.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/PanelOrderCommands.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quantelo {
namespace {

// Drives the real positions table and positions bar through Qt events against a simulated server,
// then checks both the widgets and the messages the server received. The fixture composes the
// session's stores around one executor and builds panel contexts over that same executor, so a
// click in the table and the session's data meet in a shared place. The order matters: the
// simulator and session are set up first, then logon, then the unlocking of trading, then the
// widgets. Results arrive asynchronously, so the test polls with an event-pumping wait between
// steps.
constexpr std::int64_t kBarSimAccount = 1001;
constexpr std::int64_t kBarSimPosition = 7001;

class PositionsBarSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        // Comes before everything else because Qt widgets can't be created without an application
        // object.
        test::testApplication();
        SimulatorFixture::SetUp();
        startSimulator(test::scenario(
            "demo.json", [](nlohmann::ordered_json& json) { test::makeDemoTradable(json, kBarSimAccount); }));
        SessionParts parts;
        // The executor is captured by value as a shared pointer, so the factory keeps it alive and
        // the stores receive the same instance that context() gives to the order commands.
        parts.stores = [executor = executor_](const std::shared_ptr<DataCache>& setupCache) {
            return makeSessionStores(test::session(), setupCache, executor);
        };
        composeSession(test::session(), std::move(parts));
    }

    void TearDown() override {
        // Both widgets go before the base fixture is torn down, since they were built on the
        // session and the executor; the main queue is drained last, once neither widget exists to
        // be reached by leftover work.
        bar_.reset();
        panel_.reset();
        SimulatorFixture::TearDown();
        main_->drain();
    }

    // Delivers posted and pending Qt events before each evaluation of the condition. Without this,
    // widget updates queued on the Qt loop would not run while the test blocks, and a condition on
    // a label or row could time out after ten seconds.
    bool waitFor(const std::function<bool()>& condition) {
        return SimulatorFixture::waitFor(
            [&] {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
                return condition();
            },
            std::chrono::seconds(10));
    }

    PanelContext context() const {
        PanelContext made;
        // The cache is looked up through the session on each call of the lambda rather than
        // captured once, so the context does not pin a particular cache object.
        made.lookups = SessionLookups([] { return test::session().dataCache(); });
        made.notifications = NotificationCenter::defaultCenter();
        made.orders = PanelOrderCommands::overExecutor(executor_, made.lookups);
        return made;
    }

    PositionsTableViewController& openPanel() {
        TradingTableContext tables;
        tables.dataCache = [] { return test::session().dataCache(); };
        PositionsPanelServices services;
        services.isTradingUnlocked = [] { return test::session().isTradingUnlocked(); };
        services.confirmPositionClosing = [] { return true; };
        // Accepts the alert synchronously, inside the call that presents it, so no modal step
        // blocks the test and the counter is already raised when the click returns. The lambda
        // captures the fixture, which therefore has to outlive the panel.
        services.presentConfirmation = [this](Alert& alert) {
            ++confirmations_;
            alert.okAction();
        };
        panel_ = std::make_unique<PositionsTableViewController>(context(), tables, services);
        panel_->resize(1400, 400);
        panel_->loadViewIfNeeded();
        panel_->show();
        return *panel_;
    }

    // The row's close button, pressed and released as the window system does.
    bool pressClose(std::int64_t id) {
        QuickTable& table = *panel_->quickTable();
        // Grabbing renders the widget even if no paint event has arrived yet, and the rendering is
        // what the button rectangles read below depend on.
        table.grab();
        for (const auto& record : table.buttonRenderer().cellImgRects) {
            // Both the column and the row must match, because every position's row may have its
            // own close button.
            if (record.column && record.column->identifier == "panel.positions.close" &&
                record.row == panel_->adapter()->rowFor(id)) {
                const QPointF at = record.rect.center();
                for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                    QMouseEvent event(type, at, table.mapToGlobal(at), Qt::LeftButton,
                                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                      Qt::NoModifier);
                    QCoreApplication::sendEvent(&table, &event);
                }
                // Returns at once after the click instead of continuing the loop, as handling the
                // click may change the table and the rectangles being iterated.
                return true;
            }
        }
        return false;
    }

    // The closing orders the trade node received for the position, with the
    // panel id of each.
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
                    for (std::size_t index = 0; closed != nullptr && index < closed->size(); ++index) {
                        if (getInt64(*(*closed)[index], FieldID::orderId).value_or(0) == positionID) {
                            // A missing panel id is recorded as -1 instead of being skipped, so
                            // the close is still counted but can't equal the expected panel.
                            panels.push_back(getInt8(*group, FieldID::clientPanelID).value_or(-1));
                        }
                    }
                }
            }
        }
        return panels;
    }

    std::shared_ptr<MarketOperationExecutor> executor_ = std::make_shared<MarketOperationExecutor>();
    std::unique_ptr<PositionsTableViewController> panel_;
    std::unique_ptr<PositionsBar> bar_;
    int confirmations_ = 0;
};

TEST_F(PositionsBarSimulatorTest, TheCloseButtonClosesADemoPositionAndTheBarFollows) {
    // The macro stops the test if logon fails fatally inside the helper, which by itself would
    // only return from the helper.
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "positions-bar-test"));
    test::session().setIsTradingUnlocked(true);
    PositionsTableViewController& panel = openPanel();
    // The row appears only after the transfer has reached the table, so the lookups in the cache
    // below wait for it too.
    ASSERT_TRUE(waitFor([&] { return panel.adapter()->rowFor(kBarSimPosition) != nullptr; }));
    panel.refreshTradingPermission();

    const auto cache = test::session().dataCache();
    const auto stored = cache->positionsDictionary.valueForKey(kBarSimPosition);
    ASSERT_TRUE(stored && *stored && (*stored)->symbolID);
    const auto symbol = cache->symbolsDictionary.get()->valueForKey(*(*stored)->symbolID);
    const auto account = cache->accountsDictionary.valueForKey(kBarSimAccount);
    ASSERT_TRUE(symbol && *symbol && account && *account);
    bar_ = std::make_unique<PositionsBar>(context());
    bar_->resize(560, PositionsBar::kBarHeight);
    bar_->setSymbolAccount(*symbol, *account);
    // The demo's instrument keeps its positions apart: the long side shows.
    DoubleLabelControl* quantity =
        bar_->netQTY ? bar_->netQuantityPositionLabel : bar_->buyQuantityPositionLabel;
    EXPECT_FALSE(quantity->isHidden());
    // The expected text comes from the instrument's own lot formatting of the cached amount, so
    // the check does not hard-code a quantity.
    EXPECT_EQ(quantity->valueString.toStdString(),
              *(*symbol)->formatLots((*stored)->amount().doubleValue(), MarketOperationType::buy, false,
                                     std::nullopt));
    EXPECT_NE(bar_->pricePositionLabel->valueString, QStringLiteral("---"));

    ASSERT_TRUE(pressClose(kBarSimPosition));
    // Needs no wait, since the events are sent synchronously and the confirmation is answered
    // within them.
    EXPECT_EQ(confirmations_, 1);
    ASSERT_TRUE(waitFor([&] { return panel.adapter()->rowFor(kBarSimPosition) == nullptr; }));
    // Comparing the whole vector demands exactly one close with the right panel id: an empty list,
    // a second close or a -1 would each fail.
    EXPECT_EQ(closesOf(kBarSimPosition), std::vector<int>{static_cast<int>(KXPanelId::desktop_Positions_DC)});
    // Waited for separately, because the row leaving the table does not prove that the bar has
    // refreshed. The price and profit labels are then read without a wait, so they must be cleared
    // by the time the quantity is.
    ASSERT_TRUE(waitFor([&] { return quantity->valueString == QStringLiteral("---"); }));
    EXPECT_EQ(bar_->pricePositionLabel->valueString, QStringLiteral("---"));
    EXPECT_EQ(bar_->plPositionLabel->valueString, QStringLiteral("---"));
}

} // namespace
} // namespace quantelo
