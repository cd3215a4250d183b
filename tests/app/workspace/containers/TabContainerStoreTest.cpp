#include "../KindPanels.h"
#include "../WorkspaceTestSupport.h"

#include "accounts/Account.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/AppFolders.h"
#include "properties/model/CheckListDynProperty.h"
#include "properties/model/PropertyManager.h"
#include "support/HeardFileTroubles.h"
#include "support/ManualMainQueue.h"
#include "support/TestPaths.h"
#include "workspace/containers/CollectionTabsView.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/PanelRestoreQueue.h"
#include "workspace/containers/TabContainerStore.h"
#include "workspace/containers/TabItem.h"
#include "workspace/containers/TabViewController.h"
#include "workspace/panel/LockPanelViewController.h"
#include "workspace/records/WindowObject.h"
#include "workspace/records/WorkspaceManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// The account as the restore takes it, not owned.
std::shared_ptr<const Account> unowned(const Account* account) {
    return std::shared_ptr<const Account>(std::shared_ptr<void>(), account);
}

// An object under a panel that is posted an event as the panel is made, as
// a layout posts its requests (or a widget its polish request); `held`
// counts those not yet delivered.
class HeldEventTarget : public QObject {
public:
    HeldEventTarget(int& held, QObject* parent, QEvent::Type type = QEvent::LayoutRequest)
        : QObject(parent), held_(held), type_(type) {
        ++held_;
        QCoreApplication::postEvent(this, new QEvent(type_));
    }
    ~HeldEventTarget() override {
        if (!delivered_) {
            --held_;
        }
    }

    bool event(QEvent* event) override {
        if (event->type() == type_ && !delivered_) {
            delivered_ = true;
            --held_;
            return true;
        }
        return QObject::event(event);
    }

private:
    int& held_;
    const QEvent::Type type_;
    bool delivered_ = false;
};

class TabRestoreTest : public ::testing::Test {
protected:
    // Panels post their retitling to the main queue: this thread is it.
    test::ScopedManualMainQueue mainQueue_;

    TabRestoreTest() {
        registry().registerPanel(
            "ChartPanelViewController",
            {nullptr,
             [](const PanelContext&, const nlohmann::json& state) -> std::unique_ptr<BaseViewController> {
                 return std::make_unique<test::ChartPanelViewController>(state);
             },
             nullptr, nullptr});
        registry().registerPanel(
            "ReportViewController",
            {nullptr,
             [](const PanelContext&, const nlohmann::json& state) -> std::unique_ptr<BaseViewController> {
                 return std::make_unique<test::ReportViewController>(state);
             },
             nullptr, nullptr});
        registry().registerPanel(
            "SymbolInfoViewController",
            {nullptr,
             [](const PanelContext&, const nlohmann::json& state) -> std::unique_ptr<BaseViewController> {
                 return std::make_unique<test::FakePanel>("SymbolInfoViewController", std::string(), state);
             },
             nullptr, nullptr});
        // A kind whose panel cannot be made from its file.
        registry().registerPanel(
            "EventLogTableViewController",
            {nullptr,
             [](const PanelContext&, const nlohmann::json&) -> std::unique_ptr<BaseViewController> {
                 throw std::runtime_error("broken panel");
             },
             nullptr, nullptr});
        main_.rules.allowChart = true;
        main_.rules.allowReports = true;
        main_.rules.allowEventLog = true;
    }

    PanelRegistry& registry() { return folders_.registry; }

    // Turns the main loop until the restore queue is done (ten seconds at most).
    void finishRestoreByTheLoop() {
        QElapsedTimer waited;
        waited.start();
        while (open_.restoreQueue->pending() && waited.elapsed() < 10000) {
            QCoreApplication::processEvents();
        }
        ASSERT_FALSE(open_.restoreQueue->pending());
    }

    // A tab record of the class with its file written (unless the name is
    // no panel name), ids counted from 1.
    std::shared_ptr<WindowObject> tab(const std::string& className) {
        auto record = std::make_shared<WindowObject>();
        record->contentClassName = className;
        record->id = ++lastID_;
        const std::string file = record->panelFileName();
        if (!file.empty()) {
            test::writeTextFile(folders_.workspace() / (file + ".json"),
                                "{\"panel\": \"" + className + "\", \"n\": " + std::to_string(lastID_) + "}");
        }
        return record;
    }

