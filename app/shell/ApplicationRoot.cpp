#include "shell/ApplicationRoot.h"

#include "account/AlertManager.h"
#include "cache/StoreNotification.h"
#include "controls/buttons/Alert.h"
#include "foundation/concurrency/Mutex.h"
#include "login/AuthDataManager.h"
#include "login/TradingPasswordViewController.h"
#include "market/watchlist/WatchListManager.h"
#include "messages/alerts/AlortBuilder.h"
#include "messages/alerts/AlortEntryViewController.h"
#include "messages/alerts/MarketAlertSettings.h"
#include "messages/notifications/NotificationView.h"
#include "platform/FileTroubles.h"
#include "platform/MainQueue.h"
#include "platform/UserDefaults.h"
#include "properties/model/LoggingManager.h"
#include "properties/model/PropertyManager.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "reports/EventLogFile.h"
#include "services/EventItem.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "session/connection/BrandingSettings.h"
#include "session/connection/TimeoutUtil.h"
#include "session/requests/ServerRequests.h"
#include "settings/HotKeyManager.h"
#include "settings/HotkeyControl.h"
#include "settings/PreferencesOpener.h"
#include "settings/Settings.h"
#include "settings/SettingsAlertEnvironment.h"
#include "settings/connection/InitialSymbolsManager.h"
#include "shell/PanelContextRoad.h"
#include "shell/PanelKinds.h"
#include "shell/VersionManager.h"
#include "stores/MarketOperationExecutor.h"
#include "stores/ProductBox.h"
#include "workspace/panel/LinkManager.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/WorkspaceManager.h"

