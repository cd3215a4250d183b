// End to end over the demo platform: an order placed and filled leaves its
// request and fill events in the event log panel; the quit path's write
// keeps them in the event log file, so that after a restart the panel reads
// them back, once each; a click on an event's desktop notice opens the
// event's window.

#include "ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "cache/DataCache.h"
#include "messages/alerts/AlortBuilder.h"
#include "messages/alerts/UserNotificationListener.h"
#include "platform/AppFolders.h"
#include "platform/QtMainQueue.h"
#include "platform/SessionQueues.h"
#include "platform/SystemNotifications.h"
#include "reports/EventLogFile.h"
#include "reports/EventLogRowItem.h"
#include "reports/EventLogTableViewController.h"
#include "reports/EventMessageTableViewController.h"
#include "services/EventItem.h"
#include "session/Session.h"
#include "shell/ApplicationRoot.h"
#include "stores/MarketOperationExecutor.h"
#include "tables/engine/view/QuickTable.h"
#include "trading/Order.h"
#include "workspace/containers/TabItem.h"
#include "workspace/main/IEventLogFile.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace quantelo {
namespace {

constexpr std::int64_t kEventLogAccount = 1001;
constexpr std::int32_t kEventLogRoute = 1;
constexpr std::int64_t kEventLogEurUsd = 1001;

// The panel's rows as (type, title), in the order shown.
std::vector<std::pair<EventType, std::string>> eventLogRows(const EventLogTableViewController& panel) {
    std::vector<std::pair<EventType, std::string>> rows;
    for (const auto& row : panel.quickTable()->displayRows()) {
        if (const EventItem* event = EventLogRowItem::eventOf(*row)) {
            rows.emplace_back(event->eventType, event->title);
        }
    }
    return rows;
}

bool hasEventOfType(const EventLogTableViewController& panel, EventType type) {
    const auto rows = eventLogRows(panel);
    return std::any_of(rows.begin(), rows.end(), [type](const auto& row) { return row.first == type; });
}

class EventLogSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::shellApplication();
        mainQueue_ = std::make_unique<ScopedQtMainQueue>();
        SimulatorFixture::SetUp();
        std::filesystem::create_directories(dataFolder());
    }

    void TearDown() override {
        SimulatorFixture::TearDown();
        drain();
        mainQueue_.reset();
    }

    bool waitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return SimulatorFixture::waitFor(
            [&] {
                drain();
                return condition();
            },
            timeout);
    }

    void drain() {
        for (int pass = 0; pass < 5; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    test::ShellSandbox sandbox_;
    std::unique_ptr<ScopedQtMainQueue> mainQueue_;
};

TEST_F(EventLogSimulatorTest, AFilledOrderIsLoggedKeptAtQuitAndReadBackOnceAfterARestart) {
    startSimulator(test::scenario(
        "demo.json", [](nlohmann::ordered_json& json) { test::makeDemoTradable(json, kEventLogAccount); }));
    std::vector<std::pair<EventType, std::string>> logged;
    {
        ApplicationRoot root(test::session());
        root.workspaces()->workspaces = {std::make_shared<Workspace>()};
        ASSERT_NO_FATAL_FAILURE(logOn("demo", "event-log-test"));
        EventLogTableViewController panel(root.panelContext());
        panel.isNewController = true;
        panel.loadViewIfNeeded();
        ASSERT_TRUE(waitFor([&] { return panel.loadsInFlight() == 0; }));

        Order order;
        order.symbolID = SymbolID(kEventLogRoute, kEventLogEurUsd);
        order.accountID = kEventLogAccount;
        order.operationType = MarketOperationType::buy;
        order.orderType = OrderType::market;
        order.validity = OrderValidity::day;
        order.setAmount(Decimal(1));
        root.executor()->placeOrder(order);
        ASSERT_TRUE(waitFor([&] {
            return hasEventOfType(panel, EventType::request) && hasEventOfType(panel, EventType::filled);
        })) << eventLogRows(panel).size()
            << " rows";

        // A desktop notice's click opens the fill's window.
        std::shared_ptr<const EventItem> fill;
        for (const auto& item : test::session().dataCache()->eventItems.get()) {
            if (item->eventType == EventType::filled) {
                fill = item;
            }
        }
        ASSERT_TRUE(fill);
        auto notices = std::make_shared<RecordingSystemNotifications>();
        UserNotificationListener::Services services;
        services.notifications = std::make_shared<NotificationCenter>();
        services.alorts = AlortBuilder::Environment::of(root.panelContext());
        services.settings = root.panelContext().settings;
        services.workspaces = root.workspaces();
        services.system = notices;
        services.openEvent = EventMessageTableViewController::opener(root.panelContext());
        UserNotificationListener listener(std::move(services));
        QWidget windows;
        std::vector<std::shared_ptr<const EventItem>> opened;
        const auto registration =
            observe(root.notifications(), TabItem::shouldOpenTabInWindowNotification,
                    [&](const Notification& notification) {
                        const auto* posted = notification.objectAs<BaseViewController*>();
                        auto* window = posted != nullptr
                                           ? dynamic_cast<EventMessageTableViewController*>(*posted)
                                           : nullptr;
                        if (window != nullptr) {
                            window->setParent(&windows);
                            opened.push_back(window->eventItem);
                        }
                    });
        notices->activateWith({{"id", std::to_string(fill->id)}});
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened.front(), fill);

        // The quit path's write, then a load while the events are in memory
        // and in the file: each shows once.
        root.eventLogFile()->appendEvent(test::session().dataCache()->eventItems.get());
        root.eventLogFile()->waitForWrites();
        panel.updateSubscriptions();
        ASSERT_TRUE(waitFor([&] { return panel.loadsInFlight() == 0; }));
        logged = eventLogRows(panel);
        ASSERT_GE(logged.size(), 2u);
        EXPECT_TRUE(std::filesystem::exists(logsFolder() + "Logs.xml"));
    }

    // A restart: no session events, the file's only, once each.
    test::session().stop(std::nullopt);
    test::session().queues().tradeQueue().sync([] { test::session().resetSessionData(); });
    drain();
    ApplicationRoot restarted(test::session());
    restarted.workspaces()->workspaces = {std::make_shared<Workspace>()};
    // A new process holds no event of the last one in memory.
    if (const std::shared_ptr<DataCache> cache = test::session().dataCache()) {
        cache->eventItems.set({});
    }
    EventLogTableViewController panel(restarted.panelContext());
    panel.isNewController = true;
    panel.loadViewIfNeeded();
    ASSERT_TRUE(waitFor([&] { return panel.loadsInFlight() == 0; }));
    EXPECT_EQ(eventLogRows(panel), logged);
}

} // namespace
} // namespace quantelo
