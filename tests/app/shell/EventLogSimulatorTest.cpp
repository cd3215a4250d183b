// End to end over the demo platform: an order placed and filled leaves its
// request and fill events in the event log panel; the quit path's write
// keeps them in the event log file, so that after a restart the panel reads
// them back, once each; a click on an event's desktop notice opens the
// event's window; a storm of a thousand fired alerts reaches the file whole.

#include "ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "cache/DataCache.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/alerts/AlortBuilder.h"
#include "messages/alerts/UserNotificationListener.h"
#include "platform/AppFolders.h"
#include "platform/BundleResources.h"
#include "platform/QtMainQueue.h"
#include "platform/SessionQueues.h"
#include "platform/SystemNotifications.h"
#include "protocol/KXPanelId.h"
#include "protocol/LogoutType.h"
#include "reports/EventLogFile.h"
#include "reports/EventLogParser.h"
#include "reports/EventLogRowItem.h"
#include "reports/EventLogTableViewController.h"
#include "reports/EventMessageTableViewController.h"
#include "services/EventItem.h"
#include "services/EventKeyValue.h"
#include "services/EventLogBox.h"
#include "session/Session.h"
#include "session/connection/SessionStatus.h"
#include "shell/AppDelegate.h"
#include "shell/ApplicationRoot.h"
#include "stores/MarketOperationExecutor.h"
#include "tables/engine/view/QuickTable.h"
#include "trading/Order.h"
#include "workspace/containers/TabItem.h"
#include "workspace/main/IEventLogFile.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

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

// The boxes that tell of a damaged event log file shown since it was made:
// one an earlier test of the program left on screen is not this run's.
class KeptAsideBoxes {
public:
    KeptAsideBoxes() : earlier_(shown()) {}

    int operator()() const {
        int count = 0;
        for (QWidget* box : shown()) {
            count += earlier_.count(box) == 0 ? 1 : 0;
        }
        return count;
    }

private:
    static std::set<QWidget*> shown() {
        std::set<QWidget*> boxes;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QStringLiteral("eventLogKeptAside") && window->isVisible()) {
                boxes.insert(window);
            }
        }
        return boxes;
    }

    std::set<QWidget*> earlier_;
};

TEST_F(EventLogSimulatorTest, AFilledOrderIsLoggedKeptAtQuitAndReadBackOnceAfterARestart) {
    // The texts the user reads.
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    AppLocale::setLanguage(AppLocale::English);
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
        // As the order entry sends it.
        order.clientPanelID = KXPanelId::desktop_OE;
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
        // The details name the panel the order came from in words.
        std::vector<std::string> sentFrom;
        for (const auto& item : test::session().dataCache()->eventItems.get()) {
            for (const EventKeyValue& row : item->rows.value_or(std::vector<EventKeyValue>{})) {
                if (row.key == "Event_send_from") {
                    sentFrom.push_back(row.value.value_or(""));
                }
            }
        }
        ASSERT_FALSE(sentFrom.empty());
        for (const std::string& text : sentFrom) {
            EXPECT_EQ(text, "Order entry");
        }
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

// A thousand alerts met by one quote: every one of them is in the event log
// file after the terminal's quit, though the session's list keeps only the
// latest entries; the whole entries of the damaged file found at the start
// stay in it, the damaged file is kept beside it and the user is told once.
TEST_F(EventLogSimulatorTest, AThousandAlertsMetByOneQuoteAreAllInTheFileAfterTheQuit) {
    constexpr int kStorm = 1000;
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    AppLocale::setLanguage(AppLocale::English);
    startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        json["quotes"].erase("randomWalkMilliseconds");
        auto& transfer = json["transfer"];
        for (auto item = transfer.begin(); item != transfer.end();) {
            item = (*item)["type"] == "alort" ? transfer.erase(item) : item + 1;
        }
        for (int at = 0; at < kStorm; ++at) {
            transfer.push_back({{"type", "alort"},
                                {"users", {7}},
                                {"fields",
                                 {{"alortId", 20000 + at},
                                  {"routeId", kEventLogRoute},
                                  {"tradableInstrumentId", kEventLogEurUsd},
                                  {"alortType", 0},
                                  {"alortCondition", 0},
                                  {"alortValue", 1.2},
                                  {"alortImportance", 5},
                                  {"alortAfterEx", 0},
                                  {"alortAction", 1},
                                  {"alortNotification", 0},
                                  {"text", "Storm " + std::to_string(at)},
                                  {"alortStatus", 0},
                                  {"accountId", kEventLogAccount}}}});
        }
    }));
    sim_->setQuote(kEventLogRoute, kEventLogEurUsd, 1.0850, 1.0852);
    // Cut after its second entry by an earlier run.
    std::filesystem::create_directories(logsFolder());
    const std::string damaged =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><eventItems>"
        "<eventItem title=\"Earlier 1\" eventType=\"8\" date=\"12/15/2026, 10:00:00.000\"/>"
        "<eventItem title=\"Earlier 2\" eventType=\"8\" date=\"12/15/2026, 10:00:01.000\"/>"
        "<eventItem title=\"Earl";
    { std::ofstream(logsFolder() + "Logs.xml", std::ios::binary) << damaged; }
    const KeptAsideBoxes toldBoxes;
    {
        AppDelegate delegate(test::session(), sandbox_.defaults());
        delegate.launch();
        ASSERT_NO_FATAL_FAILURE(logOn("demo", "event-log-test"));
        ASSERT_TRUE(
            waitFor([] { return test::session().dataCache()->alortsDictionary.get().size() >= kStorm; }));
        sim_->setQuote(kEventLogRoute, kEventLogEurUsd, 1.2500, 1.2502);
        const auto triggered = [] {
            std::size_t count = 0;
            for (const auto& item : test::session().dataCache()->eventItems.get()) {
                count += item->title.find("Storm 999") != std::string::npos ? 1 : 0;
            }
            return count;
        };
        ASSERT_TRUE(waitFor([&] { return triggered() > 0; }, std::chrono::seconds(30)));
        EXPECT_LE(test::session().dataCache()->eventItems.get().size(), EventLogBox::kMaximumEntries);
        EXPECT_TRUE(waitFor([&] { return toldBoxes() > 0; }));
        EXPECT_EQ(toldBoxes(), 1) << "the damaged file is told once";
        // The terminal's quit: the state saved, then the file's queue waited for.
        delegate.saveApplicationState();
        delegate.root()->eventLogFile()->waitForWrites();
    }
    std::set<std::string> stormed;
    const auto kept = EventLogParser::readFile(logsFolder() + "Logs.xml");
    ASSERT_GE(kept.size(), 2u);
    EXPECT_EQ(kept[0]->title, "Earlier 1");
    EXPECT_EQ(kept[1]->title, "Earlier 2");
    std::ifstream copy(logsFolder() + "Logs.xml.bad", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), damaged);
    for (const auto& item : kept) {
        if (item->title.find("triggered") != std::string::npos &&
            item->title.find("Storm ") != std::string::npos) {
            EXPECT_NE(item->title.find("EUR/USD"), std::string::npos) << item->title;
            stormed.insert(item->title.substr(item->title.find("Storm ")));
        }
    }
    EXPECT_EQ(stormed.size(), static_cast<std::size_t>(kStorm));
}

