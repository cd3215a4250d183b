// The menu bar follows the main account's rules and the filled panel slots,
// carries the user's hot keys, opens what its items name, and opens only
// web addresses of the broker.

#include "shell/menu/MainMenuManager.h"

#include "../ShellTestSupport.h"
#include "accounts/Account.h"
#include "controls/buttons/ConfirmationPresenter.h"
#include "controls/keys/HotKey.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "services/LinkTool.h"
#include "session/connection/SessionStatus.h"
#include "settings/HotKeyDictionary.h"
#include "settings/HotKeyManager.h"
#include "shell/PanelKinds.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/ThemeNotification.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/PanelRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// A registry whose named slots hold a kind that makes nothing.
std::unique_ptr<PanelRegistry> menuRegistry(const std::vector<std::string>& filled) {
    auto registry = std::make_unique<PanelRegistry>();
    for (const std::string& name : filled) {
        // A fresh factory is filled in for each name because it is moved away below. Only makeNew
        // is set, and it hands back a null pointer, so the slot counts as filled for the menu's
        // visibility checks while no panel can come of it.
        PanelFactory factory;
        factory.makeNew = [](const PanelContext&) { return std::unique_ptr<BaseViewController>(); };
        registry->registerPanel(name, std::move(factory));
    }
    return registry;
}

// The usual set of filled slots. Names left out matter as much as those listed:
// TimeSalesTableViewController and RssTableViewController are absent, and tests rely on those
// being empty slots or add them to a copy of this list. Adding one of them here would turn the
// hidden-item expectations around.
const std::vector<std::string> menuTradingKinds = {
    "ChartPanelViewController",    "WatchListTableViewController", "MarketDepthTableViewController",
    "OrderEntryViewController",    "PositionsTableViewController", "WorkingOrdersTableViewController",
    "EventLogTableViewController", "ChangePasswordViewController", "NotificationsViewController",
};

// A menu manager over a bar, with hooks that answer from this struct's fields and record into
// them. Most hooks capture "this", so a fixture must stay where it was built and outlive its
// manager. The hooks read the fields when called, so a test may change a field at any time, but a
// change that affects visibility shows only after the manager is told to look again, for example
// by loginCompleted.
struct MenuFixture {
    // An empty list means the usual kinds, not an empty registry, so a test can write
    // MenuFixture({}, presenter) to reach the second argument and still get nine filled slots.
    // There is no way to ask this constructor for a registry with nothing in it.
    MenuFixture(const std::vector<std::string>& filled = menuTradingKinds,
                std::shared_ptr<ConfirmationPresenter> confirmations = nullptr, bool brokerUpdates = false)
        : registry(menuRegistry(filled.empty() ? menuTradingKinds : filled)),
          hotKeys(std::make_shared<HotKeyManager>()) {
        // The resource folder is set before the manager is built and fills the bar, since the
        // tests compare titles with the shipped English text, such as "Check for updates".
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        MainMenuManager::Hooks hooks;
        hooks.openPanel = [this](const std::string& name) { opened.push_back(name); };
        hooks.logoutByUser = [this] { ++logouts; };
        // With the default null presenter the manager has nowhere to ask its logout question. The
        // test of the Connections key uses both cases.
        hooks.confirmations = std::move(confirmations);
        hooks.openUrl = [this](const QUrl& url) { urls.push_back(url.toString()); };
        hooks.dataFolder = [] { return QStringLiteral("/tmp/quantelo-data"); };
        hooks.companyUrl = [this] { return companyUrl; };
        hooks.helpUrl = [this] { return helpUrl; };
        hooks.showAlorts = [this] { ++alortWindows; };
        hooks.oneTimeTradingPassword = [this] { return oneTimePassword; };
        hooks.linkTools = [this] { return tools; };
        hooks.openInternalTool = [this](const std::string& title, const QUrl& url) {
            internal.emplace_back(title, url.toString());
        };
        // Null until a test sets the account, which is how the state before the first logon is
        // played. The account is handed out as const, but the test keeps its own writable pointer
        // to the same object and changes the rules through that.
        hooks.mainAccount = [this]() -> std::shared_ptr<const Account> { return account; };
        // A plain pointer: the fixture keeps the manager of hot keys alive, and a test that edits
        // a hot key edits the very object the menu reads.
        hooks.hotKeys = [this] { return hotKeys.get(); };
        hooks.panelWindows = [this] { return panelWindows; };
        // Captured by value, unlike the fields reached through "this": brokerUpdates is a
        // constructor parameter and would be gone by the time the hook is called later.
        hooks.customUpdate = [brokerUpdates] { return brokerUpdates; };
        hooks.checkForUpdates = [this] { ++updateChecks; };
        menu = std::make_unique<MainMenuManager>(registry.get(), std::move(hooks));
        menu->fill(bar);
    }