    // Each tab shown once, as the user's clicks would: its panel is built.
    static void showEveryTab(TabViewController& container) {
        for (const QPointer<TabItem>& item : container.collectionTabsView()->tabItems) {
            item->select();
        }
    }

    // The id of the tab's panel, or of its record while it is not built.
    static std::int64_t tabID(const TabItem& item) {
        return item.tabController ? item.tabController->id : item.record->id;
    }

    // "Chart" for a restored chart, "lock:Chart" for a placeholder of one
    // (each tab shown first).
    static std::string restoredKinds(TabViewController& container) {
        showEveryTab(container);
        std::string text;
        for (const QPointer<TabItem>& item : container.collectionTabsView()->tabItems) {
            const BaseViewController& panel = *item->tabController;
            const bool locked = panelClassName(panel) == "LockPanelViewController";
            std::string kind = locked ? panel.tableControllerName() : std::string(panel.holderClassName());
            kind = kind.substr(0, kind.find("ViewController"));
            kind = kind.substr(0, kind.find("Panel"));
            text += (text.empty() ? "" : ",") + std::string(locked ? "lock:" : "") + kind;
        }
        return text;
    }

    std::unique_ptr<TabViewController> restore(const std::vector<std::string>& classes, const Account* main) {
        WindowObject record;
        for (const std::string& name : classes) {
            record.tabs.push_back(tab(name));
        }
        open_.registry = &folders_.registry;
        testing::internal::CaptureStdout();
        std::unique_ptr<TabViewController> container =
            makeTabContainer(record, open_, unowned(main), folders_.workspace().string());
        console_ = testing::internal::GetCapturedStdout();
        return container;
    }

    QApplication& application_ = test::workspaceApplication();
    test::WorkspaceFolders folders_;
    OpenPanels open_;
    Account main_;
    std::int64_t lastID_ = 0;
    std::string console_;
};

TEST_F(TabRestoreTest, EachTabIsDecidedByTheRulesAndTheTabsRestoredBeforeIt) {
    const std::string chart = "ChartPanelViewController";
    struct Row {
        const char* what;
        std::vector<std::int64_t> chartLimits;
        bool allowReports;
        std::vector<std::string> classes;
        const char* expected;
        int chartsCounted;
    };
    for (const Row& row : {
             Row{"a limit of two", {2}, true, {chart, chart, chart}, "Chart,Chart,lock:Chart", 2},
             Row{"an empty list is no limit here", {}, true, {chart, chart, chart}, "Chart,Chart,Chart", 3},
             Row{"-1 is no limit", {-1}, true, {chart, chart, chart}, "Chart,Chart,Chart", 3},
             Row{"reports withheld",
                 {0},
                 false,
                 {"ReportViewController", chart},
                 "lock:Report,lock:Chart",
                 0},
             Row{"outside the rules table", {0}, false, {"SymbolInfoViewController"}, "SymbolInfo", 0},
             Row{"a kind whose slot is empty",
                 {},
                 true,
                 {"PositionsTableViewController", chart},
                 "lock:PositionsTable,Chart",
                 1},
             Row{"a panel that throws",
                 {},
                 true,
                 {"EventLogTableViewController", chart},
                 "lock:EventLogTable,Chart",
                 1},
             Row{"an empty and an unknown class",
                 {},
                 true,
                 {"", "Unknown", chart},
                 "lock:,lock:Unknown,Chart",
                 1},
         }) {
        main_.rules.chartPanelCount = row.chartLimits;
        main_.rules.allowReports = row.allowReports;
        std::unique_ptr<TabViewController> container = restore(row.classes, &main_);
        ASSERT_NE(container, nullptr) << row.what;
        // Before any is shown: the limits count the charts restored, built
        // or not.
        EXPECT_EQ(open_.countOpen("ChartPanelViewController"), row.chartsCounted) << row.what;
        EXPECT_EQ(restoredKinds(*container), row.expected) << row.what;
        EXPECT_EQ(open_.openedTabItemsList.size(), row.classes.size()) << row.what;
        container.reset();
        EXPECT_TRUE(open_.openedTabItemsList.empty()) << "a container leaves the open list when it goes";
    }
}