// The platform refuses the session's token when the connection comes back:
// the event log says the session was disconnected and why, as the server
// said it, not that the user disconnected.
TEST_F(EventLogSimulatorTest, ATokenTheServerRefusesIsLoggedAsTheServersDisconnectNotTheUsers) {
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    AppLocale::setLanguage(AppLocale::English);
    startSimulator(test::scenario("demo.json"));
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "event-log-token-test"));
    EventLogTableViewController panel(root.panelContext());
    panel.isNewController = true;
    panel.loadViewIfNeeded();
    ASSERT_TRUE(waitFor([&] { return panel.loadsInFlight() == 0; }));

    sim_->expireTokens();
    for (const auto& connection : sim_->connections()) {
        if (connection.open) {
            sim_->closeConnection(connection.id);
        }
    }
    const auto disconnect = [&]() -> std::shared_ptr<const EventItem> {
        for (const auto& item : test::session().dataCache()->eventItems.get()) {
            if (item->eventType == EventType::system) {
                return item;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(waitFor([&] { return disconnect() != nullptr; }, std::chrono::seconds(30)));
    const std::shared_ptr<const EventItem> event = disconnect();
    EXPECT_EQ(event->title, localized("event_disconnected"));
    EXPECT_NE(event->title, "Disconnected by the user");
    // The reason, as the session words the refused token.
    const std::string why = event->informationText.value_or(event->subTitle.value_or(""));
    EXPECT_EQ(why, localized("br_access_token_invalidate"));
    // The panel's row reads the same.
    ASSERT_TRUE(waitFor([&] { return hasEventOfType(panel, EventType::system); }));
    for (const auto& [type, title] : eventLogRows(panel)) {
        EXPECT_NE(title, "Disconnected by the user");
    }
}

// The panel open over a session, with entries of an earlier session read
// from the file and the entries of this one (risk warnings of the transfer):
// the session ends, by the platform or by the user, and the panel keeps
// every entry it showed.
class EventLogSessionEndTest : public EventLogSimulatorTest {
protected:
    static constexpr const char* kEarlier[] = {"Earlier order filled", "Earlier order placed"};
    static constexpr const char* kWarnings[] = {"Margin at 80 percent", "Margin at 90 percent"};

    // The demo platform with two risk warnings in the transfer; with
    // `refuseRefresh`, a token that lives 12 s and whose refresh is refused,
    // so that the platform ends the session 2 s after the logon.
    static sim::Scenario platform(bool refuseRefresh) {
        return test::scenario("demo.json", [refuseRefresh](nlohmann::ordered_json& json) {
            for (const char* text : kWarnings) {
                nlohmann::ordered_json warning = nlohmann::ordered_json::object();
                warning["type"] = "riskWarnMessage";
                warning["users"] = {7};
                warning["fields"] = {{"accountId", kEventLogAccount}, {"type", 0}, {"text", text}};
                json["transfer"].push_back(std::move(warning));
            }
            if (refuseRefresh) {
                json["tokens"] = {{"accessLifetime", 12}, {"refuseRefresh", true}};
            }
        });
    }

    // Logs on with today's entries of an earlier session in the file and
    // opens the panel; answers once it shows them and the session's own.
    std::unique_ptr<EventLogTableViewController> openOverASession(ApplicationRoot& root) {
        root.workspaces()->workspaces = {std::make_shared<Workspace>()};
        EventLogFile::Events earlier;
        for (const char* title : kEarlier) {
            EventItem::Fields fields;
            fields.eventType = EventType::filled;
            fields.title = title;
            fields.date = dateNow();
            earlier.push_back(std::make_shared<const EventItem>(std::move(fields)));
        }
        root.eventLogFile()->appendEvent(earlier);
        root.eventLogFile()->waitForWrites();
        logOn("demo", "event-log-session-end");
        auto panel = std::make_unique<EventLogTableViewController>(root.panelContext());
        panel->isNewController = true;
        panel->loadViewIfNeeded();
        EXPECT_TRUE(waitFor([&] { return panel->loadsInFlight() == 0 && shown(*panel, false); }))
            << eventLogRows(*panel).size() << " rows";
        return panel;
    }

    // Whether the panel shows each earlier entry and each warning once, and
    // "Disconnected" as many times as asked.
    static bool shown(const EventLogTableViewController& panel, bool disconnected) {
        std::multiset<std::string> titles;
        std::size_t warnings = 0;
        for (const auto& row : panel.quickTable()->displayRows()) {
            if (const EventItem* event = EventLogRowItem::eventOf(*row)) {
                titles.insert(event->title);
                for (const char* text : kWarnings) {
                    warnings += event->informationText.value_or("").find(text) != std::string::npos ? 1 : 0;
                }
            }
        }
        return titles.count(kEarlier[0]) == 1 && titles.count(kEarlier[1]) == 1 && warnings == 2 &&
               titles.count(localized("event_disconnected")) == (disconnected ? 1u : 0u);
    }
};

TEST_F(EventLogSessionEndTest, ASessionThePlatformEndsKeepsThePanelsEntries) {
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    AppLocale::setLanguage(AppLocale::English);
    startSimulator(platform(true));
    ApplicationRoot root(test::session());
    const auto panel = openOverASession(root);
    ASSERT_TRUE(panel);
    // The refused refresh ends the session: its entry joins the others.
    EXPECT_TRUE(waitFor([&] { return shown(*panel, true); }, std::chrono::seconds(30)))
        << eventLogRows(*panel).size() << " rows";
    EXPECT_EQ(test::session().sessionStatus(), SessionStatus::empty);
}

TEST_F(EventLogSessionEndTest, TheUsersOwnLogoutKeepsThePanelsEntries) {
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    AppLocale::setLanguage(AppLocale::English);
    startSimulator(platform(false));
    ApplicationRoot root(test::session());
    const auto panel = openOverASession(root);
    ASSERT_TRUE(panel);
    // The toolbar's logout, which makes no entry of its own.
    test::session().disconnectWithReason(kLogoutByUserReason, false, LogoutType::disconnect);
    ASSERT_TRUE(waitFor([] { return test::session().sessionStatus() == SessionStatus::empty; }));
    drain();
    EXPECT_TRUE(shown(*panel, false)) << eventLogRows(*panel).size() << " rows";
}

// A file found damaged again later in the run is kept aside again; the user,
// told once a run, is not told a second time.
TEST_F(EventLogSimulatorTest, ADamagedFileIsToldOnceARunHoweverOftenItIsFound) {
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    AppLocale::setLanguage(AppLocale::English);
    startSimulator(test::scenario("demo.json"));
    std::filesystem::create_directories(logsFolder());
    const KeptAsideBoxes toldBoxes;
    const auto keptAside = [] {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(logsFolder())) {
            const std::string name = entry.path().filename().string();
            count += name != "Logs.xml" && name.rfind("Logs.xml", 0) == 0 ? 1 : 0;
        }
        return count;
    };
    AppDelegate delegate(test::session(), sandbox_.defaults());
    delegate.launch();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        {
            std::ofstream(logsFolder() + "Logs.xml", std::ios::binary)
                << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><eventItems>"
                   "<eventItem title=\"Earlier\" eventType=\"8\" date=\"12/15/2026, 10:00:00.000\"/>"
                   "<eventItem title=\"Earl";
        }
        EventItem::Fields fields;
        fields.eventType = EventType::warning;
        fields.title = "Round " + std::to_string(round);
        fields.date = dateFromMilliseconds(1'797'000'000'000 + round);
        delegate.root()->eventLogFile()->appendEvent({std::make_shared<const EventItem>(std::move(fields))});
        delegate.root()->eventLogFile()->waitForWrites();
        ASSERT_EQ(keptAside(), round) << "the damaged file kept aside again";
        drain();
        EXPECT_EQ(toldBoxes(), 1);
    }
}

} // namespace
} // namespace quantelo