    // Gives the visible menus in bar order, so front() and back() on the result are the leftmost
    // and rightmost menu a user would see. Hidden menus stay in the bar's actions and have to be
    // skipped here.
    std::vector<QString> barTitles() const {
        std::vector<QString> titles;
        for (QAction* item : bar.actions()) {
            if (item->isVisible()) {
                titles.push_back(item->text());
            }
        }
        return titles;
    }

    // Before the widgets.
    QApplication& application = test::shellApplication();
    // Members are destroyed in the reverse of this order. The menu manager, declared last, goes
    // first, while the bar it filled, the registry it points to and the fields its hooks use still
    // exist. Keep it last when adding fields.
    std::unique_ptr<PanelRegistry> registry;
    std::shared_ptr<HotKeyManager> hotKeys;
    std::shared_ptr<Account> account;
    // No value and an empty string are different states here, and the tests expect the home page
    // item to be hidden for both.
    std::optional<std::string> companyUrl;
    std::optional<std::string> helpUrl;
    int alortWindows = 0;
    bool oneTimePassword = false;
    std::vector<std::shared_ptr<const LinkTool>> tools;
    std::vector<std::pair<std::string, QString>> internal;
    std::vector<std::string> opened;
    std::vector<QString> urls;
    // Borrowed pointers. The test that fills this owns the windows and must take an entry out
    // before its window goes away, for the menu reads the list again whenever the Window menu
    // opens.
    std::vector<QWidget*> panelWindows;
    int logouts = 0;
    int updateChecks = 0;
    QMenuBar bar;
    std::unique_ptr<MainMenuManager> menu;
};

TEST(MainMenuManagerTest, ItemsFollowTheRulesAndTheFilledSlots) {
    MenuFixture fixture;
    MainMenuManager& menu = *fixture.menu;

    // No account yet: the items keep their slots' visibility, the Terminal
    // menu stays off and Connections hidden.
    menu.loginCompleted(SessionStatus::ready);
    EXPECT_FALSE(menu.terminalMenu()->menuAction()->isEnabled());
    EXPECT_FALSE(menu.connectionsItem()->isVisible());
    EXPECT_TRUE(menu.panelItem("ChartPanelViewController")->isVisible());

    fixture.account = std::make_shared<Account>();
    fixture.account->rules.allowChart = false;
    fixture.account->rules.allowWatchlist = true;
    fixture.account->rules.allowEventLog = false;
    fixture.account->rules.allowRSS = true;
    // Setting rules on the account changes nothing on the bar by itself; this call makes the
    // manager read them. The rules not named above keep the defaults of a new Account, and the
    // table below counts on allowChangePassword being off among them.
    menu.loginCompleted(SessionStatus::ready);
    EXPECT_TRUE(menu.terminalMenu()->menuAction()->isEnabled());
    EXPECT_TRUE(menu.connectionsItem()->isVisible());

    struct Row {
        const char* className;
        bool visible;
    };
    const std::vector<Row> rows = {
        {"ChartPanelViewController", false},     // rule off
        {"WatchListTableViewController", true},  // rule on, slot filled
        {"TimeSalesTableViewController", false}, // empty slot
        {"OrderEntryViewController", true},      // no rule
        {"EventLogTableViewController", false},  // its rule is off
        {"RssTableViewController", false},       // rule on, empty slot
        {"ChangePasswordViewController", false}, // its rule is off
        {"NotificationsViewController", true},   // Window
    };
    for (const Row& row : rows) {
        ASSERT_NE(menu.panelItem(row.className), nullptr) << row.className;
        EXPECT_EQ(menu.panelItem(row.className)->isVisible(), row.visible) << row.className;
    }
    // An unknown class name gives null rather than an item, which is why the loop above asserts on
    // the pointer before it is used.
    EXPECT_EQ(menu.panelItem("SomethingElse"), nullptr);
    // An "&" in a title is shown, not taken for a mnemonic.
    EXPECT_EQ(menu.panelItem("TimeSalesTableViewController")->iconText(), QStringLiteral("Time & Sales"));

    // The Tools menu goes with its five items.
    EXPECT_FALSE(menu.toolsMenu()->menuAction()->isVisible());

    // The same account object is changed in place and a further logon reads it again. Both slots
    // are filled, so switching the two rules on is enough to show the items that the table above
    // found hidden.
    fixture.account->rules.allowEventLog = true;
    fixture.account->rules.allowChangePassword = true;
    menu.loginCompleted(SessionStatus::ready);
    EXPECT_TRUE(menu.panelItem("EventLogTableViewController")->isVisible());
    EXPECT_TRUE(menu.panelItem("ChangePasswordViewController")->isVisible());
}

// "Check for updates" sits in the application menu only for a broker that
// updates the terminal itself, and asks the updater.
TEST(MainMenuManagerTest, TheUpdateItemFollowsTheBranding) {
    for (const bool brokerUpdates : {false, true}) {
        MenuFixture fixture(menuTradingKinds, nullptr, brokerUpdates);
        // Collected without looking at isVisible, so the count of zero means that the item was not
        // made at all, not that it is hidden. No logon is needed: the item depends on the
        // customUpdate hook alone and is there once the bar is filled.
        std::vector<QAction*> found;
        for (QAction* item : fixture.menu->applicationMenu()->actions()) {
            if (item->text() == QStringLiteral("Check for updates")) {
                found.push_back(item);
            }
        }
        ASSERT_EQ(found.size(), brokerUpdates ? 1u : 0u);
        if (brokerUpdates) {
            found.front()->trigger();
            EXPECT_EQ(fixture.updateChecks, 1);
        }
    }
}

