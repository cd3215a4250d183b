/*
 * Builds the main menus and keeps them in line with the login state, the main account's rules and
 * the broker's link tools. The constructor makes the fixed menus and items, fill() puts the shown
 * menus on a bar and remembers it, and loginCompleted() brings visibility, hot keys and link tools
 * up to date. The menus in all_ less those in hidden_ are what a bar shows, so a change to either
 * set needs refillBars() to reach the bars. Clicks leave through the hooks, which are tested
 * before use because each may be empty. Items belong to the manager, while the menus have no
 * parent and are deleted by its destructor.
 */
#include "shell/menu/MainMenuManager.h"

#include "accounts/Account.h"
#include "controls/buttons/ConfirmationPresenter.h"
#include "controls/web/HtmlLinkPolicy.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/QueueAffinity.h"
#include "platform/WindowPlacement.h"
#include "services/LinkTool.h"
#include "session/connection/SessionStatus.h"
#include "settings/HotKeyManager.h"
#include "settings/HotKeyValidator.h"
#include "workspace/panel/PanelRegistry.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <algorithm>
#include <array>

namespace quantelo {

namespace {

// A menu's or item's title: an "&" in the text ("Time & Sales") is shown as
// written, not taken for a mnemonic mark.
QString text(const char* key) {
    return QString::fromStdString(localized(key)).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Account and window rows are put into their menus in the constructor, terminal rows at the first
// login that has a session, and tools rows again at each loginCompleted().
enum class MenuOf { terminal, tools, account, window };

// A panel item: the registry's class name, its title key, the menu it sits in
// (a null key in the table is a separator) and the main account's rule that
// shows it (none: always shown).
struct PanelItemRow {
    const char* className;
    const char* titleKey;
    MenuOf menu;
    // A pointer to a member, read as account->rules.*rule, so one loop can test a different flag
    // for each row.
    bool AccountRules::*rule;
};

// Within one menu the items stand in the order of these rows. Null rows become separators only in
// the terminal menu; the other loops skip them. The size must match the rows: a larger one would
// add value-initialised rows, which read as further terminal separators, and a smaller one does
// not compile.
constexpr std::array<PanelItemRow, 25> panelRows{{
    {"ChartPanelViewController", "panel.menu.Chart", MenuOf::terminal, &AccountRules::allowChart},
    {"WatchListTableViewController", "panel.watchlist", MenuOf::terminal, &AccountRules::allowWatchlist},
    {"MarketDepthTableViewController", "panel.level2", MenuOf::terminal, &AccountRules::allowMarketDepth},
    {"TimeSalesTableViewController", "panel.timesales", MenuOf::terminal, &AccountRules::allowTimeSales},
    {nullptr, nullptr, MenuOf::terminal, nullptr},
    {"OrderEntryViewController", "panel.newOrderEntry.headerPanel", MenuOf::terminal, nullptr},
    {"SuperDOMViewController", "panel.superDOM", MenuOf::terminal, &AccountRules::allowSuperDOM},
    {nullptr, nullptr, MenuOf::terminal, nullptr},
    {"PositionsTableViewController", "panel.positions", MenuOf::terminal, &AccountRules::allowPositions},
    {"WorkingOrdersTableViewController", "panel.orders", MenuOf::terminal, &AccountRules::allowWorkingOrders},
    {"FilledOrdersTableViewController", "panel.trades", MenuOf::terminal, &AccountRules::allowFilledOrders},
    {"OrdersHistoryTableViewController", "panel.orderHistory", MenuOf::terminal,
     &AccountRules::allowOrdersHistory},
    {nullptr, nullptr, MenuOf::terminal, nullptr},
    {"EventLogTableViewController", "panel.EventLog.NamePanel", MenuOf::terminal,
     &AccountRules::allowEventLog},
    {"AssetsPanelViewController", "panel.assets", MenuOf::terminal, &AccountRules::allowAssets},
    {"AggressorBalanceViewController", "panel.aggressorBalance.name", MenuOf::tools,
     &AccountRules::allowAggressorBalance},
    {"MarketConsensusViewController", "panel.marketConsensus.name", MenuOf::tools,
     &AccountRules::allowMarketConsensus},
    {"HighLowListViewController", "panel.highLowList.name", MenuOf::tools, &AccountRules::allowHighLowList},
    {"GainersLosersListViewController", "panel.gainersLosers.name", MenuOf::tools,
     &AccountRules::allowGainersLosersList},
    {"RssTableViewController", "panel.rss", MenuOf::tools, &AccountRules::allowRSS},
    {"AccountDetailsTableViewController", "panel.accountDetails", MenuOf::account, nullptr},
    {"ReportViewController", "panel.reports", MenuOf::account, &AccountRules::allowReports},
    {"ChangePasswordViewController", "panel.changePassword", MenuOf::account,
     &AccountRules::allowChangePassword},
    {"SymbolInfoViewController", "panel.symbolInfo", MenuOf::window, &AccountRules::allowSymbolInfo},
    {"NotificationsViewController", "panel.notifications", MenuOf::window, &AccountRules::allowNotifications},
}};

// Without a registry no slot counts as filled, which hides the panel items.
bool slotFilled(const PanelRegistry* registry, std::string_view className) {
    return registry != nullptr && registry->factory(className) != nullptr;
}

} // namespace

MainMenuManager::MainMenuManager(const PanelRegistry* registry, Hooks hooks, QObject* parent)
    : QObject(parent), registry_(registry), hooks_(std::move(hooks)) {
    assertOnMainThread();
    applicationMenu_ = new QMenu(QStringLiteral("Quantelo"));
    accountMenu_ = new QMenu(text("MainMenu.Item.Account"));
    windowMenu_ = new QMenu(text("MainMenu.Item.Window"));
    terminalMenu_ = new QMenu(text("MainMenu.Item.Terminal"));
    toolsMenu_ = new QMenu(text("MainMenu.Item.Tools"));
    moreMenu_ = new QMenu(text("MainMenu.Item.More"));
    // These tags are what hideMenus() matches. Terminal, Tools, More and the custom tabs carry
    // none, so it cannot hide them.
    applicationMenu_->menuAction()->setData(0);
    accountMenu_->menuAction()->setData(1);
    windowMenu_->menuAction()->setData(2);
    // This is the order of the menus on a bar. The destructor deletes through this list, so a menu
    // left out of it would leak.
    all_ = {applicationMenu_, accountMenu_, windowMenu_, terminalMenu_, toolsMenu_, moreMenu_};
    // Stays disabled until updateItemsVisibility() finds a main account.
    terminalMenu_->menuAction()->setEnabled(false);

    // The connections item takes its key from the hot keys once they are
    // applied; until then it has no key of its own (Shift+C would take a
    // typed capital C). A click logs out at once; the key asks first.
    connectionsItem_ = makeItem("MainMenu.Item.Connections", [this] {
        if (hooks_.logoutByUser) {
            hooks_.logoutByUser();
        }
    });
    // A shortcut reaches the action as an event, which eventFilter() takes before it can trigger;
    // a click triggers the action directly and does not pass there.
    connectionsItem_->installEventFilter(this);
    applicationMenu_->addAction(connectionsItem_);
    connectionsItem_->setVisible(false);
    // The updater's item carries the English title the update framework
    // knows it by; only a broker that updates the terminal itself keeps it.
    if (hooks_.customUpdate && hooks_.customUpdate()) {
        checkForUpdatesItem_ = new QAction(QStringLiteral("Check for updates"), this);
        checkForUpdatesItem_->setMenuRole(QAction::ApplicationSpecificRole);
        connect(checkForUpdatesItem_, &QAction::triggered, this, [this] {
            if (hooks_.checkForUpdates) {
                hooks_.checkForUpdates();
            }
        });
        applicationMenu_->addAction(checkForUpdatesItem_);
    }
    applicationMenu_->addSeparator();
    QAction* quit = makeItem("MainMenu.Item.QuanteloQuit.Quantelo", [this] {
        if (hooks_.quit) {
            hooks_.quit();
        }
    });
    quit->setMenuRole(QAction::QuitRole);
    // The platform's quit key (Ctrl+Q where it names none), from any of the
    // terminal's windows, the panels' own included.
    QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    if (quitKeys.isEmpty()) {
        quitKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Q));
    }
    quit->setShortcuts(quitKeys);
    quit->setShortcutContext(Qt::ApplicationShortcut);
    applicationMenu_->addAction(quit);