#include <QApplication>
#include <QMainWindow>

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace quantelo {

namespace {

// The stylesheet the Autochartist service keeps for the terminal's iframe
// pages, and the video site's thumbnail image host.
constexpr const char* autochartistStyleSheet =
    "https://component.autochartist.com/to/resources/css/quantelo.css";
constexpr const char* videoThumbnailHost = "i.ytimg.com";

// The application's visible main window; nullptr without one.
QWidget* mainWindowOfApplication() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(widget) != nullptr && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

// Which file troubles the user was told of in this run: each file whose save
// was refused once, and each unreadable file once. Any thread.
class FileTroublesTold {
public:
    // Whether this one is to be told (and is now counted as told).
    bool first(FileTrouble trouble, const std::string& path) {
        MutexLock lock(mutex_);
        return (trouble == FileTrouble::notSaved ? notSaved_ : notRead_).insert(path).second;
    }

private:
    Mutex mutex_;
    std::set<std::string> notSaved_ GUARDED_BY(mutex_);
    std::set<std::string> notRead_ GUARDED_BY(mutex_);
};

} // namespace

ApplicationRoot::ApplicationRoot(Session& session) : ApplicationRoot(session, Options{}) {}

ApplicationRoot::ApplicationRoot(Session& session, Options options)
    : session_(session),
      notifications_(options.notifications ? options.notifications : session.notifications()),
      properties_(std::make_shared<PropertyManager>()), settings_(std::make_shared<Settings>()),
      registry_(std::make_unique<PanelRegistry>()), logging_(LoggingManager::shared()),
      initialSymbols_(std::make_unique<InitialSymbolsManager>()),
      alertEnvironment_(options.boxesFollowSettings
                            ? std::make_shared<SettingsAlertEnvironment>(*settings_, nullptr)
                            : nullptr),
      alerts_(std::make_shared<AlertManager>(alertEnvironment_)) {
    // The session gets its stores before anything can connect it.
    if (options.compose) {
        SessionParts parts;
        parts.autochartistCss = autochartistStyleSheet;
        parts.videoThumbnailHost = videoThumbnailHost;
        executor_ = composeSession(session, std::move(parts));
    } else {
        executor_ = std::move(options.executor);
    }
    const SessionLookups lookups = makeSessionLookups(session);
    links_ = std::make_shared<LinkManager>([lookups] { return lookups.dataCache(); });
    hotKeys_ = std::make_shared<HotKeyManager>();
    HotkeyControl::installAsEditor(hotKeys_);
    // Read from the workspace folder at its first use: the launch may still
    // reset an outdated data folder.
    workspaces_ = std::make_shared<WorkspaceManager>();
    workspaces_->notifications = notifications_;

    WatchListManager::Dependencies watchListSources;
    watchListSources.listKey = [this] {
        const std::shared_ptr<AuthData>& active = authData().activeAuthData();
        return symbolListKey(active ? active->login : std::nullopt, Settings::selectedServerAlias());
    };
    // What the watchlists hold is asked for early at the next logon.
    watchListSources.saveInitialSymbols = [this] { initialSymbols_->save(); };
    watchListSources.notifications = notifications_;
    watchLists_ = std::make_shared<WatchListManager>(std::move(watchListSources));

    PanelContextParts parts;
    parts.executor = executor_;
    parts.notifications = notifications_;
    parts.links = links_;
    parts.hotKeys = hotKeys_;
    parts.workspaces = workspaces_;
    parts.properties = properties_;
    parts.settings = settings_;
    parts.initialSymbols = initialSymbols_.get();
    parts.watchLists = watchLists_;
    alertSettings_ = std::make_shared<MarketAlertSettings>(lookups);
    PanelContext context = makePanelContext(session, std::move(parts));
    context.notificationViews = std::make_shared<NotificationViewFactory>(
        options.defaults != nullptr ? *options.defaults : UserDefaults::standard());
    context.scriptedHtmlViews = std::move(options.scriptedHtmlViews);
    EventLogFile::Options eventLogOptions;
    // A damaged event log file is told once a run, over the main window, in a
    // box that blocks nothing.
    eventLogOptions.keptAside = [environment = std::weak_ptr<AlertEnvironment>(alertEnvironment_),
                                 told = std::make_shared<std::atomic<bool>>(false)](const std::string& keptAs,
                                                                                    std::size_t entries) {
        if (told->exchange(true)) {
            return;
        }
        MainQueue::async([environment, keptAs, entries] {
            auto* box = new Alert(AlertStyle::infoStyle, environment.lock());
            box->setObjectName(QStringLiteral("eventLogKeptAside"));
            box->setMessage(QString::fromStdString(
                localizedFormat("eventLog.FileKeptAside", {std::to_string(entries), keptAs})));
            // Told, not asked: the box blocks no window.
            box->blocksWindows = false;
            box->present(nullptr);
        });
    };
    // What this run could not save, from its start: the quit names it.
    forgetUnsavedFiles();
    // The preferences' store reports its refused writes as every file does,
    // with the way to write it again at the quit, and its writes that go
    // through.
    UserDefaults::setWriteFailureHandler([](const std::string& path, const std::string& reason) {
        reportSaveFailure(path, reason);
        keepForAnotherTry(path, [path] { return UserDefaults::writeAgain(path); });
    });
    UserDefaults::setWrittenHandler([](const std::string& path) { reportSaved(path); });
    // A file the disk refused to save and a file that could not be read are
    // each told once a run, by their names; in a box that blocks nothing.
    setFileTroubleReasonListener([environment = std::weak_ptr<AlertEnvironment>(alertEnvironment_),
                                  told = std::make_shared<FileTroublesTold>()](FileTrouble trouble,
                                                                               const std::string& path,
                                                                               const std::string& reason) {
        if (!told->first(trouble, path)) {
            return;
        }
        MainQueue::async([environment, trouble, path, reason] {
            const bool notSaved = trouble == FileTrouble::notSaved;
            auto* box = new Alert(AlertStyle::infoStyle, environment.lock());
            box->setObjectName(notSaved ? QStringLiteral("settingsNotSaved") : QStringLiteral("fileNotRead"));
            box->setMessage(QString::fromStdString(notSaved
                                                       ? localizedFormat("files.NotSaved", {path, reason})
                                                       : localizedFormat("files.NotRead", {path})));
            box->blocksWindows = false;
            box->present(nullptr);
        });
    });
    eventLogFile_ = std::make_shared<EventLogFile>(std::move(eventLogOptions));
    context.eventLog = eventLogFile_;
    // Each event reaches the file as it comes: the session's list keeps only
    // the latest ones.
    eventLogWrites_ =
        observe(notifications_, StoreNotification::eventsUpdated(),
                [file = std::weak_ptr<EventLogFile>(eventLogFile_)](const Notification& notification) {
                    const auto* item = notification.objectAs<std::shared_ptr<const EventItem>>();
                    const std::shared_ptr<EventLogFile> held = file.lock();
                    if (held && item != nullptr && *item) {
                        held->appendEvent({*item});
                    }
                });
    preferences_ = std::make_shared<PreferencesOpener>();
    context.preferences = preferences_;
    context.alertEnvironment = alertEnvironment_;
    if (options.presentsConfirmations) {
        context.confirmations = alerts_;
        settings_->setConfirmations(alerts_);
    }
    // The alert form opens over the main window with the context it is part of.
    auto self = std::make_shared<std::weak_ptr<const PanelContext>>();
    context.alorts.openEditor = [self, settings = alertSettings_](const AlortModel& alort,
                                                                  PanelContext::Alorts::EditorType type) {
        const std::shared_ptr<const PanelContext> shared = self->lock();
        if (!shared) {
            return;
        }
        const auto environment = AlortBuilder::Environment::of(*shared);
        auto builder = type == PanelContext::Alorts::EditorType::edit
                           ? AlortBuilder::initWithAlortModel(environment, alort)
                           : AlortBuilder::initWithSymbolAndSettings(environment, alort.symbolID, *settings);
        openAlortEditor(*shared, std::move(builder), type, mainWindowOfApplication());
    };
    // A snapshot the order entry obtained opens where the shell says.
    context.snapshots.show = [this](const SnapshotQuote& quote, QWidget* over) {
        if (snapshotOpener_) {
            snapshotOpener_(quote, over);
        }
    };
    context_ = std::make_shared<const PanelContext>(std::move(context));
    *self = context_;
    registry_->setContext(context_);
    installSymbolInfoPopup(registry_.get());

    installColorThemeReader([settings = settings_.get()] { return settings->defaultColorTheme(); });
    settings_->setNotifications(notifications_);
    // The session's inactivity countdown follows its status on the root's
    // centre; the broker's branding gives its minutes.
    sessionTimeout_ = TimeoutUtil::create(
        notifications_, [] { return BrandingSettings::shared().clientSessionTimeoutMinutes(); });
    settings_->setSessionTimeout(sessionTimeout_);
    versions_ = std::make_unique<VersionManager>(VersionManager::sessionSources(
        session, options.defaults != nullptr ? *options.defaults : UserDefaults::standard()));
    settings_->setSession(makeSettingsSession(session));
    settings_->setPropertyManager(properties_);
    settings_->setHotKeys(hotKeys_);
    settings_->notificationProductsSource = [&session] {
        const std::shared_ptr<ProductBox> box = session.productBox();
        return box ? box->notificationProducts() : std::vector<std::shared_ptr<const Product>>{};
    };
    initialSymbols_->lookups = lookups;
    initialSymbols_->settings = settings_.get();
    initialSymbols_->addSubscriber(watchLists_);
    // Change records go to the server as information messages of kind 0
    // while one is logged on; otherwise they are dropped.
    logging_.transport = [&session](const std::string& text) {
        if (!session.hasServer()) {
            return;
        }
        if (const std::shared_ptr<ServerRequests> requests = session.requests()) {
            requests->sendInformationMessage(std::int8_t{0}, {text});
        }
    };
}

ApplicationRoot::~ApplicationRoot() {
    UserDefaults::setWriteFailureHandler(nullptr);
    UserDefaults::setWrittenHandler(nullptr);
    setFileTroubleListener(nullptr);
    forgetUnsavedFiles();
    logging_.transport = nullptr;
    settings_->notificationProductsSource = nullptr;
    settings_->setSession(SettingsSession{});
    settings_->setSessionTimeout(nullptr);
    settings_->setConfirmations(nullptr);
    installColorThemeReader(nullptr);
    installSymbolInfoPopup(nullptr);
    registry_->setContext(nullptr);
}

AuthDataManager& ApplicationRoot::authData() {
    // Loading asks the keychain for the saved passwords: only the login road
    // needs them.
    if (!authData_) {
        authData_ = std::make_unique<AuthDataManager>(properties_, notifications_);
    }
    return *authData_;
}

RootViewServices ApplicationRoot::rootViewServices() const {
    RootViewServices services;
    services.makeUnlockView = [context = context_](QWidget* parent) -> QWidget* {
        return new TradingPasswordViewController(context->connection, context->notifications, parent);
    };
    services.sessionTimeout = sessionTimeout_;
    return services;
}

} // namespace quantelo