// A locked panel whose file cannot be read (a folder in its place) is not
// taken as missing: the folder is kept aside whole, the error log says so,
// the placeholder holds the kind's template bytes, and the user is told by
// the panel's name after the restore. A readable locked file tells nothing.
TEST_F(TabRestoreTest, ALockedPanelsUnreadableFileIsKeptAsideAndTold) {
    LanguageSwitch::setResourceRoot(test::sourceRoot() / "app" / "resources");
    test::writeTextFile(folders_.bundle() / "ReportViewController.json", R"({"from": "template"})");
    std::vector<QStringList> told;
    open_.unreadablePanelsAlert = [&told](const QStringList& names, const QStringList&) {
        told.push_back(names);
    };
    main_.rules.allowReports = false;
    for (const bool readable : {false, true}) {
        SCOPED_TRACE(readable ? "readable" : "a folder in place of the file");
        told.clear();
        WindowObject record;
        record.tabs.push_back(tab("ReportViewController"));
        const std::filesystem::path file =
            folders_.workspace() / (record.tabs.back()->panelFileName() + ".json");
        if (!readable) {
            std::filesystem::remove(file);
            test::writeTextFile(file / "inside.json", "the user's own");
        }
        open_.registry = &folders_.registry;
        testing::internal::CaptureStderr();
        auto container = makeTabContainer(record, open_, unowned(&main_), folders_.workspace().string());
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(restoredKinds(*container), "lock:Report");
        const std::string errors = testing::internal::GetCapturedStderr();
        const auto* placeholder = dynamic_cast<const LockPanelViewController*>(
            container->collectionTabsView()->tabItems[0]->tabController.data());
        ASSERT_NE(placeholder, nullptr);
        EXPECT_EQ(placeholder->lockedDataUnreadable, !readable);
        QCoreApplication::processEvents();
        if (readable) {
            EXPECT_TRUE(told.empty());
            EXPECT_EQ(errors.find("### Cannot read"), std::string::npos) << errors;
            continue;
        }
        EXPECT_EQ(placeholder->lockedControllerData, std::optional<std::string>(R"({"from": "template"})"));
        const std::map<std::string, std::string> kept = test::folderContents(file.string() + ".bad");
        EXPECT_EQ(kept, (std::map<std::string, std::string>{{"inside.json", "the user's own"}}));
        EXPECT_NE(errors.find("### Cannot read: " + file.string() + ": "), std::string::npos) << errors;
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], QStringList{QStringLiteral("Reports")});
    }
}

// A rebuilt window's panels take their stored settings as they are placed in
// its tabs, between the two hooks, and do not load them again when shown.
TEST_F(TabRestoreTest, ARebuiltWindowsPanelsLoadTheirStoredSettingsOnce) {
    struct SettingsPanel : test::FakePanel {
        explicit SettingsPanel(const nlohmann::json& state)
            : FakePanel("SymbolInfoViewController", std::string(), state),
              flag(std::make_shared<CheckListDynProperty>(
                  true, "probe.flag", "Flag", EPropertyGroupID::general, EPropertySubGroupID::general)) {}
        DynPropertyList getProperties() override { return {flag}; }
        void propertiesWillLoad() override { hooks.push_back("willLoad"); }
        void propertiesDidLoad() override { hooks.push_back("didLoad"); }
        std::shared_ptr<CheckListDynProperty> flag;
        std::vector<std::string> hooks;
    };
    registry().registerPanel(
        "SymbolInfoViewController",
        {nullptr,
         [](const PanelContext&, const nlohmann::json& state) -> std::unique_ptr<BaseViewController> {
             return std::make_unique<SettingsPanel>(state);
         },
         nullptr, nullptr});
    SettingsPanel defaults(nlohmann::json::object());
    defaults.flag->setValue(false);
    defaults.propertyManager().setAsDefault(defaults, generalPropertiesFolder());

    std::unique_ptr<TabViewController> container = restore({"SymbolInfoViewController"}, &main_);
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->collectionTabsView()->tabItems.size(), 1u);
    showEveryTab(*container);
    auto* panel =
        dynamic_cast<SettingsPanel*>(container->collectionTabsView()->tabItems.front()->tabController.data());
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->flag->value()) << "the general file's value";
    EXPECT_EQ(panel->hooks, (std::vector<std::string>{"willLoad", "didLoad"}));
    EXPECT_FALSE(panel->shoudLoadProperties);
    panel->flag->setValue(true);
    panel->viewWillAppear();
    EXPECT_TRUE(panel->flag->value());
    EXPECT_EQ(panel->hooks.size(), 2u);
}