    // Each named row gets an item, even when the registry has no factory for it; such an item is
    // merely hidden. panelItem() therefore finds an item for each name in the table, and the loops
    // that use it need no null check.
    for (const PanelItemRow& row : panelRows) {
        if (row.className == nullptr) {
            continue;
        }
        const std::string className = row.className;
        QAction* item = makeItem(row.titleKey, [this, className] {
            if (hooks_.openPanel) {
                hooks_.openPanel(className);
            }
        });
        // No account is known yet, so only the registry decides; the account's rules are added in
        // updateItemsVisibility().
        item->setVisible(slotFilled(registry_, className));
        panelItems_.emplace_back(className, item);
    }

    homePageItem_ = makeItem("MainMenu.Item.More.HomePage", [this] {
        // The address is read at the click, not when the item is made, so the click follows the
        // address of that moment.
        const std::optional<std::string> address = hooks_.companyUrl ? hooks_.companyUrl() : std::nullopt;
        if (address) {
            openWebAddress(QString::fromStdString(*address), hooks_.openUrl);
        }
    });
    dataFolderItem_ = makeItem("MainMenu.Item.More.OpenDataFolder", [this] {
        if (hooks_.dataFolder && hooks_.openUrl) {
            hooks_.openUrl(QUrl::fromLocalFile(hooks_.dataFolder()));
        }
    });
    aboutItem_ = makeItem("MainMenu.Item.Quantelo.About", [this] {
        if (hooks_.showAbout) {
            hooks_.showAbout();
        }
    });
    moreMenu_->addAction(homePageItem_);
    moreMenu_->addAction(dataFolderItem_);
    moreMenu_->addAction(aboutItem_);
    aboutItem_->setMenuRole(QAction::NoRole);
    updateHomePageItem();