TEST(MainMenuManagerTest, AToolsSlotShowsTheToolsMenu) {
    std::vector<std::string> filled = menuTradingKinds;
    // One filled slot among the Tools items is enough to bring the menu onto the bar. The count of
    // five below comes from actions(), which includes hidden items, so it does not mean that five
    // are showing.
    filled.push_back("RssTableViewController");
    MenuFixture fixture(filled);
    fixture.account = std::make_shared<Account>();
    fixture.menu->loginCompleted(SessionStatus::ready);
    EXPECT_TRUE(fixture.menu->toolsMenu()->menuAction()->isVisible());
    EXPECT_EQ(fixture.menu->toolsMenu()->actions().size(), 5);
}

TEST(MainMenuManagerTest, ASecondLogonKeepsOneTerminalMenuAndItsItems) {
    MenuFixture fixture;
    fixture.account = std::make_shared<Account>();
    fixture.menu->loginCompleted(SessionStatus::ready);
    // Both the item count and the bar's titles are remembered after the first logon and compared
    // after a logout and another logon. A rebuild that appended instead of replacing would show up
    // as a larger count or a title that appears twice.
    const qsizetype terminalItems = fixture.menu->terminalMenu()->actions().size();
    const std::vector<QString> titles = fixture.barTitles();

    fixture.menu->loginCompleted(SessionStatus::empty);
    fixture.menu->loginCompleted(SessionStatus::ready);
    EXPECT_EQ(fixture.menu->terminalMenu()->actions().size(), terminalItems);
    EXPECT_EQ(fixture.barTitles(), titles);
    // Separators between the groups, as the panels are grouped.
    EXPECT_EQ(terminalItems, 15);
    // The Tools items live on across rebuilds.
    ASSERT_NE(fixture.menu->panelItem("RssTableViewController"), nullptr);
    EXPECT_EQ(fixture.menu->toolsMenu()->actions().size(), 5);
    // Nothing is checked after the trigger. The point is that the item is still a live object once
    // the Terminal menu has been rebuilt; a pointer left over from a deleted item would fail here.
    fixture.menu->panelItem("RssTableViewController")->trigger();
}

TEST(MainMenuManagerTest, WhileLoggedOutAccountWindowAndPreferencesAreHidden) {
    MenuFixture fixture;
    MainMenuManager& menu = *fixture.menu;
    // The titles are taken from the menus before anything is hidden, because barTitles leaves out
    // hidden menus and could not supply them afterwards.
    const QString account = menu.accountMenu()->title();
    const QString window = menu.windowMenu()->title();
    // Reads the bar anew at each call, so the same lambda serves before and after the logon. The
    // titles are held in a named vector because both iterators given to std::find must come from
    // one container.
    const auto shows = [&](const QString& title) {
        const std::vector<QString> titles = fixture.barTitles();
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    };

    menu.loginCompleted(SessionStatus::empty);
    menu.hideMenus({1, 2});
    EXPECT_FALSE(shows(account));
    EXPECT_FALSE(shows(window));
    ASSERT_NE(menu.preferencesItem(), nullptr);
    EXPECT_FALSE(menu.preferencesItem()->isVisible());

    // A logon in the ready state must undo hideMenus by itself; the test makes no separate call to
    // show the two menus or the preferences item again.
    menu.loginCompleted(SessionStatus::ready);
    EXPECT_TRUE(shows(account));
    EXPECT_TRUE(shows(window));
    EXPECT_TRUE(menu.preferencesItem()->isVisible());
    // Made once, first in the application menu.
    menu.setPreferencesItemHidden(false);
    const QList<QAction*> items = menu.applicationMenu()->actions();
    EXPECT_EQ(std::count(items.begin(), items.end(), menu.preferencesItem()), 1);
    EXPECT_EQ(items.front(), menu.preferencesItem());
    EXPECT_EQ(fixture.barTitles().front(), menu.applicationMenu()->title());
    EXPECT_EQ(fixture.barTitles().back(), menu.moreMenu()->title());
}

// Looks one level deep, at the items of the bar's own menus and not of submenus, and returns the
// first match even if that item is hidden. A bar entry without a menu contributes an empty list.
// Null therefore means that no item directly in these menus carries the key.
QAction* menuItemWithShortcut(const QMenuBar& bar, const QKeySequence& keys) {
    for (QAction* top : bar.actions()) {
        for (QAction* item : top->menu() ? top->menu()->actions() : QList<QAction*>()) {
            if (item->shortcut() == keys) {
                return item;
            }
        }
    }
    return nullptr;
}

