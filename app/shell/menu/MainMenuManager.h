#pragma once

// The terminal's menu bar: the application menu (Preferences, Connections,
// Quit), Account, Window, Terminal with the panels, Tools with the analytic
// panels, and More (home page, data folder, About). Its items follow the main
// account's rules and the filled panel slots, carry the user's hot keys and
// run the actions the shell hands in. One per run; each main window's menu bar
// is filled from its menus. Main thread.

#include "platform/NotificationCenter.h"
#include "services/LinkTool.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace quantelo {

class Account;
class ConfirmationPresenter;
class HotKeyManager;
class PanelRegistry;
struct SnapshotQuote;
enum class SessionStatus : std::int8_t;

class MainMenuManager : public QObject {
    Q_OBJECT
public:
    // What the items do; an empty hook leaves its item doing nothing.
    struct Hooks {
        // A new panel of the class name in the main window.
        std::function<void(const std::string& className)> openPanel;
        std::function<void()> openPreferences;
        std::function<void()> showAbout;
        // Whether the broker updates the terminal itself (the branding's
        // custom update): only then the application menu offers the check.
        std::function<bool()> customUpdate;
        // Asks the updater for a new version.
        std::function<void()> checkForUpdates;
        // Logs the user out and brings back the login.
        std::function<void()> logoutByUser;
        // Whether a logout applies now (a session to end, no login window
        // up); unset: always.
        std::function<bool()> logoutApplies;
        // Asks before the Connections item's key logs out (a click on the
        // item logs out at once); none: the key does nothing.
        std::shared_ptr<ConfirmationPresenter> confirmations;
        std::function<void()> quit;
        // Opens an address with the system (browser, file browser).
        std::function<void(const QUrl& url)> openUrl;
        // The application's data folder.
        std::function<QString()> dataFolder;
        // The broker's home-page address; none or empty hides its item.
        std::function<std::optional<std::string>()> companyUrl;
        // The broker's help address; none or empty hides its item.
        std::function<std::optional<std::string>()> helpUrl;
        // A new alerts panel over the main window; unset hides its item.
        std::function<void()> showAlorts;
        // The market snapshot window over the main window, showing the
        // quote; unset: nothing is shown.
        // The snapshot window over the window of `over` (none: the main window).
        std::function<void(const SnapshotQuote& quote, QWidget* over)> showSnapshot;
        // The main account; none before a logon.
        std::function<std::shared_ptr<const Account>()> mainAccount;
        // Whether the user unlocks trading with a one-time password: the
        // trading password's item shows only then.
        std::function<bool()> oneTimeTradingPassword;
        // The run's hot keys; none leaves the items without key equivalents.
        std::function<HotKeyManager*()> hotKeys;
        // The broker's link tools: those with token and language, then the
        // plain ones, each list by id. Unset: no tool items.
        std::function<std::vector<std::shared_ptr<const LinkTool>>()> linkTools;
        // What a tool's address is built with now.
        std::function<LinkContext()> linkContext;
        // A tool that asks for the terminal's own browser: its panel, titled.
        std::function<void(const std::string& title, const QUrl& url)> openInternalTool;
        // The panel windows open now, in the order they opened; the Window
        // menu lists them. Unset: it lists none.
        std::function<std::vector<QWidget*>()> panelWindows;
        // Where the branding and link-tool notices come; none: the tool items
        // are built only when asked.
        std::shared_ptr<NotificationCenter> notifications;
    };

    // Panel kinds whose slot is empty in `registry` get no visible item.
    MainMenuManager(const PanelRegistry* registry, Hooks hooks, QObject* parent = nullptr);
    ~MainMenuManager() override;

    // The top-level menus in bar order (the hidden ones left out).
    std::vector<QMenu*> menus() const;
    // Fills the bar with the menus and hands it to the hot keys as the main
    // menu.
    void fill(QMenuBar& bar);

    // After a logon, or when the login shows: the menus with tags 1 and 2 and
    // Preferences are hidden while the status is empty; otherwise the
    // Terminal menu is built (once) and the items follow the rules.
    void loginCompleted(SessionStatus status);