    // Account and Window hold panel items, Window the alerts and the help
    // page after them: built once.
    for (std::size_t n = 0; n < panelRows.size(); ++n) {
        const PanelItemRow& row = panelRows[n];
        if (row.className != nullptr && (row.menu == MenuOf::account || row.menu == MenuOf::window)) {
            (row.menu == MenuOf::account ? accountMenu_ : windowMenu_)->addAction(panelItem(row.className));
        }
    }
    // The trading password's dialog is the password dialog's kind.
    changeTradingPasswordItem_ = makeItem("MainMenu.Item.Account.ChangeTradingPassword", [this] {
        if (hooks_.openPanel) {
            hooks_.openPanel("ChangeTradingPasswordViewController");
        }
    });
    // Shown by updateItemsVisibility() when the hook asks for a one-time trading password.
    changeTradingPasswordItem_->setVisible(false);
    accountMenu_->addAction(changeTradingPasswordItem_);
    alortsItem_ = makeItem("MainMenu.Item.Window.Alerts", [this] { showAlortsWindow(); });
    alortsItem_->setVisible(false);
    helpPageItem_ = makeItem("MainMenu.Item.Window.HelpPage", [this] { openHelpPage(); });
    windowMenu_->addAction(alortsItem_);
    windowMenu_->addAction(helpPageItem_);
    windowItemsSeparator_ = windowMenu_->addSeparator();
    windowItemsSeparator_->setVisible(false);
    // The list of windows is made anew each time the menu opens, so nothing has to follow windows
    // that open, close or change their title in between.
    connect(windowMenu_, &QMenu::aboutToShow, this, [this] { updateWindowItems(); });
    updateHomePageItem();
    if (hooks_.notifications) {
        for (const char* name :
             {"NOTIFICATION_BRANDING_RECEIVED", "EXTERNAL_LINK_UPDATE", "EXTERNAL_LINK_REMOVE"}) {
            // The handles are kept because the callbacks use this manager; the destructor drops
            // them first. updateLinkTools() asserts the main thread, so these notifications must
            // arrive there.
            observers_.push_back(
                observe(hooks_.notifications, name, [this](const Notification&) { updateLinkTools(); }));
        }
    }
}

