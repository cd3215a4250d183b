/*
 * Opens a root controller on a real main window and checks the top-level windows that panels get
 * of their own. A test stores a workspace record, calls openRoot(), posts panels through the
 * root's notification centre and reads root->openPanels.opendTabWindowsList, the list nearly all
 * checks rest on. Rules meant to affect the restore must be set before openRoot(); rules changed
 * later show in the next post. Tests that run over a table of cases build a new root per case on
 * the same window and fixture. Detached windows are closed while the root still exists, and the
 * root goes before the window and the fixture it uses.
 */
#include "RootWindowTestSupport.h"

#include "controls/buttons/Alert.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "platform/WindowPlacement.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/TabItem.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/main/RootViewController.h"
#include "workspace/main/RootWindowController.h"
#include "workspace/main/SymbolInfoPopup.h"
#include "workspace/panel/LockPanelViewController.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/WorkspaceManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QStringList>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

namespace test {

// Posted like other panels, but its window also becomes root->changePasswordWindowController,
// which the test with two password windows reads.
class ChangePasswordViewController : public FakePanel {
public:
    ChangePasswordViewController() : FakePanel("ChangePasswordViewController") {}
};

} // namespace test

namespace {

namespace fs = std::filesystem;

// What a detached window shows: the kind of its panel, "lock:" and the kind
// for a placeholder.
std::string shownKind(const TabWindowController& window) {
    BaseViewController* panel = window.contentPanel();
    // A window without a panel gives a word to compare, so a wrong list fails with readable text
    // instead of a null access.
    if (panel == nullptr) {
        return "none";
    }
    // The placeholder has to be tried first: it is a panel too, and would otherwise answer with
    // its own class name. A locked report gives "lock:ReportViewController", a real one
    // "ReportViewController".
    if (auto* lock = dynamic_cast<LockPanelViewController*>(panel)) {
        return "lock:" + lock->contentClassName;
    }
    return std::string(panel->holderClassName());
}

// Holds the main window and the root that the tests work on. The root is given the address of the
// fixture's defaults and registry and a reference to the window, so it is declared last and must
// be destroyed first.
class DetachedWindowsTest : public ::testing::Test {
protected:
    test::RootWindowFixture fixture;
    QMainWindow window;
    std::unique_ptr<RootWindowController> root;

    ~DetachedWindowsTest() override {
        // The order counts: the detached windows close while the root can still hear of it, then
        // the root goes while the window and the fixture still exist, and the last pass delivers
        // events queued by both steps.
        closeDetached();
        root.reset();
        QApplication::processEvents();
    }

    void closeDetached() {
        // Tests over a table close and reset the root themselves, so the destructor comes here a
        // second time with no root left.
        if (!root) {
            return;
        }
        // Closing takes a window out of the list: go through a copy.
        const std::vector<QPointer<TabWindowController>> windows = root->openPanels.opendTabWindowsList;
        for (const auto& detached : windows) {
            // The copy holds QPointers, which turn null when their window is destroyed. An entry
            // that went while an earlier one was closing is passed over.
            if (detached) {
                detached->close();
            }
        }
        QApplication::processEvents();
    }

    // May be called again in the same test once the old root is reset. The main window is reused,
    // so its geometry is set anew here.
    void openRoot() {
        RootWindowController::Options options;
        options.defaults = &fixture.defaults();
        options.registry = &fixture.registry();
        // The main window's client area covers x 100 to 1100 and y 100 to 800 on the screen, so
        // posted points such as (500, 400) lie on it.
        window.setGeometry(100, 100, 1000, 700);
        root = std::make_unique<RootWindowController>(window, options);
        // Refusals are collected as names for the tests to compare. The callback is set on a root
        // already built, so it hears of panels refused after this point, not of anything during
        // construction.
        root->openPanels.limitAlert = [this](const QString& name) {
            fixture.limitMessages().push_back(name);
        };
        // Shown after the root exists, so that the root is in place when the main window first
        // comes on screen. The ownership test depends on this order for its restored window.
        window.show();
    }