// Finds the hot key by the title key of the menu item it belongs to and returns the manager's own
// object, not a copy. A test may change enabled or modifierFlags on it, and the menu sees the
// change when it next puts keys on its items. Null if no entry has that title key.
std::shared_ptr<HotKey> menuHotKey(HotKeyManager& keys, const std::string& titleKey) {
    for (const auto& group : keys.groups()) {
        for (const auto& [key, hotkey] : group->entries()) {
            if (hotkey->menuItemEquivalentLocalizedString == titleKey) {
                return hotkey;
            }
        }
    }
    return nullptr;
}

TEST(MainMenuManagerTest, HotKeysGoOnTheirItems) {
    MenuFixture fixture;
    fixture.account = std::make_shared<Account>();
    // A disabled hot key leaves its item without a key.
    std::shared_ptr<HotKey> chart = menuHotKey(*fixture.hotKeys, "panel.menu.Chart");
    ASSERT_NE(chart, nullptr);
    // Changed before the logon because loginCompleted is what puts the keys on the items.
    chart->enabled = false;
    fixture.menu->loginCompleted(SessionStatus::ready);

    struct Row {
        Qt::Key key;
        const char* className;
    };
    for (const Row& row :
         {Row{Qt::Key_F5, "PositionsTableViewController"},
          Row{Qt::Key_F6, "WorkingOrdersTableViewController"},
          Row{Qt::Key_F8, "MarketDepthTableViewController"}, Row{Qt::Key_F9, "OrderEntryViewController"}}) {
        EXPECT_EQ(fixture.menu->panelItem(row.className)->shortcut(), QKeySequence(row.key)) << row.className;
    }
    EXPECT_TRUE(fixture.menu->panelItem("ChartPanelViewController")->shortcut().isEmpty());
    EXPECT_EQ(menuItemWithShortcut(fixture.bar, QKeySequence(Qt::Key_F7)), nullptr);
    // Connections never takes Shift+C (a typed capital C would log out) nor
    // Ctrl+C (a copy would).
    EXPECT_EQ(menuItemWithShortcut(fixture.bar, QKeySequence(Qt::SHIFT | Qt::Key_C)), nullptr);
    EXPECT_EQ(menuItemWithShortcut(fixture.bar, QKeySequence(Qt::CTRL | Qt::Key_C)), nullptr);
    // On macOS Qt swaps the two names: Qt::CTRL is the Command key and Qt::META is the Control
    // key. There, the copy shortcut ruled out above is Command+C, and this item's key is
    // Control+C. The constants cannot be read as the labels on the keyboard.
    EXPECT_EQ(fixture.menu->connectionsItem()->shortcut(), QKeySequence(Qt::META | Qt::Key_C));
    EXPECT_EQ(fixture.menu->preferencesItem()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
}

// A confirmation box that records what it asked and answers as told.
class LogoutQuestionPresenter : public ConfirmationPresenter {
public:
    std::shared_ptr<Alert> showConfirmation(const std::string& titleKey, const std::string& messageKey,
                                            std::optional<std::string>, std::optional<std::string>,
                                            std::optional<std::string>, std::function<void()> onConfirm,
                                            std::function<void()> onCancel, bool, QWidget*) override {
        // The question is noted before it is answered, so it is counted whichever answer follows
        // and even when no callback was given. The answer comes before this method returns, so a
        // test can look at the outcome straight after the key press. Empty callbacks are skipped,
        // since calling an empty std::function throws.
        asked.push_back(titleKey + " / " + messageKey);
        if (confirm && onConfirm) {
            onConfirm();
        } else if (!confirm && onCancel) {
            onCancel();
        }
        return nullptr;
    }
    std::vector<std::string> asked;
    // Starts as a refusal, so a test has to opt in to the logout. It is read at each question and
    // can be switched between two key presses.
    bool confirm = false;
};

// The Connections item's key reaches the item as a shortcut event, the way
// the window system's key does: it asks first, and logs out only on yes. A
// click on the item logs out at once.
TEST(MainMenuManagerTest, TheConnectionsKeyAsksBeforeItLogsOut) {
    auto presenter = std::make_shared<LogoutQuestionPresenter>();
    MenuFixture fixture({}, presenter);
    fixture.account = std::make_shared<Account>();
    fixture.menu->loginCompleted(SessionStatus::ready);
    QAction& connections = *fixture.menu->connectionsItem();
    // The event is sent straight to the action, with no window or keyboard focus involved, and
    // sendEvent returns only after it has been handled. The counters can be checked on the next
    // line without waiting.
    const auto pressKey = [&connections] {
        QShortcutEvent key(connections.shortcut(), 0);
        QCoreApplication::sendEvent(&connections, &key);
    };

    pressKey();
    EXPECT_EQ(fixture.logouts, 0);
    ASSERT_EQ(presenter->asked.size(), 1u);
    EXPECT_EQ(presenter->asked.front(), "MainMenu.Item.Connections / mainMenu.logout.question");
    // Compares the text with its own key, so a question that would appear to the user as the bare
    // key fails the test.
    EXPECT_NE(localized("mainMenu.logout.question"), "mainMenu.logout.question");
    presenter->confirm = true;
    pressKey();
    EXPECT_EQ(fixture.logouts, 1);

    // The click raises logouts from 1 to 2 while the number of questions stays at 2, the two from
    // the key presses. This tells the road of the click from that of the key.
    connections.trigger();
    EXPECT_EQ(fixture.logouts, 2);
    EXPECT_EQ(presenter->asked.size(), 2u);

    // Without a box to ask in, the key logs out no one.
    MenuFixture unasked;
    unasked.account = std::make_shared<Account>();
    unasked.menu->loginCompleted(SessionStatus::ready);
    QShortcutEvent key(unasked.menu->connectionsItem()->shortcut(), 0);
    QCoreApplication::sendEvent(unasked.menu->connectionsItem(), &key);
    EXPECT_EQ(unasked.logouts, 0);
}

TEST(MainMenuManagerTest, ShiftAloneIsNoHotKeyForAnItem) {
    MenuFixture fixture;
    fixture.account = std::make_shared<Account>();
    std::shared_ptr<HotKey> orderEntry = menuHotKey(*fixture.hotKeys, "panel.newOrderEntry.headerPanel");
    ASSERT_NE(orderEntry, nullptr);
    // Shift without another modifier is refused when the keys are put on the items: the logon
    // marks the hot key with hasError and leaves the item's shortcut empty. Setting the flag alone
    // does neither, so it has to come before loginCompleted.
    orderEntry->modifierFlags = HotKey::shiftFlag;
    fixture.menu->loginCompleted(SessionStatus::ready);
    EXPECT_TRUE(orderEntry->hasError);
    EXPECT_TRUE(fixture.menu->panelItem("OrderEntryViewController")->shortcut().isEmpty());
}

TEST(MainMenuManagerTest, ItemsRunTheirActions) {
    MenuFixture fixture;
    fixture.account = std::make_shared<Account>();
    fixture.menu->loginCompleted(SessionStatus::ready);

    fixture.menu->panelItem("OrderEntryViewController")->trigger();
    // This item is hidden here, since a new Account has allowChangePassword off, yet trigger()
    // still runs its action. Visibility is no guard against a call from code.
    fixture.menu->panelItem("ChangePasswordViewController")->trigger();
    EXPECT_EQ(fixture.opened,
              (std::vector<std::string>{"OrderEntryViewController", "ChangePasswordViewController"}));
    fixture.menu->connectionsItem()->trigger();
    EXPECT_EQ(fixture.logouts, 1);
    fixture.menu->dataFolderItem()->trigger();
    ASSERT_EQ(fixture.urls.size(), 1u);
    // The folder path "/tmp/quantelo-data" arrives as a file address. The data folder is an
    // exception to the rule that menu items open web addresses, and it must not be sent through
    // openWebAddress, which refuses the file scheme.
    EXPECT_EQ(fixture.urls.front(), QStringLiteral("file:///tmp/quantelo-data"));

    // The home page shows only with an address, and opens it.
    EXPECT_FALSE(fixture.menu->homePageItem()->isVisible());
    fixture.companyUrl = "";
    fixture.menu->updateHomePageItem();
    EXPECT_FALSE(fixture.menu->homePageItem()->isVisible());
    fixture.companyUrl = "broker.example";
    fixture.menu->updateHomePageItem();
    EXPECT_TRUE(fixture.menu->homePageItem()->isVisible());
    fixture.menu->homePageItem()->trigger();
    EXPECT_EQ(fixture.urls.back(), QStringLiteral("http://broker.example"));
}

// Whether the window is the active one within a second.
bool becomesActive(QWidget* window) {
    QElapsedTimer clock;
    clock.start();
    // Activation is reported by the window system through events, so the loop has to process
    // events while it waits, in slices of up to 20 ms. It ends as soon as the window is active or
    // after about a second; the comparison after the loop decides which of the two it was.
    while (QApplication::activeWindow() != window && clock.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return QApplication::activeWindow() == window;
}

// Panel windows buried under other windows are found again from the Window
// menu: it lists them as it opens, and its item brings one to the front.
TEST(MainMenuManagerTest, TheWindowMenuListsThePanelWindowsAndBringsOneToTheFront) {
    MenuFixture fixture;
    fixture.account = std::make_shared<Account>();
    fixture.menu->loginCompleted(SessionStatus::ready);
    QMainWindow main;
    main.setGeometry(50, 50, 900, 600);
    main.show();
    std::vector<std::unique_ptr<QWidget>> windows;
    for (const char* title : {"Watchlist", "Market Depth", "Time & Sales"}) {
        // Each window has two owners, its parent and the unique_ptr. That works because the vector
        // is declared after main and is destroyed first, and a deleted child takes itself off its
        // parent's list, so main does not delete it a second time.
        windows.push_back(std::make_unique<QWidget>(&main, Qt::Window));
        windows.back()->setWindowTitle(QString::fromUtf8(title));
        windows.back()->setGeometry(200, 200, 300, 200);
        windows.back()->show();
        fixture.panelWindows.push_back(windows.back().get());
    }
    // The first window is minimised and the main window made active, so that choosing an item has
    // something to do: the first must be restored as well as raised.
    windows[0]->showMinimized();
    main.activateWindow();
    ASSERT_TRUE(becomesActive(&main));

    QMenu& menu = *fixture.menu->windowMenu();
    const auto openedTitles = [&] {
        // popup() shows the menu and returns at once, where exec() would block the test. Opening
        // the menu is what makes the manager read panelWindows again, so the items are collected
        // after it and not before.
        menu.popup(QPoint(60, 60));
        std::vector<QString> titles;
        for (QAction* item : fixture.menu->windowItems()) {
            EXPECT_TRUE(menu.actions().contains(item));
            titles.push_back(item->text());
        }
        menu.hide();
        return titles;
    };
    // The window is called "Time & Sales"; its item needs the doubled "&" so that the menu shows
    // the character. The titles come in the order of panelWindows, which is why the indices used
    // below match those of windows.
    EXPECT_EQ(openedTitles(), (std::vector<QString>{"Watchlist", "Market Depth", "Time && Sales"}));
    // The panel items stay in front of the list.
    EXPECT_LT(menu.actions().indexOf(fixture.menu->helpPageItem()),
              menu.actions().indexOf(fixture.menu->windowItems().front()));

    fixture.menu->windowItems()[0]->trigger();
    EXPECT_FALSE(windows[0]->isMinimized());
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_TRUE(becomesActive(windows[0].get()));
    fixture.menu->windowItems()[1]->trigger();
    EXPECT_TRUE(becomesActive(windows[1].get()));

    // A window closed since is gone from the list the next time; none, none.
    fixture.panelWindows.erase(fixture.panelWindows.begin() + 1);
    EXPECT_EQ(openedTitles(), (std::vector<QString>{"Watchlist", "Time && Sales"}));
    fixture.panelWindows.clear();
    EXPECT_TRUE(openedTitles().empty());
}

TEST(MainMenuManagerTest, OnlyWebAddressesOpen) {
    struct Row {
        const char* text;
        const char* opened; // nullptr: nothing opens
    };
    const std::vector<Row> rows = {
        {"broker.example/x", "http://broker.example/x"},
        {"https://broker.example/help", "https://broker.example/help"},
        {"HTTP://broker.example", "http://broker.example"},
        {"  https://broker.example  ", "https://broker.example"},
        // A user name and password in the address would log on elsewhere: left out.
        {"https://user:pw@broker.example/", "https://broker.example/"},
        {"user@broker.example/x", "http://broker.example/x"},
        {"javascript:alert(1)", nullptr},
        {"file:///etc/passwd", nullptr},
        {"ftp://broker.example/x", nullptr},
        {"", nullptr},
        {"https://", nullptr},
    };
    for (const Row& row : rows) {
        std::vector<QString> opened;
        // A static method that needs no manager or bar. Its result and the callback must agree:
        // true goes with exactly one address handed over, false with none, and both sides are
        // checked for each row.
        const bool done = MainMenuManager::openWebAddress(
            QString::fromUtf8(row.text), [&](const QUrl& url) { opened.push_back(url.toString()); });
        EXPECT_EQ(done, row.opened != nullptr) << row.text;
        if (row.opened != nullptr) {
            ASSERT_EQ(opened.size(), 1u) << row.text;
            EXPECT_EQ(opened.front(), QString::fromUtf8(row.opened)) << row.text;
        } else {
            EXPECT_TRUE(opened.empty()) << row.text;
        }
    }
}

// Every kind the application registers can be made by name: from its
// template in the resources or as a modal dialog. Without a template the
// menu's item would open nothing.
TEST(MainMenuManagerTest, AlertsTradingPasswordAndHelpPageFollowTheirConditions) {
    MenuFixture fixture;
    MainMenuManager& menu = *fixture.menu;
    fixture.account = std::make_shared<Account>();
    menu.loginCompleted(SessionStatus::ready);
    EXPECT_FALSE(menu.alortsItem()->isVisible());
    EXPECT_FALSE(menu.helpPageItem()->isVisible());

    // A rule changed during a session takes effect through updateItemsVisibility, with no new
    // logon.
    fixture.account->rules.allowAlorts = true;
    menu.updateItemsVisibility();
    ASSERT_TRUE(menu.alortsItem()->isVisible());
    menu.alortsItem()->trigger();
    // The toolbar's alerts button takes the same road.
    menu.showAlortsWindow();
    EXPECT_EQ(fixture.alortWindows, 2);

    // The trading password's item: for a one-time password only.
    EXPECT_FALSE(menu.changeTradingPasswordItem()->isVisible());
    fixture.oneTimePassword = true;
    menu.updateItemsVisibility();
    ASSERT_TRUE(menu.changeTradingPasswordItem()->isVisible());
    menu.changeTradingPasswordItem()->trigger();
    EXPECT_EQ(fixture.opened, std::vector<std::string>{"ChangeTradingPasswordViewController"});

    fixture.helpUrl = "help.example/start";
    menu.updateHomePageItem();
    ASSERT_TRUE(menu.helpPageItem()->isVisible());
    menu.helpPageItem()->trigger();
    // The new address is set without updateHomePageItem, so the item is still visible from before.
    // The click reads the address at that moment and refuses it, leaving the one earlier entry in
    // urls. Visibility and opening are thus checked separately.
    fixture.helpUrl = "file:///etc/passwd";
    menu.helpPageItem()->trigger();
    EXPECT_EQ(fixture.urls, std::vector<QString>{"http://help.example/start"});
}

// Builds a tool for the linkTools hook. The ids in one list should differ, since linkToolClicked
// picks a tool by its id. The tabName is needed for ClientTab::customTab, where it becomes the
// title of the menu.
std::shared_ptr<const LinkTool> linkTool(std::int64_t id, ClientTab tab, const char* name,
                                         const char* address, bool internal = false,
                                         const char* tabName = "") {
    auto tool = std::make_shared<LinkNoneTool>();
    tool->id = id;
    tool->clientTab = tab;
    tool->clientTabName = tabName;
    tool->name = name;
    tool->urlStr = address;
    tool->clientUseInternalBrowser = internal;
    return tool;
}

std::vector<QString> itemTitles(const QMenu& menu) {
    std::vector<QString> titles;
    for (QAction* item : menu.actions()) {
        if (!item->isSeparator() && item->isVisible()) {
            titles.push_back(item->text());
        }
    }
    return titles;
}

TEST(MainMenuManagerTest, LinkToolsGoToTheirTabsAndOpenOnlyWebAddresses) {
    // With the chart as the one filled slot, no Tools panel can show the Tools menu. If that menu
    // is visible later in this test, it is because of the link tool put into it.
    MenuFixture fixture({"ChartPanelViewController"});
    MainMenuManager& menu = *fixture.menu;
    fixture.account = std::make_shared<Account>();
    fixture.tools = {
        linkTool(1, ClientTab::account, "Client portal", "https://portal.example/sso"),
        linkTool(2, ClientTab::more, "Daily news", "https://news.example/daily"),
        linkTool(3, ClientTab::help, "Daily news", "https://news.example/other"),
        linkTool(4, ClientTab::customTab, "Research desk", "https://research.example/desk", true, "Research"),
        linkTool(5, ClientTab::tools, "Quick script", "javascript:alert(1)"),
        linkTool(6, ClientTab::more, "Local notes", "file:///etc/passwd"),
        linkTool(7, ClientTab::more, "Archive", "ftp://files.example/x"),
        linkTool(8, ClientTab::more, "Bare host", "broker.example/x"),
    };
    menu.loginCompleted(SessionStatus::ready);

    // The Account tab's tool is the toolbar's, not the menu bar's.
    const auto account = menu.accountTabTools();
    ASSERT_EQ(account.size(), 1u);
    EXPECT_EQ(account.front().first, 1);
    // Two of one title in one menu: one item; a tools-tab tool shows Tools.
    const std::vector<QString> more = itemTitles(*menu.moreMenu());
    // Tools 2 and 3 come from different tabs, more and help, but both belong in the More menu and
    // carry the same title, so they share one item.
    EXPECT_EQ(std::count(more.begin(), more.end(), QStringLiteral("Daily news")), 1);
    EXPECT_EQ(std::count(more.begin(), more.end(), QStringLiteral("Client portal")), 0);
    EXPECT_TRUE(menu.toolsMenu()->menuAction()->isVisible());
    // The broker's own tab: one menu, after More.
    ASSERT_EQ(menu.customTabMenus().size(), 1u);
    EXPECT_EQ(menu.customTabMenus().front()->title(), "Research");
    EXPECT_EQ(fixture.barTitles().back(), "Research");

    struct Click {
        std::int64_t id;
        bool opened;
    };
    for (const Click& click : {Click{4, true}, Click{5, false}, Click{6, false}, Click{7, false},
                               Click{8, true}, Click{2, true}, Click{99, false}}) {
        // The result says whether something was opened, be it in the browser or inside the
        // terminal. Refused schemes give false, and so does 99, an id that no tool has.
        EXPECT_EQ(menu.linkToolClicked(click.id), click.opened) << click.id;
    }
    ASSERT_EQ(fixture.internal.size(), 1u);
    EXPECT_EQ(fixture.internal.front().first, "Research desk");
    // The addresses stand in the order of the clicks, 8 before 2. Tool 4 is missing because it
    // asks for the internal browser and was recorded in internal instead.
    EXPECT_EQ(fixture.urls, (std::vector<QString>{"http://broker.example/x", "https://news.example/daily"}));

    // A removed tool leaves nothing behind, its tab menu included.
    fixture.tools.resize(3);
    menu.updateLinkTools();
    EXPECT_TRUE(menu.customTabMenus().empty());
    EXPECT_NE(fixture.barTitles().back(), "Research");
    // A second logon keeps one menu of the tab.
    fixture.tools.push_back(
        linkTool(4, ClientTab::customTab, "Research desk", "https://r.example", true, "Research"));
    menu.loginCompleted(SessionStatus::ready);
    menu.loginCompleted(SessionStatus::ready);
    EXPECT_EQ(menu.customTabMenus().size(), 1u);
}

TEST(MainMenuManagerTest, EveryRegisteredKindHasATemplateOrIsADialog) {
    test::shellApplication();
    PanelRegistry registry;
    registerPanelKinds(registry);
    int registered = 0;
    for (std::string_view name : PanelRegistry::panelNames()) {
        // A slot name that has no registered factory gives null and is passed over; the test is
        // about registered kinds, not about filling each slot.
        const PanelFactory* factory = registry.factory(name);
        if (factory == nullptr) {
            continue;
        }
        ++registered;
        // A std::function converts to true when it holds something, so a kind counts as a dialog
        // if it has makeModal. Any other kind needs a JSON template under its own name in the
        // resources.
        const bool dialog = static_cast<bool>(factory->makeModal);
        EXPECT_TRUE(dialog || !bundleResourcePath(name, "json").empty()) << name;
    }
    // Without this lower bound the loop would pass quietly if nothing were registered.
    EXPECT_GE(registered, 8);
}

} // namespace
} // namespace quantelo

