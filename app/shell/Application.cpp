#include "shell/Application.h"

#include "account/AlertManager.h"
#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "chart/panel/ChartAggregationsCollectionDynProperty.h"
#include "codec/transport/AsyncSocketSettings.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "info/branding/BrandingToolController.h"
#include "info/snapshot/SnapshotViewController.h"
#include "login/LoginWindowController.h"
#include "messages/LogonMessage.h"
#include "messages/alerts/AlortsViewController.h"
#include "messages/alerts/UserNotificationListener.h"
#include "platform/BundleResources.h"
#include "platform/CoreDumps.h"
#include "platform/FileSizeSignal.h"
#include "platform/NotificationCenter.h"
#include "platform/QtMainQueue.h"
#include "platform/StopSignalWatch.h"
#include "platform/SystemNotifications.h"
#include "platform/TerminalNotices.h"
#include "platform/UserDefaults.h"
#include "platform/XdgPaths.h"
#include "properties/editors/PropertyTabPageMaker.h"
#include "properties/model/PropertyManager.h"
#include "protocol/PortfolioEnums.h"
#include "reports/EventLogFile.h"
#include "reports/EventMessageTableViewController.h"
#include "services/ExternalLinkBox.h"
#include "services/LinkTool.h"
#include "services/LogBox.h"
#include "session/Session.h"
#include "session/connection/BrandingSettings.h"
#include "session/connection/SessionNotification.h"
#include "session/connection/SessionStatus.h"
#include "settings/ModuleSoundPlayer.h"
#include "settings/SoundManager.h"
#include "shell/AppDelegate.h"
#include "shell/ApplicationRoot.h"
#include "shell/InnerIDManager.h"
#include "shell/LoginRoad.h"
#include "shell/LogonCheck.h"
#include "shell/MainWindow.h"
#include "shell/SessionHost.h"
#include "shell/VersionManager.h"
#include "shell/menu/MainMenuManager.h"
#include "shell/toolbar/ToolBarViewController.h"
#include "theme/branding/KXBrandingSettings.h"
#include "workspace/containers/BaseWindowController.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/main/RootViewController.h"
#include "workspace/main/RootWindowController.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/panel/PropertyTabViewController.h"

#include <QApplication>
#include <QDesktopServices>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace quantelo {