TEST_F(TabRestoreTest, NoMainAccountOrNoTabsRestoreNothing) {
    EXPECT_EQ(restore({"ChartPanelViewController"}, nullptr), nullptr);
    EXPECT_EQ(restore({}, &main_), nullptr);
}

TEST_F(TabRestoreTest, APlaceholdersBytesComeBackUnchangedInTheNextSave) {
    std::unique_ptr<TabViewController> container =
        restore({"PositionsTableViewController", "ChartPanelViewController"}, &main_);
    ASSERT_NE(container, nullptr);
    const std::string stored =
        test::folderContents(folders_.workspace())["PositionsTableViewController(1).json"];
    ASSERT_FALSE(stored.empty());

    WorkspaceManager manager;
    manager.maxID = 40;
    const std::filesystem::path out = folders_.data() / "Next";
    WindowObject saved;
    ASSERT_TRUE(storeTabContainer(saved, *container, manager, out.string()));
    ASSERT_EQ(saved.tabs.size(), 2u);
    EXPECT_EQ(saved.tabs[0]->contentClassName, "PositionsTableViewController");
    EXPECT_EQ(saved.tabs[0]->id, 40);
    EXPECT_EQ(saved.tabs[1]->contentClassName, "ChartPanelViewController");
    EXPECT_EQ(test::folderContents(out).at("PositionsTableViewController(40).json"), stored);
}

// A panel file that does not decode is kept aside, its panel starts from the
// template, and the user is told once, by the panel's name, after the restore.
TEST_F(TabRestoreTest, AnUndecodableFileIsKeptAsideAndToldOnceByThePanelsName) {
    LanguageSwitch::setResourceRoot(test::sourceRoot() / "app" / "resources");
    registry().registerPanel(
        "SymbolInfoViewController",
        {nullptr,
         [](const PanelContext&, const nlohmann::json& state) -> std::unique_ptr<BaseViewController> {
             if (state.contains("broken")) {
                 return nullptr;
             }
             return std::make_unique<test::FakePanel>("SymbolInfoViewController", std::string(), state);
         },
         nullptr, nullptr});
    test::writeTextFile(folders_.bundle() / "SymbolInfoViewController.json", R"({"from": "template"})");
    std::vector<QStringList> told;
    open_.unreadablePanelsAlert = [&told](const QStringList& names, const QStringList&) {
        told.push_back(names);
    };
    const auto restoreWith = [this](const std::vector<std::string>& texts) {
        WindowObject record;
        for (const std::string& text : texts) {
            record.tabs.push_back(tab("SymbolInfoViewController"));
            test::writeTextFile(folders_.workspace() / (record.tabs.back()->panelFileName() + ".json"), text);
        }
        open_.registry = &folders_.registry;
        testing::internal::CaptureStdout();
        auto container = makeTabContainer(record, open_, unowned(&main_), folders_.workspace().string());
        console_ = testing::internal::GetCapturedStdout();
        return container;
    };

    const std::string broken = R"({"broken": true, "drawings": [1, 2, 3]})";
    auto container = restoreWith({broken, R"({"from": "file"})", broken});
    ASSERT_NE(container, nullptr);
    testing::internal::CaptureStdout();
    EXPECT_EQ(restoredKinds(*container), "SymbolInfo,SymbolInfo,SymbolInfo");
    console_ = testing::internal::GetCapturedStdout();
    const std::map<std::string, std::string> files = test::folderContents(folders_.workspace());
    EXPECT_EQ(files.at("SymbolInfoViewController(1).json.bad"), broken);
    EXPECT_EQ(files.at("SymbolInfoViewController(3).json.bad"), broken);
    EXPECT_EQ(files.count("SymbolInfoViewController(1).json"), 0u);
    EXPECT_NE(console_.find("SymbolInfoViewController(1).json.bad"), std::string::npos) << console_;
    // Told after the restore, in one message naming the kind once.
    EXPECT_TRUE(told.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], QStringList{QStringLiteral("Symbol Info")});
    EXPECT_NE(OpenPanels::unreadablePanelsMessage(told[0]).indexOf(QStringLiteral("Symbol Info")), -1);

    // A restore of readable files tells nothing more.
    container = restoreWith({R"({"from": "file"})"});
    QCoreApplication::processEvents();
    EXPECT_EQ(told.size(), 1u);
}