    // Posts a new panel as the shell's panels do; the point is optional.
    void post(BaseViewController* panel, std::optional<QPointF> point = std::nullopt) {
        // Left empty when there is no point: the notification then carries no user info, and the
        // window takes its place in the cascade from the main window's centre.
        std::optional<UserInfo> info;
        if (point) {
            // The point travels as text under the key and is in screen coordinates: the window is
            // centred on it.
            info = UserInfo{{RootWindowController::locationInWindowKey, pointText(*point)}};
        }
        // The list is up to date when this returns; the tests read it without running events
        // first. The panel goes in as a raw pointer that post() does not keep: an accepted one
        // lives in its window, a refused one is deleted later.
        root->openPanels.notifications->post(
            Notification(RootWindowController::shouldOpenTabInWindowNotification, panel, std::move(info)));
    }

    // Gives the kinds in the order of the list. A window destroyed but still listed appears as
    // "gone" at its place, so a stale entry makes a comparison fail.
    std::vector<std::string> shownKinds() const {
        std::vector<std::string> kinds;
        for (const auto& detached : root->openPanels.opendTabWindowsList) {
            kinds.push_back(detached ? shownKind(*detached) : "gone");
        }
        return kinds;
    }
};

TEST_F(DetachedWindowsTest, QuitStoresEveryDetachedWindowInOpeningOrderAndClosesThem) {
    fixture.writeWorkspace(fixture.tabsRecord({"ReportViewController"}));
    openRoot();
    const std::vector<QPointF> points = {{300, 300}, {500, 400}, {700, 500}};
    post(new test::ChartPanelViewController(nlohmann::json{{"panel", "c"}}), points[0]);
    post(new test::WatchListTableViewController(nlohmann::json{{"panel", "w"}}), points[1]);
    post(new test::ChartPanelViewController(nlohmann::json{{"panel", "c2"}}), points[2]);
    ASSERT_EQ(root->openPanels.opendTabWindowsList.size(), 3u);
    // Marking just the middle window shows that the flag is stored per window: the loop below
    // expects it for i == 1 and for no other.
    root->openPanels.opendTabWindowsList[1]->setWindowOnTop(true);
    // The frames are read before saving, because saveState() also closes the windows and empties
    // the list.
    std::vector<QRectF> frames;
    for (const auto& detached : root->openPanels.opendTabWindowsList) {
        frames.push_back(detached->windowFrame());
    }
    // A copy, since the list is empty after the save. Its QPointers still tell whether a window is
    // hidden or already destroyed.
    const std::vector<QPointer<TabWindowController>> windows = root->openPanels.opendTabWindowsList;

    ASSERT_TRUE(root->saveState());
    const nlohmann::json opened = fixture.storedWorkspace().at("workspace").at("opendWindows");
    ASSERT_EQ(opened.size(), 3u);
    const std::vector<std::string> kinds = {"ChartPanelViewController", "WatchListTableViewController",
                                            "ChartPanelViewController"};
    for (std::size_t i = 0; i < 3; ++i) {
        WindowObject entry;
        from_json(opened[i], entry);
        EXPECT_EQ(entry.contentClassName, kinds[i]) << i;
        EXPECT_EQ(entry.contentFrame, frames[i]) << i;
        EXPECT_EQ(entry.windowIsOnTop, i == 1) << i;
        // The entry in the workspace record and the panel's own file go together: the entry gives
        // the file name under the workspace folder.
        EXPECT_TRUE(fs::exists(fixture.folders().workspace() / (entry.panelFileName() + ".json"))) << i;
    }
    QApplication::processEvents();
    for (const auto& detached : windows) {
        // A window counts as closed either way: already destroyed, so that the pointer is null, or
        // hidden and still waiting to be deleted.
        EXPECT_TRUE(!detached || !detached->isVisible());
    }
    EXPECT_TRUE(root->openPanels.opendTabWindowsList.empty());
    EXPECT_TRUE(root->openPanels.openedTabItemsList.empty());
    EXPECT_TRUE(root->openPanels.opendTabWindowsList.empty());
}

// Panel windows opened from the menus were windows of nobody's: the next
// click on the main window buried them. The main window owns them now, opened
// or restored, and they stay above it when it comes to the front.
TEST_F(DetachedWindowsTest, TheMainWindowOwnsItsPanelWindowsOpenedOrRestored) {
    auto restored = fixture.panelRecord("ReportViewController");
    restored->contentFrame = QRectF(150, 150, 400, 300);
    fixture.writeWorkspace(nullptr, {restored});
    // A window shown before its owner is on screen is not kept over it by
    // the window system: each panel window comes once the main window is.
    struct ShownOverOwner : QObject {
        QMainWindow* owner = nullptr;
        std::vector<bool> ownerOnScreen;
        bool eventFilter(QObject* watched, QEvent* event) override {
            // The filter sits on the application and sees events for all its objects, so other
            // shows, the main window's among them, are left out by type.
            if (event->type() == QEvent::Show && dynamic_cast<TabWindowController*>(watched) != nullptr) {
                // The handle is null until the main window has a native window, and being exposed
                // is more than being shown: the window system has to have put it on screen.
                ownerOnScreen.push_back(owner->windowHandle() != nullptr &&
                                        owner->windowHandle()->isExposed());
            }
            // The event is only watched; returning true would keep it from the window.
            return false;
        }
    } shown;
    shown.owner = &window;
    // Installed before the root is opened, so the show of the restored window is recorded as well
    // as those of the posted ones.
    QApplication::instance()->installEventFilter(&shown);
    openRoot();
    post(new test::WatchListTableViewController(nlohmann::json{{"panel", "w"}}), QPointF(300, 300));
    post(new test::ChartPanelViewController(nlohmann::json{{"panel", "c"}}), QPointF(500, 400));
    post(new test::ChartPanelViewController(nlohmann::json{{"panel", "c2"}}), QPointF(700, 500));
    const std::vector<QPointer<TabWindowController>> windows = root->openPanels.opendTabWindowsList;
    // One restored window and three posted ones. They are listed already, though the events that
    // put the main window on screen may still have to run.
    ASSERT_EQ(windows.size(), 4u);
    QApplication::processEvents();
    // Taken off before the windows are minimised and shown again below, so the record holds the
    // first showing alone.
    QApplication::instance()->removeEventFilter(&shown);
    // The comparison also fixes the count: four entries mean one show per window, and a window
    // shown early or twice fails it.
    EXPECT_EQ(shown.ownerOnScreen, (std::vector<bool>{true, true, true, true}));

    // The user clicks the main window: it comes to the front.
    window.raise();
    window.activateWindow();
    QApplication::processEvents();
    ASSERT_NE(window.windowHandle(), nullptr);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const TabWindowController& detached = *windows[i];
        EXPECT_TRUE(detached.isWindow()) << i;
        EXPECT_EQ(detached.parentWidget(), &window) << i;
        ASSERT_NE(detached.windowHandle(), nullptr) << i;
        // The parent widget is Qt's side of the ownership; the transient parent is what the window
        // system is told, and it is this that keeps the window above its owner.
        EXPECT_EQ(detached.windowHandle()->transientParent(), window.windowHandle()) << i;
        // The window system marks only such windows as their owner's.
        EXPECT_EQ(detached.windowType(), Qt::Tool) << i;
        // A tool window does not get a minimise button by itself, so the hint has to be there in
        // addition to the type.
        EXPECT_TRUE(detached.windowFlags().testFlag(Qt::WindowMinimizeButtonHint)) << i;
        // Staying above the main window has to come from ownership. The stay-on-top hint would put
        // the panel over the windows of other applications too.
        EXPECT_FALSE(detached.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << i;
        EXPECT_TRUE(detached.isVisible()) << i;
    }
    // They are minimised with the main window and come back with it; one the
    // user minimised alone stays minimised.
    windows[3]->showMinimized();
    window.showMinimized();
    for (std::size_t i = 0; i < windows.size(); ++i) {
        EXPECT_TRUE(windows[i]->isMinimized()) << i;
    }
    window.showNormal();
    for (std::size_t i = 0; i < windows.size(); ++i) {
        EXPECT_EQ(windows[i]->isMinimized(), i == 3) << i;
        // Holds for the minimised window as well, since Qt still counts a minimised window as
        // visible.
        EXPECT_TRUE(windows[i]->isVisible()) << i;
    }
}

TEST_F(DetachedWindowsTest, AClosingWindowTakesOutExactlyItself) {
    fixture.writeWorkspace(nullptr);
    openRoot();
    for (int i = 0; i < 3; ++i) {
        post(new test::ChartPanelViewController(nlohmann::json{{"panel", std::to_string(i)}}),
             QPointF(400, 400));
    }
    ASSERT_EQ(root->openPanels.opendTabWindowsList.size(), 3u);
    // Plain pointers are enough to tell these two apart from others, because they stay open to the
    // end of the test; only the one between them is closed.
    TabWindowController* first = root->openPanels.opendTabWindowsList[0];
    TabWindowController* last = root->openPanels.opendTabWindowsList[2];
    // Something else than a window posted under the name changes nothing.
    root->openPanels.notifications->post(
        Notification(RootWindowController::tabWindowControllerWillCloseNotification, std::string("window")));
    ASSERT_EQ(root->openPanels.opendTabWindowsList.size(), 3u);
    // Closing the middle one shows that the right entry is taken out: from [first, middle, last]
    // the list must become [first, last], in the same order.
    root->openPanels.opendTabWindowsList[1]->close();
    QApplication::processEvents();
    ASSERT_EQ(root->openPanels.opendTabWindowsList.size(), 2u);
    EXPECT_EQ(root->openPanels.opendTabWindowsList[0].data(), first);
    EXPECT_EQ(root->openPanels.opendTabWindowsList[1].data(), last);
}

TEST_F(DetachedWindowsTest, NewWindowsFollowTheRulesLimits) {
    // A round opens one docked and one detached watch list, then applies the rules, then posts the
    // panel from make. It states whether that panel opens and which names the limit message gets.
    struct Case {
        const char* name;
        std::function<void(Account&)> rules;
        std::function<BaseViewController*()> make;
        bool loggedIn;
        bool opens;
        std::vector<std::string> messages;
    };
    const auto chart = [] { return new test::ChartPanelViewController(); };
    // A count of -1 sets no limit and 0 refuses with a message. Docked and detached panels count
    // together: with [2], one of each fills the limit and the third watch list is refused. An
    // empty list differs by kind: SuperDOM is refused without a message, while order entry opens.
    const Case cases[] = {
        {"watchlist [2] with one docked and one detached",
         [](Account& a) { a.rules.watchlistPanelCount = {2}; },
         [] { return new test::WatchListTableViewController(); },
         true,
         false,
         {localized("panel.watchlist")}},
        {"chart [-1]", [](Account& a) { a.rules.chartPanelCount = {-1}; }, chart, true, true, {}},
        {"chart [0]",
         [](Account& a) { a.rules.chartPanelCount = {0}; },
         chart,
         true,
         false,
         {localized("panel.chart")}},
        {"SuperDOM []",
         [](Account& a) { a.rules.superDOMPanelCount = {}; },
         [] { return new test::SuperDOMViewController(); },
         true,
         false,
         {}},
        {"order entry with an empty list",
         [](Account& a) { a.rules.orderEntryPanelCount = {}; },
         [] { return new test::OrderEntryViewController(); },
         true,
         true,
         {}},
        {"order entry without a main account",
         [](Account&) {},
         [] { return new test::OrderEntryViewController(); },
         false,
         true,
         {}},
        {"a panel without a kind",
         [](Account& a) { a.rules.chartPanelCount = {0}; },
         [] { return new test::FakePanel("NoKindPanel"); },
         false,
         true,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture.writeWorkspace(fixture.tabsRecord({"WatchListTableViewController"}));
        // The fixture keeps its account between rounds, so a fresh one stops the last case's rules
        // from reaching this one. Watch lists are then allowed without limit, so that the first
        // two open.
        fixture.account() = Account{};
        fixture.account().rules.allowWatchlist = true;
        fixture.account().rules.watchlistPanelCount = {-1};
        openRoot();
        post(new test::WatchListTableViewController(), QPointF(300, 300));
        ASSERT_EQ(root->openPanels.opendTabWindowsList.size(), 1u);
        // Changed after the root is open, so the next post has to go by the account as it is now
        // and not by what the root found at its start.
        c.rules(fixture.account());
        if (!c.loggedIn) {
            fixture.logOut();
        }
        // What counts is the message from the next post alone, so the list starts empty.
        fixture.limitMessages().clear();
        // Watches the panel without owning it: the pointer turns null by itself if the refusal
        // deletes the panel.
        QPointer<BaseViewController> panel = c.make();
        post(panel, QPointF(400, 400));
        EXPECT_EQ(root->openPanels.opendTabWindowsList.size(), c.opens ? 2u : 1u);
        std::vector<std::string> messages;
        for (const QString& message : fixture.limitMessages()) {
            messages.push_back(message.toStdString());
        }
        EXPECT_EQ(messages, c.messages);
        // Outside a running event loop, processEvents() does not carry out deferred deletes, so
        // they are sent here by name. Without this a refused panel could still exist at the check
        // below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!c.opens) {
            // A refused panel nobody holds does not stay behind.
            EXPECT_TRUE(panel.isNull());
        }
        closeDetached();
        root.reset();
        // Undoes the logout of some cases, so that the next round starts logged in.
        fixture.logIn();
    }
}

TEST_F(DetachedWindowsTest, ThePointCentresTheWindowAndASecondPasswordWindowClosesTheFirst) {
    fixture.writeWorkspace(nullptr);
    openRoot();
    auto* chart = new test::ChartPanelViewController();
    chart->decodedWindowSize = QSizeF(300, 200);
    post(chart, QPointF(500, 400));
    ASSERT_EQ(root->openPanels.opendTabWindowsList.size(), 1u);
    // Half the size is taken off the point: 500 - 150 = 350 and 400 - 100 = 300.
    EXPECT_EQ(root->openPanels.opendTabWindowsList[0]->windowFrame().topLeft(), QPointF(350, 300));

    post(new test::ChangePasswordViewController());
    // Kept as a QPointer because the second password window closes this one, which may destroy it.
    QPointer<TabWindowController> firstPassword = root->changePasswordWindowController;
    ASSERT_TRUE(firstPassword);
    post(new test::ChangePasswordViewController());
    QApplication::processEvents();
    EXPECT_TRUE(!firstPassword || !firstPassword->isVisible());
    // If the first window is already destroyed its pointer is null, and this check then says that
    // there is a current password window.
    EXPECT_NE(root->changePasswordWindowController.data(), firstPassword.data());
    EXPECT_TRUE(root->changePasswordWindowController->isVisible());
}

// Panels opened from the menus (no point given) cascade from the main
// window's centre: each new window a step down and to the right of the one
// before, so the title bar of every earlier one still shows, and each whole
// on the screen; a window at the screen's edge brings the next back to its
// top-left corner.
TEST_F(DetachedWindowsTest, PanelsFromTheMenusCascadeAndStayWholeOnTheScreen) {
    fixture.writeWorkspace(nullptr);
    openRoot();
    const QList<QRect> screens = WindowPlacement::availableScreens();
    ASSERT_FALSE(screens.isEmpty());
    // Actual and expected places are compared as outer frames, so that the title bar counts both
    // for staying on the screen and for being covered.
    const auto outer = [](const TabWindowController& window) {
        return WindowPlacement::outerFrame(window.windowFrame().toRect());
    };
    constexpr int kOpened = 6;
    for (int i = 0; i < kOpened; ++i) {
        auto* panel = new test::PlainTestPanel();
        panel->decodedWindowSize = QSizeF(300, 200);
        post(panel);
    }
    QApplication::processEvents();
    const auto& windows = root->openPanels.opendTabWindowsList;
    ASSERT_EQ(windows.size(), static_cast<std::size_t>(kOpened));
    for (std::size_t i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(windows[i]);
        const QRect frame = outer(*windows[i]);
        // It is enough that one screen holds the whole frame; a window lying across two screens
        // fails.
        EXPECT_TRUE(std::any_of(screens.begin(), screens.end(), [&](const QRect& screen) {
            return screen.contains(frame);
        })) << "whole on a screen";
        // The start of its title bar is under none of the windows opened after it.
        const QPoint title = frame.topLeft() + QPoint(6, 6);
        // Windows opened earlier lie underneath, so only those after this one can cover its title
        // bar.
        for (std::size_t later = i + 1; later < windows.size(); ++later) {
            EXPECT_FALSE(outer(*windows[later]).contains(title)) << "covered by window " << later;
        }
        // Holds also where the cascade goes back to the screen's corner: two windows in a row
        // never share a place.
        if (i > 0) {
            EXPECT_NE(frame.topLeft(), outer(*windows[i - 1]).topLeft());
        }
    }
    // The first sits where one window always opened: centred on the main window.
    const QPointF centre = QRectF(window.frameGeometry()).center();
    // Worked out apart from the cascade: the 300 by 200 frame is centred, widened to its outer
    // frame and then fitted on the screens. For a centre at (600, 450) the inner frame starts at
    // (450, 350).
    const QRect first = WindowPlacement::fittedOnScreens(
        WindowPlacement::outerFrame(centredFrame(centre, QSizeF(300, 200)).toRect()), screens);
    EXPECT_EQ(outer(*windows[0]), first);
    // One step right and down from the first. This needs a screen with room for the second window,
    // as the cascade would otherwise go back to the corner.
    EXPECT_EQ(outer(*windows[1]).topLeft(),
              first.topLeft() + QPoint(WindowPlacement::kCascadeStep, WindowPlacement::kCascadeStep));
}

TEST_F(DetachedWindowsTest, TheSymbolInfoPopupOpensCentredOnItsSourceWindowWithoutLimits) {
    fixture.writeWorkspace(nullptr);
    openRoot();
    // Nothing is shown until the symbol-info package registers its maker.
    showSymbolInfoPopup(nullptr, std::nullopt, &window);
    EXPECT_TRUE(root->openPanels.opendTabWindowsList.empty());

    // Stays empty unless the maker below is called, so the later comparison with "level2" also
    // proves that it ran.
    std::optional<std::string> handedOn;
    // The pop-up is made over the run's context, whose centre the root hears.
    PanelContext context;
    context.notifications = root->openPanels.notifications;
    // The maker is one setting shared by the whole program, so the previous one is kept to be put
    // back.
    const SymbolInfoPopupFactory previous = setSymbolInfoPopupFactory(
        [&](const std::shared_ptr<const SymbolInfo>&, const std::optional<std::string>& detail) {
            handedOn = detail;
            auto* popup = new test::FakePanel(context, "SymbolInfoPopup");
            popup->decodedWindowSize = QSizeF(200, 100);
            return popup;
        });
    // With nobody logged in the pop-up still has to open.
    fixture.logOut();
    showSymbolInfoPopup(nullptr, std::string("level2"), &window);
    // Put back before the first assertion that can leave the test, because the maker holds
    // references to this test's local variables.
    setSymbolInfoPopupFactory(previous);
    ASSERT_EQ(root->openPanels.opendTabWindowsList.size(), 1u);
    EXPECT_EQ(handedOn, "level2");
    const QPointF centre = QRectF(window.frameGeometry()).center();
    EXPECT_EQ(root->openPanels.opendTabWindowsList[0]->windowFrame().center(), centre);
    fixture.logIn();
}

TEST_F(DetachedWindowsTest, RestoringLocksWhatTheRulesWithholdAndNeverStops) {
    // The stored kinds are given in order, and shown has one entry for each of them: a panel that
    // is withheld leaves a placeholder, and the entries after it are still restored.
    struct Case {
        const char* name;
        std::function<void(Account&)> rules;
        std::vector<std::string> stored;
        std::vector<std::string> shown;
    };
    // With [2] the charts are counted as they are restored: two open and the third is locked. An
    // empty watch list count locks nothing here. Positions are allowed in the last case, yet
    // locked because the panel cannot be made.
    const Case cases[] = {
        {"three charts with [2]",
         [](Account& a) { a.rules.chartPanelCount = {2}; },
         {"ChartPanelViewController", "ChartPanelViewController", "ChartPanelViewController"},
         {"ChartPanelViewController", "ChartPanelViewController", "lock:ChartPanelViewController"}},
        {"reports not allowed",
         [](Account& a) { a.rules.allowReports = false; },
         {"ReportViewController", "ChartPanelViewController"},
         {"lock:ReportViewController", "ChartPanelViewController"}},
        {"an empty list before more entries",
         [](Account& a) { a.rules.watchlistPanelCount = {}; },
         {"WatchListTableViewController", "ChartPanelViewController", "ReportViewController"},
         {"WatchListTableViewController", "ChartPanelViewController", "ReportViewController"}},
        {"a kind that cannot be made here",
         [](Account&) {},
         {"PositionsTableViewController", "ChartPanelViewController"},
         {"lock:PositionsTableViewController", "ChartPanelViewController"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The account lasts through all rounds, so what an earlier case changed is opened up again
        // before this case's rules are applied.
        fixture.account().rules.allowReports = true;
        fixture.account().rules.allowPositions = true;
        fixture.account().rules.chartPanelCount = {-1};
        fixture.account().rules.watchlistPanelCount = {-1};
        c.rules(fixture.account());
        std::vector<std::shared_ptr<WindowObject>> detached;
        for (std::size_t i = 0; i < c.stored.size(); ++i) {
            auto entry = fixture.panelRecord(c.stored[i]);
            // The frames start at x = 100, 150, 200, so two entries that swapped places would show
            // in the frame check.
            entry->contentFrame = QRectF(100.0 + 50 * i, 100, 400, 300);
            entry->windowIsOnTop = i == 0;
            detached.push_back(entry);
        }
        fixture.writeWorkspace(nullptr, detached);
        openRoot();
        EXPECT_EQ(shownKinds(), c.shown);
        for (std::size_t i = 0; i < root->openPanels.opendTabWindowsList.size(); ++i) {
            const TabWindowController& window = *root->openPanels.opendTabWindowsList[i];
            // These checks run for locked windows too: a placeholder keeps the frame, the on-top
            // flag and the panel's id of the stored entry.
            EXPECT_EQ(window.windowFrame(), detached[i]->contentFrame) << i;
            EXPECT_EQ(window.windowIsOnTop(), i == 0) << i;
            EXPECT_EQ(window.contentPanel()->id, detached[i]->id) << i;
        }
        closeDetached();
        root.reset();
    }
}

// A window restored locked keeps its stored file for the user; a file that
// cannot be read at all (here a folder in its place) is told by the
// panel's name once the restore is done, as a panel that could not be made
// from it is, and as a window made afresh because its file is gone. A
// window whose file reads tells nothing, locked or not.
TEST_F(DetachedWindowsTest, AWindowWhoseFileCannotBeReadIsToldByItsNameLockedOrNot) {
    fixture.account().rules.allowReports = false;
    // Puts a folder where the panel's file was, so the path exists but cannot be read as a file.
    // The folder inside keeps it from being empty, and a plain remove of the path fails as well.
    const auto unreadableFile = [&](const WindowObjectPtr& entry) {
        const std::filesystem::path file = fixture.folders().workspace() / (entry->panelFileName() + ".json");
        std::filesystem::remove(file);
        std::filesystem::create_directories(file / "inside");
    };
    auto lockedUnreadable = fixture.panelRecord("ReportViewController");
    unreadableFile(lockedUnreadable);
    auto lockedReadable = fixture.panelRecord("PositionsTableViewController");
    // Made afresh from the kind's template.
    test::writeTextFile(fixture.folders().bundle() / "ChartPanelViewController.json",
                        R"({"from": "template"})");
    // Its entry stays in the workspace record while its file is deleted, so the panel has to come
    // from the template written above.
    auto gone = fixture.panelRecord("ChartPanelViewController");
    std::filesystem::remove(fixture.folders().workspace() / (gone->panelFileName() + ".json"));
    auto readable = fixture.panelRecord("ChartPanelViewController");
    const std::vector<WindowObjectPtr> windows{lockedUnreadable, lockedReadable, gone, readable};
    for (const auto& entry : windows) {
        entry->contentFrame = QRectF(100, 100, 400, 300);
    }
    fixture.writeWorkspace(nullptr, windows);
    std::vector<QStringList> told;
    openRoot();
    // Setting this after openRoot() is early enough, because the message is given once the restore
    // is done, which drain() and the events below bring about.
    root->openPanels.unreadablePanelsAlert = [&told](const QStringList& names, const QStringList&) {
        told.push_back(names);
    };
    fixture.drain();
    QApplication::processEvents();
    EXPECT_EQ(shownKinds(),
              (std::vector<std::string>{"lock:ReportViewController", "lock:PositionsTableViewController",
                                        "ChartPanelViewController", "ChartPanelViewController"}));
    // One message covers the whole restore, with both names in it, and not one message per window.
    ASSERT_EQ(told.size(), 1u);
    // Both lists are sorted, so the order in which the windows were read does not matter.
    QStringList names = told[0];
    names.sort();
    // The report is named though it is locked, and the chart because it was made afresh. The
    // second chart's file reads, so "Chart" must not appear twice: the comparison is of whole
    // lists.
    QStringList expected{QString::fromStdString(PanelRegistry::displayName("ReportViewController")),
                         QString::fromStdString(PanelRegistry::displayName("ChartPanelViewController"))};
    expected.sort();
    EXPECT_EQ(names, expected);
}

TEST_F(DetachedWindowsTest, PicturesOfARestoredWorkspaceAndTheLimitMessage) {
    auto panes = std::make_shared<WindowObject>();
    panes->vertical = true;
    // Two panes, one with a chart and a report as tabs and one with a watch list. With the
    // detached chart that makes the two open charts checked below.
    panes->subwindows = {fixture.tabsRecord({"ChartPanelViewController", "ReportViewController"}),
                         fixture.tabsRecord({"WatchListTableViewController"})};
    auto detached = fixture.panelRecord("ChartPanelViewController");
    detached->contentFrame = QRectF(200, 200, 420, 300);
    fixture.writeWorkspace(panes, {detached});
    // The shipped palette, strings and images, not the fixture's bundle.
    const std::filesystem::path shipped = test::sourceRoot() / "app" / "resources";
    LanguageSwitch::setResourceRoot(shipped);
    AppLocale::setLanguage(AppLocale::English);
    {
        // The shipped folder stands in for the bundle within this block alone; when the root is
        // opened, the fixture's bundle is back in use.
        const ScopedBundleResourceFolder bundle(shipped);
        ColorManager::applyTheme(ColorTheme::dark);
    }
    openRoot();
    QApplication::processEvents();
    ASSERT_EQ(root->openPanels.countOpen("ChartPanelViewController"), 2);
    test::saveWorkspacePicture(window, "root-two-panes.png");
    ASSERT_EQ(root->openPanels.opendTabWindowsList.size(), 1u);
    test::saveWorkspacePicture(*root->openPanels.opendTabWindowsList[0], "root-detached-window.png");

    {
        // The box reads its icon when it shows.
        const ScopedBundleResourceFolder bundle(shipped);
        // Made after the scoped folder, the box is also destroyed before it, so the shipped images
        // are there for as long as the box exists.
        std::unique_ptr<Alert> alert =
            RootWindowController::makePanelLimitAlert(QStringLiteral("Chart"), nullptr);
        // What showing it on a window does first: its style's buttons and icon.
        alert->configureButtons({}, {}, {});
        // The qualified call runs QDialog's own show(), whatever Alert may define, and returns at
        // once, so the test can go on to read the box and take its picture.
        alert->QDialog::show();
        QApplication::processEvents();
        // Has to stop the test when there is no text, since the next lines read the optional's
        // value.
        ASSERT_TRUE(alert->message.has_value());
        EXPECT_TRUE(alert->message->contains(QStringLiteral("Chart"))) << alert->message->toStdString();
        // The box has its icon and its text, not the key.
        EXPECT_FALSE(alert->iconImage().isNull());
        EXPECT_FALSE(alert->message->contains(QStringLiteral("workspace."))) << alert->message->toStdString();
        test::saveWorkspacePicture(*alert, "root-limit-message.png");
        alert->close();
    }
}

} // namespace
} // namespace quantelo