void MainMenuManager::showAlortsWindow() {
    if (hooks_.showAlorts) {
        hooks_.showAlorts();
    }
}

void MainMenuManager::showSnapshotWindow(const SnapshotQuote& quote, QWidget* over) {
    if (hooks_.showSnapshot) {
        hooks_.showSnapshot(quote, over);
    }
}

void MainMenuManager::openHelpPage() {
    const std::optional<std::string> address = hooks_.helpUrl ? hooks_.helpUrl() : std::nullopt;
    if (address) {
        openWebAddress(QString::fromStdString(*address), hooks_.openUrl);
    }
}

void MainMenuManager::updateWindowItems() {
    for (QAction* item : windowItems_) {
        // Taken out of the menu at once, because deleteLater() acts only when control is back in
        // the event loop; until then the old entry would stand beside the new ones in the menu now
        // opening.
        windowMenu_->removeAction(item);
        item->deleteLater();
    }
    windowItems_.clear();
    const std::vector<QWidget*> windows =
        hooks_.panelWindows ? hooks_.panelWindows() : std::vector<QWidget*>{};
    for (QWidget* window : windows) {
        if (window == nullptr) {
            continue;
        }
        QString title = window->windowTitle();
        // Doubled as in text(), so that an "&" in a window title shows as written.
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* item = new QAction(title, this);
        item->setMenuRole(QAction::NoRole);
        // The window may be destroyed between the opening of the menu and the click; the QPointer
        // is null then and the click does nothing.
        connect(item, &QAction::triggered, this, [held = QPointer<QWidget>(window)] {
            if (held) {
                bringToFront(*held);
            }
        });
        windowMenu_->addAction(item);
        windowItems_.push_back(item);
    }
    windowItemsSeparator_->setVisible(!windowItems_.empty());
}

void MainMenuManager::bringToFront(QWidget& window) { WindowPlacement::bringToFront(window); }

MainMenuManager::~MainMenuManager() {
    // The observers go first, so that no notification runs updateLinkTools() on menus already
    // deleted. all_ also holds the hidden menus and the custom tabs, so the loop frees each menu
    // once. The items follow as children of this object.
    observers_.clear();
    for (QMenu* menu : all_) {
        delete menu;
    }
}

bool MainMenuManager::eventFilter(QObject* watched, QEvent* event) {
    // Everything but the connections item's own key press takes the normal way.
    if (watched != connectionsItem_ || event->type() != QEvent::Shortcut) {
        return QObject::eventFilter(watched, event);
    }
    // A key pressed by mistake logs out no one: the key only asks.
    // Logged out already, the question has nothing to ask.
    if (hooks_.logoutApplies && !hooks_.logoutApplies()) {
        return true;
    }
    // The confirmed action holds its own copy of the hook and not this manager, so an answer that
    // comes late does not depend on it.
    if (hooks_.confirmations && hooks_.logoutByUser) {
        // Over the window the key was pressed in.
        hooks_.confirmations->showConfirmation(
            "MainMenu.Item.Connections", "mainMenu.logout.question", std::nullopt, "toolbar.logout",
            "login.cancel", [logout = hooks_.logoutByUser] { logout(); }, {}, true,
            QApplication::activeWindow());
    }
    // The key is consumed even when no question could be shown; passed on, it would trigger the
    // action, which logs out without asking.
    return true;
}