// Qt walks every event it holds for each one it posts to be merged or drops
// with an object: events piling up over a restore made in one go, with no
// turn of the event loop, made it (and the quit after it) grow with the
// square of the tabs. Each panel's events go out before the next is made.
TEST_F(TabRestoreTest, APanelsPostedEventsAreDeliveredBeforeTheNextPanelIsMade) {
    int held = 0;
    std::vector<int> heldWhenMade;
    registry().registerPanel(
        "SymbolInfoViewController",
        {nullptr,
         [&](const PanelContext&, const nlohmann::json& state) -> std::unique_ptr<BaseViewController> {
             heldWhenMade.push_back(held);
             auto panel = std::make_unique<test::FakePanel>("SymbolInfoViewController", std::string(), state);
             new HeldEventTarget(held, new QObject(panel.get()));
             return panel;
         },
         nullptr, nullptr});
    constexpr int kTabs = 40;
    std::unique_ptr<TabViewController> container =
        restore(std::vector<std::string>(kTabs, "SymbolInfoViewController"), &main_);
    ASSERT_NE(container, nullptr);
    finishRestoreByTheLoop();
    // Shown one after the other with no turn of the loop between.
    showEveryTab(*container);
    EXPECT_EQ(heldWhenMade, std::vector<int>(kTabs, 0));
    EXPECT_EQ(held, 0);
}

// A large restore goes on in turns of the loop, in the record's order, and
// builds the panel of the active tab only: the others hold their records,
// show their kind's icon and name, and build their panels when first shown.
// The strip shows once its tabs are in their places.
TEST_F(TabRestoreTest, ALargeRestoreGoesOnInTurnsAndBuildsOnlyTheActiveTab) {
    LanguageSwitch::setResourceRoot(test::sourceRoot() / "app" / "resources");
    int held = 0;
    std::vector<std::int64_t> built;
    std::vector<int> heldWhenMade;
    registry().registerPanel(
        "SymbolInfoViewController",
        {nullptr,
         [&](const PanelContext&, const nlohmann::json& state) -> std::unique_ptr<BaseViewController> {
             heldWhenMade.push_back(held);
             built.push_back(state.value("n", std::int64_t{0}));
             auto panel = std::make_unique<test::FakePanel>("SymbolInfoViewController", std::string(), state);
             new HeldEventTarget(held, new QObject(panel.get()), QEvent::PolishRequest);
             return panel;
         },
         nullptr, nullptr});
    constexpr std::size_t kTurn = PanelRestoreQueue::kTabsPerTurn;
    constexpr std::size_t kTabs = 3 * kTurn + 5;
    // Around a turn's edge: the last tab of the second turn is the active one.
    constexpr std::size_t kActive = 2 * kTurn - 1;
    WindowObject record;
    for (std::size_t i = 0; i < kTabs; ++i) {
        record.tabs.push_back(tab("SymbolInfoViewController"));
        record.tabs.back()->isActiveTab = i == kActive;
    }
    open_.registry = &folders_.registry;
    std::unique_ptr<TabViewController> container =
        makeTabContainer(record, open_, unowned(&main_), folders_.workspace().string());
    ASSERT_NE(container, nullptr);
    CollectionTabsView& strip = *container->collectionTabsView();
    // The first turn's tabs are made in the caller's turn; the strip waits.
    EXPECT_EQ(strip.tabItems.size(), kTurn);
    EXPECT_TRUE(built.empty());
    EXPECT_TRUE(strip.isHidden()) << "tabs not in their places take no click";
    finishRestoreByTheLoop();
    EXPECT_FALSE(strip.isHidden());

    EXPECT_EQ(built, std::vector<std::int64_t>{static_cast<std::int64_t>(kActive + 1)});
    EXPECT_EQ(heldWhenMade, std::vector<int>{0});
    const auto& items = strip.tabItems;
    ASSERT_EQ(items.size(), kTabs);
    for (std::size_t i = 0; i < kTabs; ++i) {
        EXPECT_EQ(tabID(*items[i]), static_cast<std::int64_t>(i + 1)) << i;
        EXPECT_EQ(items[i]->active, i == kActive) << i;
        EXPECT_EQ(items[i]->unbuilt(), i != kActive) << i;
        if (i != kActive) {
            EXPECT_EQ(items[i]->iconKey(), QStringLiteral("SymbolInfoViewController")) << i;
            EXPECT_EQ(items[i]->labelString, QStringLiteral("Symbol Info")) << i;
        }
    }
    EXPECT_EQ(container->container()->findChildren<BaseViewController*>().size(), 1u);

    // A tab first shown builds its panel, once; shown again, nothing more.
    items[3]->select();
    items[kActive]->select();
    items[3]->select();
    EXPECT_EQ(built, (std::vector<std::int64_t>{kActive + 1, 4}));
    ASSERT_FALSE(items[3]->unbuilt());
    EXPECT_EQ(items[3]->tabController->parentWidget(), container->container());
    EXPECT_TRUE(items[3]->tabController->isVisibleTo(container.get()));
}

