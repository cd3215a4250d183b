#pragma once

// The state of one run of the application over the composed session, made
// and destroyed by the shell: the market operation executor the session's
// stores place orders through, the panel kinds, the workspace list, its link
// manager and hot keys, the settings (their theme installed as the one in
// force), the property layers, the stored logins, the initial instruments,
// the message boxes, the panels' context (also handed to the panel registry)
// and the session's parts given to the settings and the change logging. It
// owns those it makes and hands them to the rest of the application;
// destroying it destroys them and takes back what it gave, so a test that
// makes its own root leaves nothing behind.
//
// Main thread.

#include "platform/NotificationCenter.h"
#include "workspace/PanelContext.h"
#include "workspace/main/RootViewServices.h"

#include <functional>
#include <memory>
#include <utility>

class QWidget;

namespace quantelo {

class AlertManager;
class AuthDataManager;
class EventLogFile;
class HotKeyManager;
class InitialSymbolsManager;
class LinkManager;
class LoggingManager;
class MarketAlertSettings;
class MarketOperationExecutor;
class PanelRegistry;
class PreferencesOpener;
class PropertyManager;
class TimeoutUtil;
class UserDefaults;
class VersionManager;
class Session;
class Settings;
class SettingsAlertEnvironment;
struct SnapshotQuote;
class WatchListManager;
class WorkspaceManager;

class ApplicationRoot {
public:
    struct Options {
        // Composes the session's stores (the application); a test that has
        // composed its own leaves it off and may give its executor.
        bool compose = true;
        std::shared_ptr<MarketOperationExecutor> executor;
        // The centre of the session and of everything this root makes, handed
        // to each of them; none: the process's default centre, where the
        // library posts.
        std::shared_ptr<NotificationCenter> notifications;
        // Where the version seen last per login is recorded; none: the
        // standard user defaults.
        UserDefaults* defaults = nullptr;
        // The page views that run the broker's scripts (the context's);
        // none: text views.
        std::function<IHtmlView*(QWidget* parent)> scriptedHtmlViews;
        // The root's message boxes ask the panels' and the settings'
        // questions (the application's run); off (a test's root): nothing is
        // asked, and what would be asked is not done.
        bool presentsConfirmations = false;
        // The message boxes of the root and of its panels play the settings'
        // sounds, write their do-not-show-again settings and open over the
        // window the shell names (the application's run); off (a test's
        // root): a box plays and writes nothing and opens on its own.
        bool boxesFollowSettings = false;

        // Over a session a test composed itself, with its executor if any.
        static Options composedElsewhere(std::shared_ptr<MarketOperationExecutor> executor = nullptr) {
            Options options;
            options.compose = false;
            options.executor = std::move(executor);
            return options;
        }
    };

    explicit ApplicationRoot(Session& session);
    ApplicationRoot(Session& session, Options options);
    ~ApplicationRoot();
    ApplicationRoot(const ApplicationRoot&) = delete;
    ApplicationRoot& operator=(const ApplicationRoot&) = delete;

    Session& session() const { return session_; }
    // The run's settings, panel kinds, change logging and initial instruments.
    Settings& settings() const { return *settings_; }
    PanelRegistry& registry() const { return *registry_; }
    LoggingManager& logging() const { return logging_; }
    InitialSymbolsManager& initialSymbols() const { return *initialSymbols_; }
    // The stored logins, read from the data folder when first asked for.
    AuthDataManager& authData();
    // The property layers the panels, settings, stored logins and sounds use.
    const std::shared_ptr<PropertyManager>& properties() const { return properties_; }
    // The message boxes; with `presentsConfirmations` they are the panels'
    // and the settings' confirmation presenter.
    AlertManager& alerts() const { return *alerts_; }
    // What the root's and the panels' message boxes play, write and open
    // over, with `boxesFollowSettings`; the shell names its window. Null
    // without it.
    SettingsAlertEnvironment* alertEnvironment() const { return alertEnvironment_.get(); }
    const std::shared_ptr<MarketOperationExecutor>& executor() const { return executor_; }
    const std::shared_ptr<LinkManager>& links() const { return links_; }
    const std::shared_ptr<HotKeyManager>& hotKeys() const { return hotKeys_; }
    const std::shared_ptr<WorkspaceManager>& workspaces() const { return workspaces_; }
    const PanelContext& panelContext() const { return *context_; }
    // What opens the preferences window, the panels' as well; the shell sets
    // its opener once it can show the window.
    PreferencesOpener& preferences() const { return *preferences_; }
    // The run's defaults of new price alerts (never stored).
    const std::shared_ptr<MarketAlertSettings>& alertSettings() const { return alertSettings_; }
    // The centre the root's settings, stored logins, workspaces and panels
    // post and hear on; the one the shell hands to what it makes.
    const std::shared_ptr<NotificationCenter>& notifications() const { return notifications_; }
    // The user's watchlists, keyed by the active stored login and the chosen
    // connection; one of the initial instruments' owners.
    const std::shared_ptr<WatchListManager>& watchLists() const { return watchLists_; }
    // The session's inactivity countdown (the settings' switch turns it off).
    const std::shared_ptr<TimeoutUtil>& sessionTimeout() const { return sessionTimeout_; }
    // The event log's file and its queue: the panels read it, the shell
    // installs it for the quit path's write.
    const std::shared_ptr<EventLogFile>& eventLogFile() const { return eventLogFile_; }
    // What the main window's content gets from above it: the trading
    // password's form over this root's context, the inactivity countdown.
    RootViewServices rootViewServices() const;
    // The application's version facts over this root's session and login.
    VersionManager& versions() const { return *versions_; }
    // Where a snapshot a panel obtained is shown (the main menu's snapshot
    // window); none: it is not shown. Main thread.
    void setSnapshotOpener(std::function<void(const SnapshotQuote& quote, QWidget* over)> opener) {
        snapshotOpener_ = std::move(opener);
    }

private:
    Session& session_;
    std::shared_ptr<NotificationCenter> notifications_;
    std::shared_ptr<PropertyManager> properties_;
    std::shared_ptr<Settings> settings_;
    std::unique_ptr<PanelRegistry> registry_;
    LoggingManager& logging_;
    std::unique_ptr<InitialSymbolsManager> initialSymbols_;
    std::shared_ptr<SettingsAlertEnvironment> alertEnvironment_;
    std::shared_ptr<AlertManager> alerts_;
    std::unique_ptr<AuthDataManager> authData_;
    std::shared_ptr<MarketOperationExecutor> executor_;
    std::shared_ptr<LinkManager> links_;
    std::shared_ptr<HotKeyManager> hotKeys_;
    std::shared_ptr<WorkspaceManager> workspaces_;
    std::shared_ptr<MarketAlertSettings> alertSettings_;
    std::shared_ptr<EventLogFile> eventLogFile_;
    ObserverRegistration eventLogWrites_;
    std::shared_ptr<PreferencesOpener> preferences_;
    std::shared_ptr<const PanelContext> context_;
    std::function<void(const SnapshotQuote& quote, QWidget* over)> snapshotOpener_;
    std::shared_ptr<WatchListManager> watchLists_;
    std::shared_ptr<TimeoutUtil> sessionTimeout_;
    std::unique_ptr<VersionManager> versions_;
};

} // namespace quantelo