// The manager owns its items: a menu that is emptied deletes only its own.
QAction* MainMenuManager::makeItem(const char* key, std::function<void()> action) {
    auto* item = new QAction(text(key), this);
    // By default Qt on macOS may move an item into the application menu because of its text.
    // NoRole keeps it where it was added; the few items that should move get their role from the
    // caller.
    item->setMenuRole(QAction::NoRole);
    connect(item, &QAction::triggered, this, [action = std::move(action)] { action(); });
    return item;
}

// Keeps the order of all_, so a menu that was hidden comes back at its old place.
std::vector<QMenu*> MainMenuManager::menus() const {
    std::vector<QMenu*> shown;
    for (QMenu* menu : all_) {
        if (std::find(hidden_.begin(), hidden_.end(), menu) == hidden_.end()) {
            shown.push_back(menu);
        }
    }
    return shown;
}

// A bar may be passed more than once: it is remembered one time, and bars destroyed meanwhile are
// dropped. The bar is filled before the hot keys get it, and the bar of the latest call is the one
// they work on.
void MainMenuManager::fill(QMenuBar& bar) {
    bars_.erase(
        std::remove_if(bars_.begin(), bars_.end(), [](const QPointer<QMenuBar>& held) { return !held; }),
        bars_.end());
    if (std::find(bars_.begin(), bars_.end(), &bar) == bars_.end()) {
        bars_.emplace_back(&bar);
    }
    refillBars();
    if (HotKeyManager* keys = hooks_.hotKeys ? hooks_.hotKeys() : nullptr) {
        keys->setMainMenu(&bar);
    }
}

void MainMenuManager::refillBars() {
    for (const QPointer<QMenuBar>& bar : bars_) {
        if (!bar) {
            continue;
        }
        // Clearing a bar takes the menus off without deleting them, as addMenu(QMenu*) does not
        // make the bar their owner. That also lets several bars show the same menus.
        bar->clear();
        for (QMenu* menu : menus()) {
            bar->addMenu(menu);
        }
    }
}

QAction* MainMenuManager::panelItem(std::string_view className) const {
    for (const auto& [name, item] : panelItems_) {
        if (name == className) {
            return item;
        }
    }
    // Null for a name outside the panel table, so a caller with any other name must test the
    // result.
    return nullptr;
}

// The order of the steps matters. setupTerminalMenu() sets the visibility of the panel items,
// which setupToolsMenu() then counts to decide whether Tools shows. setupToolsMenu() also empties
// that menu, link tools included, so updateLinkTools() has to come last to put them back.
void MainMenuManager::loginCompleted(SessionStatus status) {
    assertOnMainThread();
    if (status != SessionStatus::empty) {
        showHiddenMenus();
    } else {
        // Tags 1 and 2 are the Account and Window menus.
        hideMenus({1, 2});
    }
    setPreferencesItemHidden(status == SessionStatus::empty);
    if (status != SessionStatus::empty) {
        setupTerminalMenu();
    }
    setupToolsMenu();
    updateLinkTools();
}

void MainMenuManager::setupTerminalMenu() {
    // The items go in once. The first call then validates the hot keys, while later ones only
    // apply the current account's rules to them; without an account both get null rules.
    if (!terminalBuilt_) {
        terminalBuilt_ = true;
        for (const PanelItemRow& row : panelRows) {
            if (row.menu != MenuOf::terminal) {
                continue;
            }
            if (row.className == nullptr) {
                terminalMenu_->addSeparator();
            } else {
                terminalMenu_->addAction(panelItem(row.className));
            }
        }
        putHotKeys();
    } else if (HotKeyManager* keys = hooks_.hotKeys ? hooks_.hotKeys() : nullptr) {
        const std::shared_ptr<const Account> account = hooks_.mainAccount ? hooks_.mainAccount() : nullptr;
        keys->applyAccountRules(account ? &account->rules : nullptr);
    }
    updateItemsVisibility();
}