// A save during a restore (a quit) keeps every tab in the record's order and
// builds none: the tabs not made or not built yet are written as they were
// read (their records and their files' bytes, under their own ids; the
// panels stored take ids above every one of theirs), and the restore goes on
// after the save from the files. A panel found unreadable while the restore
// goes on is told once the restore is done; a tab never shown tells nothing.
TEST_F(TabRestoreTest, ASaveDuringARestoreWritesTheUnmadeTabsAsReadAndTheRestoreGoesOn) {
    LanguageSwitch::setResourceRoot(test::sourceRoot() / "app" / "resources");
    int made = 0;
    registry().registerPanel(
        "SymbolInfoViewController",
        {nullptr,
         [&made](const PanelContext&, const nlohmann::json& state) -> std::unique_ptr<BaseViewController> {
             if (state.contains("broken")) {
                 return nullptr;
             }
             ++made;
             return std::make_unique<test::FakePanel>("SymbolInfoViewController", std::string(), state);
         },
         nullptr, nullptr});
    registry().registerPanel(
        "ReportViewController",
        {nullptr,
         [&made](const PanelContext&, const nlohmann::json& state) -> std::unique_ptr<BaseViewController> {
             if (state.contains("broken")) {
                 return nullptr;
             }
             ++made;
             return std::make_unique<test::ReportViewController>(state);
         },
         nullptr, nullptr});
    test::writeTextFile(folders_.bundle() / "SymbolInfoViewController.json", R"({"from": "template"})");
    test::writeTextFile(folders_.bundle() / "ReportViewController.json", R"({"from": "template"})");
    std::vector<QStringList> told;
    open_.unreadablePanelsAlert = [&told](const QStringList& names, const QStringList&) {
        told.push_back(names);
    };
    // An unreadable panel in the first turn and one in the last.
    constexpr std::size_t kTabs = 5 * PanelRestoreQueue::kTabsPerTurn + 3;
    WindowObject record;
    for (std::size_t i = 0; i < kTabs; ++i) {
        const bool last = i + 1 == kTabs;
        record.tabs.push_back(tab(last ? "ReportViewController" : "SymbolInfoViewController"));
        if (i == 0 || last) {
            test::writeTextFile(folders_.workspace() / (record.tabs.back()->panelFileName() + ".json"),
                                R"({"broken": true})");
        }
    }
    open_.registry = &folders_.registry;
    testing::internal::CaptureStdout();
    auto container = makeTabContainer(record, open_, unowned(&main_), folders_.workspace().string());
    console_ = testing::internal::GetCapturedStdout();
    ASSERT_NE(container, nullptr);
    ASSERT_TRUE(open_.restoreQueue->pending());
    QCoreApplication::processEvents();
    EXPECT_TRUE(told.empty());

    const auto& items = container->collectionTabsView()->tabItems;
    const std::size_t madeBefore = items.size();
    ASSERT_LT(madeBefore, kTabs / 2);
    // The user shows the first tab (its file unreadable) and the third.
    constexpr std::size_t kShown[] = {0, 2};
    for (const std::size_t shown : kShown) {
        items[shown]->select();
    }
    const auto wasShown = [&](std::size_t i) { return i == kShown[0] || i == kShown[1]; };
    EXPECT_EQ(made, 2) << "the template serves the unreadable one";
    const std::map<std::string, std::string> read = test::folderContents(folders_.workspace());
    const int panelsBefore = made;

    WorkspaceManager manager;
    WindowObject saved;
    const std::filesystem::path next = folders_.data() / "Next";
    ASSERT_TRUE(storeTabContainer(saved, *container, manager, next.string()));
    EXPECT_EQ(made, panelsBefore) << "the save made no panel";
    EXPECT_EQ(items.size(), madeBefore);
    EXPECT_TRUE(open_.restoreQueue->pending());
    ASSERT_EQ(saved.tabs.size(), kTabs);
    const std::map<std::string, std::string> written = test::folderContents(next);
    for (std::size_t i = 0; i < kTabs; ++i) {
        const WindowObject& tab = *saved.tabs[i];
        EXPECT_EQ(tab.contentClassName, record.tabs[i]->contentClassName) << i;
        if (wasShown(i)) {
            EXPECT_GT(tab.id, lastID_) << i << ": above every id of a tab not built yet";
            continue;
        }
        EXPECT_EQ(tab.id, record.tabs[i]->id) << i;
        EXPECT_EQ(tab.isActiveTab, record.tabs[i]->isActiveTab) << i;
        const std::string file = tab.panelFileName() + ".json";
        ASSERT_TRUE(written.contains(file)) << file;
        EXPECT_EQ(written.at(file), read.at(file)) << file;
    }
    EXPECT_TRUE(told.empty());

    // The restore goes on from the files, in the record's order.
    finishRestoreByTheLoop();
    ASSERT_EQ(items.size(), kTabs);
    for (std::size_t i = 0; i < kTabs; ++i) {
        EXPECT_EQ(tabID(*items[i]), wasShown(i) ? saved.tabs[i]->id : record.tabs[i]->id) << i;
        EXPECT_EQ(items[i]->unbuilt(), !wasShown(i)) << i;
    }
    EXPECT_EQ(made, panelsBefore) << "nothing more is built";
    QCoreApplication::processEvents();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], QStringList{QStringLiteral("Symbol Info")}) << console_;
}