namespace quantelo {
namespace {

// The bar and its Terminal menu open, with the shipped strings and palette.
TEST(MainMenuManagerTest, PicturesOfTheOpenMenuInBothThemes) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        const std::string name = theme == ColorTheme::dark ? "dark" : "light";
        SCOPED_TRACE(name);
        // The theme is set in three steps before any widget of this round exists: the palette is
        // applied, the reader is made to answer with the same theme, and then the change is
        // announced. The announcement comes last so that a listener asking the reader gets the new
        // theme.
        ColorManager::applyTheme(theme);
        installColorThemeReader([theme] { return theme; });
        announceColorThemeChange();
        std::vector<std::string> filled = menuTradingKinds;
        filled.push_back("TimeSalesTableViewController");
        filled.push_back("SuperDOMViewController");
        MenuFixture fixture(filled);
        fixture.account = std::make_shared<Account>();
        fixture.account->rules.allowChart = true;
        fixture.account->rules.allowWatchlist = true;
        fixture.account->rules.allowMarketDepth = true;
        fixture.account->rules.allowTimeSales = true;
        fixture.account->rules.allowSuperDOM = true;
        fixture.account->rules.allowPositions = true;
        fixture.account->rules.allowWorkingOrders = true;
        fixture.account->rules.allowEventLog = true;
        fixture.menu->loginCompleted(SessionStatus::ready);
        QMainWindow window;
        window.setMenuBar(new QMenuBar);
        // The manager fills a second bar here, one that belongs to the window, in addition to the
        // fixture's own. The window is declared after the fixture and is therefore destroyed
        // first, while the manager is still there.
        fixture.menu->fill(*window.menuBar());
        window.resize(640, 40);
        window.show();
        QMenu* terminal = fixture.menu->terminalMenu();
        terminal->popup(window.mapToGlobal(QPoint(0, window.menuBar()->height())));
        // popup() does not wait for the menu to be drawn, so pending events are handled before the
        // two pictures are taken.
        QCoreApplication::processEvents();
        const QImage bar = window.menuBar()->grab().toImage();
        const QImage open = terminal->grab().toImage();
        ASSERT_FALSE(open.isNull());
        const std::filesystem::path folder = test::artefactFolder("menu");
        bar.save(QString::fromStdString((folder / ("main-menu-bar-" + name + ".png")).string()));
        open.save(QString::fromStdString((folder / ("main-menu-terminal-" + name + ".png")).string()));
        for (QAction* item : terminal->actions()) {
            if (!item->isSeparator()) {
                // Title keys contain dots, as in "panel.menu.Chart", so a dot in a visible title
                // points to a key that was shown instead of its text. A shipped title with a full
                // stop or an ellipsis of three dots would fail here too.
                EXPECT_FALSE(item->text().contains(QLatin1Char('.'))) << item->text().toStdString();
            }
        }
        // Light text on a light menu, or dark on dark, would not read: the
        // menu's background follows the theme.
        const int lightness = open.pixelColor(open.width() / 2, open.height() - 3).lightness();
        EXPECT_EQ(lightness > 128, theme == ColorTheme::light) << lightness;
        terminal->close();
    }
    // Palette and reader are shared by the whole process, and the loop ends with the dark theme.
    // Light is put back, again with the announcement last, so that tests running after this one do
    // not inherit dark colours.
    ColorManager::applyTheme(ColorTheme::light);
    installColorThemeReader([] { return ColorTheme::light; });
    announceColorThemeChange();
}

} // namespace
} // namespace quantelo