void MainMenuManager::putHotKeys() {
    HotKeyManager* keys = hooks_.hotKeys ? hooks_.hotKeys() : nullptr;
    if (keys == nullptr) {
        return;
    }
    // fill() hands over its bar only if a hot key manager existed by then. One that came later
    // gets the bar remembered last, unless that bar is already destroyed.
    if (keys->mainMenu() == nullptr && !bars_.empty() && bars_.back()) {
        keys->setMainMenu(bars_.back().data());
    }
    const std::shared_ptr<const Account> account = hooks_.mainAccount ? hooks_.mainAccount() : nullptr;
    HotKeyValidator(*keys).validateAll(account ? &account->rules : nullptr);
}

void MainMenuManager::updateItemsVisibility() {
    const std::shared_ptr<const Account> account = hooks_.mainAccount ? hooks_.mainAccount() : nullptr;
    // Without a main account everything stays as it was, including what the last account's rules
    // showed or hid.
    if (!account) {
        return;
    }
    connectionsItem_->setVisible(true);
    terminalMenu_->menuAction()->setEnabled(true);
    for (const PanelItemRow& row : panelRows) {
        if (row.className == nullptr) {
            continue;
        }
        // A row without a rule, such as OrderEntryViewController, is allowed for every account.
        // Its item still needs a filled slot, or a click would ask for a panel the registry has no
        // factory for.
        const bool allowed = row.rule == nullptr || account->rules.*row.rule;
        panelItem(row.className)->setVisible(allowed && slotFilled(registry_, row.className));
    }
    // Both are needed: the account's permission and a hook that can show the window.
    alortsItem_->setVisible(account->rules.allowAlorts && hooks_.showAlorts != nullptr);
    changeTradingPasswordItem_->setVisible(hooks_.oneTimeTradingPassword && hooks_.oneTimeTradingPassword() &&
                                           slotFilled(registry_, "ChangePasswordViewController"));
}

void MainMenuManager::setupToolsMenu() {
    // actions() returns a copy of the list, so removing while looping is sound. The items belong
    // to the manager and live on to be added again below, in table order and ahead of any link
    // tools.
    for (QAction* item : toolsMenu_->actions()) {
        toolsMenu_->removeAction(item);
    }
    bool anyShown = false;
    for (const PanelItemRow& row : panelRows) {
        if (row.menu == MenuOf::tools && row.className != nullptr) {
            QAction* item = panelItem(row.className);
            toolsMenu_->addAction(item);
            anyShown = anyShown || item->isVisible();
        }
    }
    // A Tools menu without a visible panel item is hidden whole; updateLinkTools() shows it again
    // if a link tool lands in it.
    toolsMenu_->menuAction()->setVisible(anyShown);
}

void MainMenuManager::updateHomePageItem() {
    const std::optional<std::string> address = hooks_.companyUrl ? hooks_.companyUrl() : std::nullopt;
    homePageItem_->setVisible(address && !address->empty());
    // The constructor calls this once before the help item is made and again after it, hence the
    // test.
    if (helpPageItem_ != nullptr) {
        const std::optional<std::string> help = hooks_.helpUrl ? hooks_.helpUrl() : std::nullopt;
        helpPageItem_->setVisible(help && !help->empty());
    }
}

void MainMenuManager::setPreferencesItemHidden(bool hidden) {
    // Made at the first call and put ahead of the items already there. value(0) gives null for an
    // empty menu, and insertAction() then appends.
    if (preferencesItem_ == nullptr) {
        preferencesItem_ = makeItem("MainMenu.Item.Preferences", [this] {
            if (hooks_.openPreferences) {
                hooks_.openPreferences();
            }
        });
        preferencesItem_->setMenuRole(QAction::PreferencesRole);
        const QList<QAction*> items = applicationMenu_->actions();
        applicationMenu_->insertAction(items.value(0), preferencesItem_);
    }
    preferencesItem_->setVisible(!hidden);
}