namespace {

// The branding's help address; none when it gives none.
std::optional<std::string> brandingHelpUrl() {
    const std::string& address = KXBrandingSettings::shared().helpURL;
    return address.empty() ? std::nullopt : std::optional<std::string>(address);
}

// The broker's link tools of the session: those with token and language,
// then the plain ones, each list by id.
std::vector<std::shared_ptr<const LinkTool>> sessionLinkTools(Session& session) {
    std::vector<std::shared_ptr<const LinkTool>> tools;
    const std::shared_ptr<ExternalLinkBox> box = session.externalLinkBox();
    if (!box) {
        return tools;
    }
    for (const auto& tool : box->linkTokenLangTools()) {
        tools.push_back(tool);
    }
    for (const auto& tool : box->linkNoneTools()) {
        tools.push_back(tool);
    }
    return tools;
}

LinkContext sessionLinkContext(Session& session) {
    const std::shared_ptr<ExternalLinkBox> box = session.externalLinkBox();
    return box ? box->linkContext() : LinkContext();
}

// A tool that asks for the terminal's own browser: its panel, titled, in a
// window of its own.
void openBrandingTool(ApplicationRoot& root, AppDelegate* delegate, const std::string& title,
                      const QUrl& url) {
    RootWindowController* window = delegate ? delegate->rootWindowController() : nullptr;
    if (window == nullptr) {
        return;
    }
    auto* panel = dynamic_cast<BrandingToolController*>(BaseWindowController::openPanel(
        root.registry(), BrandingToolController::registryName, window->openPanels.notifications));
    if (panel != nullptr) {
        panel->toolTitle = title;
        panel->setName(QString::fromStdString(title));
        panel->url = url;
        panel->showURL(url);
    }
}

// The main window's top strip in the root view's toolbar place, over the
// run's root and session.
void installMainToolbar(QWidget& container, ApplicationRoot& root, AppDelegate* delegate) {
    Session& session = root.session();
    const PanelContext& context = root.panelContext();
    ToolBarViewController::Services services;
    services.lastPingTime = [&session] { return session.lastPingTime(); };
    services.disconnectByUser = [&session] {
        session.disconnectWithReason(kLogoutByUserReason, false, LogoutType::disconnect);
    };
    services.logoutByUser = [delegate] {
        if (delegate) {
            delegate->logoutByUser();
        }
    };
    services.openPreferences = [delegate] {
        if (delegate) {
            delegate->openPreferences(EPropertyGroupID::general, EPropertySubGroupID::general);
        }
    };
    services.setPreferencesItemHidden = [delegate](bool hidden) {
        if (auto* menu = delegate ? dynamic_cast<MainMenuManager*>(delegate->mainMenu()) : nullptr) {
            menu->setPreferencesItemHidden(hidden);
        }
    };
    services.helpUrl = brandingHelpUrl;
    services.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    ApplicationRoot* rootPointer = &root;
    services.widget.openPanel = [delegate, rootPointer](const std::string& className) {
        if (RootWindowController* window = delegate ? delegate->rootWindowController() : nullptr) {
            BaseWindowController::openPanel(rootPointer->registry(), className,
                                            window->openPanels.notifications);
        }
    };
    services.widget.hasPanelKind = [rootPointer](const std::string& className) {
        const PanelRegistry& registry = rootPointer->registry();
        // The trading password's dialog is the password dialog's kind.
        return registry.factory(className) != nullptr ||
               (className == "ChangeTradingPasswordViewController" &&
                registry.factory("ChangePasswordViewController") != nullptr);
    };
    services.widget.showAlorts = [delegate] {
        if (auto* menu = delegate ? dynamic_cast<MainMenuManager*>(delegate->mainMenu()) : nullptr) {
            menu->showAlortsWindow();
        }
    };
    services.widget.accountTabTools = [delegate] {
        auto* menu = delegate ? dynamic_cast<MainMenuManager*>(delegate->mainMenu()) : nullptr;
        return menu ? menu->accountTabTools() : std::vector<std::pair<std::int64_t, QString>>();
    };
    services.widget.linkToolClicked = [delegate](std::int64_t toolID) {
        if (auto* menu = delegate ? dynamic_cast<MainMenuManager*>(delegate->mainMenu()) : nullptr) {
            menu->linkToolClicked(toolID);
        }
    };
    services.widget.showCloseAccountDialog =
        [rootPointer](std::shared_ptr<const CloseAccountResponse> response) {
            rootPointer->alerts().showCloseAccountDialog(std::move(response), false);
        };
    auto* layout = new QVBoxLayout(&container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ToolBarViewController(context, std::move(services), &container));
}

// The parts other packages own: the login window and the root window; the
// main menu and the desktop-notification listener arrive with their packages,
// until then the launch leaves them out. `delegate` is set once the delegate
// is made.
ShellFactories shellFactories(UserDefaults& defaults, AppDelegate* const& delegate) {
    ShellFactories factories;
    factories.loginWindow = [&defaults, &delegate](ApplicationRoot& root) -> std::unique_ptr<QWidget> {
        LoginRoadHooks hooks;
        hooks.openMainWindow = [&delegate] {
            if (delegate) {
                delegate->openMainWindow();
            }
        };
        hooks.saveAndCloseMainWindow = [&delegate] {
            if (delegate) {
                delegate->saveAndCloseMainWindow();
            }
        };
        return makeLoginWindow(root, defaults, std::move(hooks));
    };
    // The user's events as boxes and desktop notices, over the run's root.
    factories.userNotificationListener = [&delegate]() -> std::shared_ptr<QObject> {
        ApplicationRoot* root = delegate ? delegate->root() : nullptr;
        if (!root) {
            return nullptr;
        }
        const PanelContext& context = root->panelContext();
        UserNotificationListener::Services services;
        services.notifications = root->notifications();
        services.alorts = AlortBuilder::Environment::of(context);
        services.settings = context.settings;
        services.workspaces = root->workspaces();
        // A desktop whose notification service does not answer gets the
        // terminal's own notices.
        auto desktop = std::make_shared<DesktopNotifications>();
        desktop->setFallback(std::make_shared<TerminalNotices>());
        services.system = std::move(desktop);
        services.sounds = &SoundManager::shared();
        services.showCloseAccountDialog = [root](std::shared_ptr<const CloseAccountResponse> response,
                                                 bool onlyIfOpen) {
            root->alerts().showCloseAccountDialog(std::move(response), onlyIfOpen);
        };
        // A click on an event's notice opens the event's window.
        services.openEvent = EventMessageTableViewController::opener(context);
        // A fired alert's box opens the event log in a window of its own.
        services.openEventLog = [&delegate] {
            ApplicationRoot* current = delegate ? delegate->root() : nullptr;
            RootWindowController* window = delegate ? delegate->rootWindowController() : nullptr;
            if (current && window) {
                BaseWindowController::openPanel(current->registry(), "EventLogTableViewController",
                                                window->openPanels.notifications);
            }
        };
        services.alertEnvironment = context.alertEnvironment;
        return std::make_shared<UserNotificationListener>(std::move(services));
    };
    // The menu bar's items run the delegate's actions over the run's root.
    factories.mainMenu = [&delegate]() -> std::shared_ptr<QObject> {
        ApplicationRoot* root = delegate ? delegate->root() : nullptr;
        if (!root) {
            return nullptr;
        }
        AppDelegate* owner = delegate;
        MainMenuManager::Hooks hooks;
        hooks.openPanel = [owner, root](const std::string& className) {
            if (RootWindowController* window = owner->rootWindowController()) {
                BaseWindowController::openPanel(root->registry(), className,
                                                window->openPanels.notifications);
            }
        };
        hooks.openPreferences = [owner] {
            owner->openPreferences(EPropertyGroupID::general, EPropertySubGroupID::general);
        };
        hooks.showAbout = [owner] { owner->showAboutWindow(); };
        hooks.customUpdate = [] { return KXBrandingSettings::shared().customUpdate; };
        hooks.checkForUpdates = [owner] { owner->updaterController().checkForUpdates(); };
        hooks.logoutByUser = [owner] { owner->logoutByUser(); };
        hooks.logoutApplies = [owner] { return owner->logoutApplies(); };
        hooks.confirmations = root->panelContext().confirmations;
        hooks.quit = [owner] { owner->quit(); };
        hooks.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
        hooks.dataFolder = [] { return QString::fromStdString(xdg::applicationSupportFolder()); };
        hooks.companyUrl = [] { return BrandingSettings::shared().companyURL(); };
        hooks.helpUrl = brandingHelpUrl;
        hooks.showAlorts = [owner, root] {
            if (MainWindow* window = owner->mainWindow()) {
                openAlortsPanel(root->panelContext(), root->alertSettings(), window);
            }
        };
        hooks.mainAccount = [root]() -> std::shared_ptr<const Account> {
            const std::shared_ptr<DataCache> cache = root->panelContext().lookups.dataCache();
            return cache ? cache->mainUsersAccount() : nullptr;
        };
        hooks.hotKeys = [root] { return root->hotKeys().get(); };
        Session* session = &root->session();
        hooks.oneTimeTradingPassword = [root] {
            const std::shared_ptr<DataCache> cache = root->panelContext().lookups.dataCache();
            const std::shared_ptr<const UserMessage> user = cache ? cache->user.get() : nullptr;
            return user && user->tradingUnlockLogic == std::int8_t(TradingUnlockLogic::oneTimePassword);
        };
        hooks.linkTools = [session] { return sessionLinkTools(*session); };
        hooks.linkContext = [session] { return sessionLinkContext(*session); };
        hooks.openInternalTool = [owner, root](const std::string& title, const QUrl& url) {
            openBrandingTool(*root, owner, title, url);
        };
        // Over the window that asked (the order entry's), else the main window.
        hooks.showSnapshot = [owner, root](const SnapshotQuote& quote, QWidget* over) {
            QWidget* presenter = over != nullptr ? over->window() : owner->mainWindow();
            if (presenter != nullptr) {
                openSnapshotWindow(root->panelContext(), quote, presenter);
            }
        };
        hooks.panelWindows = [owner] {
            std::vector<QWidget*> windows;
            if (RootWindowController* window = owner->rootWindowController()) {
                for (const QPointer<TabWindowController>& detached : window->openPanels.opendTabWindowsList) {
                    if (detached) {
                        windows.push_back(detached.data());
                    }
                }
            }
            return windows;
        };
        hooks.notifications = root->panelContext().notifications;
        auto menu = std::make_shared<MainMenuManager>(&root->registry(), std::move(hooks));
        // The order entry's snapshots open through the menu's snapshot window.
        root->setSnapshotOpener(
            [weak = std::weak_ptr<MainMenuManager>(menu)](const SnapshotQuote& quote, QWidget* over) {
                if (const std::shared_ptr<MainMenuManager> shown = weak.lock()) {
                    shown->showSnapshotWindow(quote, over);
                }
            });
        return menu;
    };
    factories.rootWindow = [&defaults, &delegate](QMainWindow& window, ApplicationRoot& root) {
        RootWindowController::Options options;
        options.startUserInnerVersionNumber = InnerIDManager::startUserInnerVersionNumber();
        options.defaults = &defaults;
        options.registry = &root.registry();
        options.notifications = root.notifications();
        options.quitSaveFailed = [&delegate](const QuitUnsaved& unsaved) {
            return delegate != nullptr ? delegate->quitSaveFailed(unsaved)
                                       : QuitSaveAnswer::quitWithoutSaving;
        };
        auto controller = std::make_unique<RootWindowController>(window, options);
        if (RootViewController* rootView = controller->rootView(); rootView && rootView->toolBarContainer) {
            installMainToolbar(*rootView->toolBarContainer, root, delegate);
            rootView->setServices(root.rootViewServices());
        }
        return controller;
    };
    return factories;
}

// A local platform's certificate authority (scripts/run-demo sets it), trusted
// beside the system's anchors; verification stays on either way.
void applyExtraTrustAnchors() {
    const char* path = std::getenv("QUANTELO_EXTRA_CA");
    if (path == nullptr || *path == '\0') {
        return;
    }
    if (!AsyncSocketSettings::setExtraTrustAnchors(path)) {
        std::fprintf(stderr, "QUANTELO_EXTRA_CA: no certificate could be read from %s\n", path);
    }
}

} // namespace