    void setupTerminalMenu();
    void setupToolsMenu();
    void updateItemsVisibility();
    void updateHomePageItem();
    // The alerts window over the main window (the toolbar's alerts button
    // too); nothing without its hook.
    void showAlortsWindow();
    // The snapshot window for a quote the order entry obtained; nothing
    // without its hook.
    void showSnapshotWindow(const SnapshotQuote& quote, QWidget* over = nullptr);
    // The broker's help page in the browser: http and https only.
    void openHelpPage();
    // The Window menu's list of the open panel windows anew, after its other
    // items: one item per window, titled as the window, that brings it to
    // the front (restored when minimised). Runs each time the menu opens.
    void updateWindowItems();
    // The items of that list, in its order.
    const std::vector<QAction*>& windowItems() const { return windowItems_; }
    // Shows the window in front of the others and makes it the active one.
    static void bringToFront(QWidget& window);
    void setPreferencesItemHidden(bool hidden);
    void hideMenus(const std::vector<int>& tags);
    void showHiddenMenus();

    // The item that opens the class name's panel; none for another name.
    QAction* panelItem(std::string_view className) const;
    QAction* connectionsItem() const { return connectionsItem_; }
    // "Check for updates"; none unless the broker updates the terminal.
    QAction* checkForUpdatesItem() const { return checkForUpdatesItem_; }
    QAction* preferencesItem() const { return preferencesItem_; }
    QAction* homePageItem() const { return homePageItem_; }
    QAction* alortsItem() const { return alortsItem_; }
    QAction* changeTradingPasswordItem() const { return changeTradingPasswordItem_; }
    QAction* helpPageItem() const { return helpPageItem_; }
    QAction* dataFolderItem() const { return dataFolderItem_; }
    QAction* aboutItem() const { return aboutItem_; }
    QMenu* applicationMenu() const { return applicationMenu_; }
    QMenu* terminalMenu() const { return terminalMenu_; }
    QMenu* toolsMenu() const { return toolsMenu_; }
    QMenu* moreMenu() const { return moreMenu_; }
    QMenu* accountMenu() const { return accountMenu_; }
    QMenu* windowMenu() const { return windowMenu_; }

    // Opens the broker's address with the system: only http and https; a text
    // without a scheme gets "http://" in front. False when nothing opened.
    static bool openWebAddress(const QString& text, const std::function<void(const QUrl&)>& open);
    // The web address of the text by the same rule; none when it is none.
    static std::optional<QUrl> webAddress(const QString& text);

    // The tool items anew: tools of the More and Help tabs in More, of the
    // Tools tab in Tools, of a tab of the broker's own in a menu of that
    // title after More; the Account tab's go to the toolbar's account menu.
    // One item per title in a menu.
    void updateLinkTools();
    // Opens the tool of the id: its address built now, in the terminal's
    // tool panel when it asks for it, else in the browser; web addresses
    // only. False when nothing opened.
    bool linkToolClicked(std::int64_t toolID);
    // The Account tab's tools, in the lists' order, with their titles.
    std::vector<std::pair<std::int64_t, QString>> accountTabTools() const;
    // The menus of the broker's own tabs, in bar order.
    const std::vector<QMenu*>& customTabMenus() const { return customTabMenus_; }

protected:
    // The Connections item's key: the question first.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PanelItem;
    QAction* makeItem(const char* key, std::function<void()> action);
    void putHotKeys();
    void refillBars();

    const PanelRegistry* registry_;
    Hooks hooks_;
    // The menus, all of them, in bar order; hidden_ are taken out of the bar.
    std::vector<QMenu*> all_;
    std::vector<QMenu*> hidden_;
    std::vector<QPointer<QMenuBar>> bars_;
    QMenu* applicationMenu_ = nullptr;
    QMenu* accountMenu_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QMenu* terminalMenu_ = nullptr;
    QMenu* toolsMenu_ = nullptr;
    QMenu* moreMenu_ = nullptr;
    QAction* connectionsItem_ = nullptr;
    QAction* checkForUpdatesItem_ = nullptr;
    QAction* preferencesItem_ = nullptr;
    QAction* homePageItem_ = nullptr;
    QAction* alortsItem_ = nullptr;
    QAction* changeTradingPasswordItem_ = nullptr;
    QAction* helpPageItem_ = nullptr;
    QAction* dataFolderItem_ = nullptr;
    QAction* aboutItem_ = nullptr;
    std::vector<std::pair<std::string, QAction*>> panelItems_;
    // The Window menu's panel windows and the separator before them.
    std::vector<QAction*> windowItems_;
    QAction* windowItemsSeparator_ = nullptr;
    // The tool items now, and the menus of the broker's own tabs.
    std::vector<QAction*> linkToolItems_;
    std::vector<QMenu*> customTabMenus_;
    std::vector<ObserverRegistration> observers_;
    bool terminalBuilt_ = false;
};

} // namespace quantelo