void MainMenuManager::hideMenus(const std::vector<int>& tags) {
    bool changed = false;
    for (QMenu* menu : all_) {
        const QVariant tag = menu->menuAction()->data();
        // An untagged menu's data converts to 0, the application menu's tag. Without the isValid()
        // test, hiding tag 0 would take Terminal, Tools, More and the custom tabs along.
        if (!tag.isValid() || std::find(tags.begin(), tags.end(), tag.toInt()) == tags.end()) {
            continue;
        }
        // A menu already hidden is not listed twice, and the bars are refilled only when the set
        // has grown.
        if (std::find(hidden_.begin(), hidden_.end(), menu) == hidden_.end()) {
            hidden_.push_back(menu);
            changed = true;
        }
    }
    if (changed) {
        refillBars();
    }
}

void MainMenuManager::showHiddenMenus() {
    if (hidden_.empty()) {
        return;
    }
    hidden_.clear();
    refillBars();
}

// Turns a text from the broker into a web address or nothing. Blanks around it are dropped, a
// missing scheme becomes http, and only http and https with a host go on to
// HtmlLinkPolicy::outsideAddress(), whose result is the answer.
std::optional<QUrl> MainMenuManager::webAddress(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    // Strict mode reports a malformed text as invalid, where the tolerant default would try to
    // repair it.
    QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
        // A text without a scheme is taken as a host and path.
        if (trimmed.contains(QStringLiteral("://")) ||
            trimmed.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive)) {
            return std::nullopt;
        }
        url = QUrl(QStringLiteral("http://") + trimmed, QUrl::StrictMode);
    }
    const QString scheme = url.scheme().toLower();
    // Tested after both ways in, so a text that came with its own scheme meets the same rule as
    // one completed above: "ftp" or "file" ends here, as does "http:" without a host.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        return std::nullopt;
    }
    return HtmlLinkPolicy::outsideAddress(url);
}

// The result tells whether `open` was called: false for a text webAddress() refuses or for an
// empty function.
bool MainMenuManager::openWebAddress(const QString& text, const std::function<void(const QUrl&)>& open) {
    const std::optional<QUrl> url = webAddress(text);
    if (!url || !open) {
        return false;
    }
    open(*url);
    return true;
}