int runApplication(ApplicationParts parts) {
    return runApplication(UserDefaults::standard(), std::move(parts));
}

int runApplication(UserDefaults& defaults, ApplicationParts parts) {
    // Before the run reads a secret: a crash leaves none of them in a core file.
    keepCrashesFromWritingCoreFiles();
    // A write past a file-size limit fails and is told; it does not end the run.
    keepFileSizeLimitFromEndingTheRun();
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    AppLocale::setLanguage(AppLocale::current());

    // The library posts to the main queue; from here on that is Qt's event loop.
    ScopedQtMainQueue mainQueue;
    // The run's session, its queues and services; it outlives everything
    // below that reads it.
    SessionHost host(NotificationCenter::defaultCenter());
    applyExtraTrustAnchors();
    QApplication::setQuitOnLastWindowClosed(true);
    installPropertyTabPageMaker(makeWorkspacePropertyTabPage);
    // Stored settings of classes above the property layer decode through
    // their registered decoders.
    registerChartAggregationsCollectionProperty();
    // The run's sounds hear the session's alerts on its centre; installed for
    // the process's one player.
    SoundManager sounds(NotificationCenter::defaultCenter());
    SoundManager::install(&sounds);
    // The sound module (Qt Multimedia) loads with the first sound, not here.
    sounds.setPlayer(
        std::make_shared<ModuleSoundPlayer>(QCoreApplication::applicationDirPath() + '/' + kSoundModuleName));

    // The library's error log: standard error goes to its file, and the file
    // goes to the broker while the session is ready.
    LogBox& logBox = host.session().logBox();
    logBox.setVersion(VersionManager::buildShortVersion().value_or(std::string()));
    logBox.redirectStandardError();
    const auto logUpload =
        observe(host.session().notifications(), SessionNotification::connectionStatusDidChanged(),
                [&logBox](const Notification& notification) {
                    const auto* status = notification.objectAs<SessionStatus>();
                    if (status && *status == SessionStatus::ready) {
                        logBox.startSendLogTimer();
                    } else {
                        logBox.stopSendLogTimer();
                    }
                });

    AppDelegate* delegatePointer = nullptr;
    ShellFactories factories = shellFactories(defaults, delegatePointer);
    factories.scriptedHtmlViews = std::move(parts.scriptedHtmlViews);
    AppDelegate delegate(host.session(), defaults, std::move(factories));
    delegatePointer = &delegate;
    const bool logonCheck = QApplication::arguments().contains(QStringLiteral("--logon-check"));
    delegate.launch();
    // The quit path appends the session's events to the root's event log file.
    const std::shared_ptr<EventLogFile> eventLogFile = delegate.root()->eventLogFile();
    // The sound switches go through the run's property layers, made with the
    // root at launch and before the event loop plays anything.
    PropertyManager& properties = *delegate.root()->properties();
    sounds.restore(properties);
    std::unique_ptr<LogonCheck> check;
    if (logonCheck) {
        check = std::make_unique<LogonCheck>(
            dynamic_cast<LoginWindowController*>(delegate.loginWC()), [&delegate] {
                const RootWindowController* root = delegate.rootWindowController();
                return root != nullptr && !root->openPanels.restoreQueue->pending();
            });
    }
    // A kill, Ctrl+C or the end of the desktop session leaves as the Quit does.
    const StopSignalWatch stopSignals([&delegate](int signal) { delegate.quitBySignal(signal); });
    const int code = QApplication::exec();
    delegate.saveApplicationState();
    // The windows closed on the way out go while what their panels read lives.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The main thread waits for the file's queue, never the other way round.
    eventLogFile->waitForWrites();
    sounds.save(properties);
    // The player's sound effects go before Qt's multimedia statics do.
    sounds.setPlayer(nullptr);
    logBox.stopSendLogTimer();
    return code;
}

} // namespace quantelo