// A tab not made yet carries its file into the save's folder as a link or,
// where none can be made, a copy; where neither can be made (here a folder
// with a file in it holds the name), the save fails and says why, naming
// both failures.
TEST_F(TabRestoreTest, AnUnmadeTabsFileThatCanBeNeitherLinkedNorCopiedFailsTheSaveAndIsTold) {
    constexpr std::size_t kTabs = 2 * PanelRestoreQueue::kTabsPerTurn + 1;
    WindowObject record;
    for (std::size_t i = 0; i < kTabs; ++i) {
        record.tabs.push_back(tab("SymbolInfoViewController"));
    }
    const std::string file = record.tabs.back()->panelFileName() + ".json";
    test::writeTextFile(folders_.workspace() / file, R"({"from": "the last tab's file"})");
    open_.registry = &folders_.registry;
    testing::internal::CaptureStdout();
    auto container = makeTabContainer(record, open_, unowned(&main_), folders_.workspace().string());
    console_ = testing::internal::GetCapturedStdout();
    ASSERT_NE(container, nullptr);
    ASSERT_TRUE(open_.restoreQueue->pending());
    ASSERT_LT(container->collectionTabsView()->tabItems.size(), kTabs) << "the last tab is not made yet";

    const std::filesystem::path next = folders_.data() / "Next";
    test::writeTextFile(next / file / "inside.json", "{}");
    test::HeardFileTroubles troubles;
    testing::internal::CaptureStderr();
    WorkspaceManager manager;
    WindowObject saved;
    EXPECT_FALSE(storeTabContainer(saved, *container, manager, next.string()));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(troubles.heard, (std::vector<std::pair<FileTrouble, std::string>>{
                                  {FileTrouble::notSaved, (next / file).string()}}));
    EXPECT_NE(errors.find("### Save failed: " + (next / file).string()), std::string::npos) << errors;
    EXPECT_NE(errors.find("could be neither linked ("), std::string::npos) << errors;
    EXPECT_EQ(test::folderContents(folders_.workspace()).at(file), R"({"from": "the last tab's file"})")
        << "the restore's own file is untouched";
    finishRestoreByTheLoop();
}

} // namespace
} // namespace quantelo