void MainMenuManager::updateLinkTools() {
    assertOnMainThread();
    for (QAction* item : linkToolItems_) {
        // Deleting an action also takes it out of the menu that shows it, so no removal is needed
        // here.
        delete item;
    }
    linkToolItems_.clear();
    // The old tabs leave all_ now, so that the new ones can be appended without mixing, but are
    // deleted further down. They carry no tag and so are not in hidden_, which needs no clean-up.
    const std::vector<QMenu*> oldTabs = customTabMenus_;
    customTabMenus_.clear();
    all_.erase(std::remove_if(all_.begin(), all_.end(),
                              [&oldTabs](QMenu* menu) {
                                  return std::find(oldTabs.begin(), oldTabs.end(), menu) != oldTabs.end();
                              }),
               all_.end());
    const std::vector<std::shared_ptr<const LinkTool>> tools =
        hooks_.linkTools ? hooks_.linkTools() : std::vector<std::shared_ptr<const LinkTool>>();
    const AppLocale language = hooks_.linkContext ? hooks_.linkContext().language : AppLocale::English;
    // A title already in the menu wins: of two tools with the same title in one menu the first
    // stays, and a tool named like a panel item there is left out, even when that item is hidden.
    const auto titled = [](const QMenu& menu, const QString& title) {
        for (QAction* item : menu.actions()) {
            if (!item->isSeparator() && item->text() == title) {
                return true;
            }
        }
        return false;
    };
    bool toolsShown = false;
    for (const std::shared_ptr<const LinkTool>& tool : tools) {
        // Tools of the account tab get no menu item; accountTabTools() lists them instead.
        if (!tool || tool->clientTab == ClientTab::account) {
            continue;
        }
        QMenu* menu = nullptr;
        if (tool->clientTab == ClientTab::more || tool->clientTab == ClientTab::help) {
            menu = moreMenu_;
        } else if (tool->clientTab == ClientTab::tools) {
            menu = toolsMenu_;
        } else {
            // Any other tab gets a menu of its own, found by its localized name: two tools whose
            // tab name is "News" share one menu, made for the first of them.
            const QString tabTitle = QString::fromStdString(tool->localizedTabName(language));
            for (QMenu* tab : customTabMenus_) {
                if (tab->title() == tabTitle) {
                    menu = tab;
                }
            }
            if (menu == nullptr) {
                menu = new QMenu(tabTitle);
                customTabMenus_.push_back(menu);
                // Appended, so custom tabs stand after More on the bar, and the destructor finds
                // them.
                all_.push_back(menu);
            }
        }
        const QString title = QString::fromStdString(tool->localizedName(language));
        if (titled(*menu, title)) {
            continue;
        }
        // The click keeps the id and not the tool, so linkToolClicked() looks it up among the
        // tools of that moment; one removed since then opens nothing.
        const std::int64_t id = tool->id;
        auto* item = new QAction(title, this);
        item->setMenuRole(QAction::NoRole);
        item->setData(QVariant::fromValue<qlonglong>(id));
        connect(item, &QAction::triggered, this, [this, id] { linkToolClicked(id); });
        menu->addAction(item);
        linkToolItems_.push_back(item);
        toolsShown = toolsShown || menu == toolsMenu_;
    }
    for (QMenu* menu : oldTabs) {
        delete menu;
    }
    // Undoes the hiding by setupToolsMenu() when the menu holds link tools but no visible panel
    // item.
    if (toolsShown) {
        toolsMenu_->menuAction()->setVisible(true);
    }
    // Needed even when no item changed place, because the custom tabs are new menu objects on each
    // call and the bars must take them up.
    refillBars();
}

// The pairs hold the tool's id and its title in the current language, in the order of the hook's
// list; the id is what linkToolClicked() takes.
std::vector<std::pair<std::int64_t, QString>> MainMenuManager::accountTabTools() const {
    std::vector<std::pair<std::int64_t, QString>> out;
    if (!hooks_.linkTools) {
        return out;
    }
    const AppLocale language = hooks_.linkContext ? hooks_.linkContext().language : AppLocale::English;
    for (const std::shared_ptr<const LinkTool>& tool : hooks_.linkTools()) {
        if (tool && tool->clientTab == ClientTab::account) {
            out.emplace_back(tool->id, QString::fromStdString(tool->localizedName(language)));
        }
    }
    return out;
}

// The first tool with the id decides. The result is true once an address was handed to a hook, and
// false for an unknown id, an address webAddress() refuses or a missing opener.
bool MainMenuManager::linkToolClicked(std::int64_t toolID) {
    if (!hooks_.linkTools) {
        return false;
    }
    for (const std::shared_ptr<const LinkTool>& tool : hooks_.linkTools()) {
        if (!tool || tool->id != toolID) {
            continue;
        }
        // Asked for at the click, so the address is built from the context of that moment.
        const LinkContext context = hooks_.linkContext ? hooks_.linkContext() : LinkContext();
        // An address the tool cannot build (a host without a scheme) is
        // taken as the broker wrote it, under the web-address rule.
        const std::string address = tool->currentURL(context).value_or(tool->urlStr);
        const std::optional<QUrl> url = webAddress(QString::fromStdString(address));
        if (!url) {
            return false;
        }
        // A tool meant for the internal browser falls through to openUrl when no such hook is set.
        if (tool->clientUseInternalBrowser && hooks_.openInternalTool) {
            hooks_.openInternalTool(tool->localizedName(context.language), *url);
            return true;
        }
        if (!hooks_.openUrl) {
            return false;
        }
        hooks_.openUrl(*url);
        return true;
    }
    return false;
}

} // namespace quantelo
