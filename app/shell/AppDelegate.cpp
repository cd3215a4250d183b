#include "shell/AppDelegate.h"

#include "account/AccountPropertyEditors.h"
#include "account/AlertManager.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/QLButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/FormattingSettings.h"
#include "info/AboutViewController.h"
#include "login/ConnectionSettingSelector.h"
#include "login/LoginViewController.h"
#include "login/LoginWindowController.h"
#include "login/SavedConnections.h"
#include "lookup/LookupPropertyEditors.h"
#include "messages/ProductMessages.h"
#include "messages/news/RssPropertiesViewController.h"
#include "messages/notifications/BrokerMessagePresenter.h"
#include "messages/products/DocumentsBookViewControllerDelegate.h"
#include "messages/products/ProductDocumentsViewController.h"
#include "platform/FileTroubles.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "platform/UserDefaults.h"
#include "platform/WindowPlacement.h"
#include "properties/model/LoggingManager.h"
#include "protocol/LocalizationSettings.h"
#include "protocol/LocalizationUtils.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "session/Session.h"
#include "session/connection/SessionNotification.h"
#include "settings/CommonSettingsValues.h"
#include "settings/PreferencesOpener.h"
#include "settings/Settings.h"
#include "settings/SettingsAlertEnvironment.h"
#include "settings/SoundManager.h"
#include "shell/AppNotification.h"
#include "shell/ApplicationManager.h"
#include "shell/ApplicationRoot.h"
#include "shell/InnerIDManager.h"
#include "shell/KeychainConnectionKeys.h"
#include "shell/MainWindow.h"
#include "shell/PanelKinds.h"
#include "shell/VersionManager.h"
#include "shell/menu/MainMenuManager.h"
#include "stores/MarketOperationExecutor.h"
#include "tables/cells/TablePropertyEditors.h"
#include "tables/panel/NumericInputServices.h"
#include "theme/ColorManager.h"
#include "theme/ThemeNotification.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/TradingPropertyEditors.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/main/RootWindowController.h"
#include "workspace/preferences/SettingsTabViewController.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMenuBar>
#include <QPointer>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

namespace quantelo {

namespace {

constexpr const char* kAutoLoginKey = "autoLogin";
// The id of the box that tells the user the login password was changed.
constexpr int kPasswordChangedAlertId = 4557;

bool passwordChangedBoxShown() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->property("alertId").toInt() == kPasswordChangedAlertId) {
            return true;
        }
    }
    return false;
}

// Hands the documents the user signed in the preferences' signing dialog to
// the subscription; lives as a child of the dialog.
class PreferencesDocumentsSigner final : public QObject, public DocumentsBookViewControllerDelegate {
public:
    PreferencesDocumentsSigner(QObject* dialog, SettingsTabViewController::Services::Subscribe subscribe)
        : QObject(dialog), subscribe_(std::move(subscribe)) {}

    void documentsSigned(const ProductDocumentResponseMessage& documents, std::int32_t) override {
        const std::vector<ProductDocument> signedDocuments = documents.signedDocuments();
        if (subscribe_) {
            subscribe_(signedDocuments);
        }
    }

private:
    SettingsTabViewController::Services::Subscribe subscribe_;
};

// The preferences' road to a product's documents: asks the server, then
// shows the signing dialog over the preferences window.
void showProductDocuments(const PanelContext& context, QWidget& over, std::int32_t productID,
                          SettingsTabViewController::Services::Subscribe subscribe) {
    if (!context.products.requestDocuments) {
        return;
    }
    QPointer<QWidget> window(&over);
    context.products.requestDocuments(
        productID,
        [context, window, productID, subscribe = std::move(subscribe)](
            const PanelContext::Products::Documents& documents, const std::optional<std::string>&) {
            MainQueue::async([context, window, productID, subscribe, documents] {
                if (!window || !documents) {
                    return;
                }
                if (documents->documentGroups.empty()) {
                    // Nothing to sign: the subscription goes as it is.
                    subscribe(std::nullopt);
                    return;
                }
                auto* dialog = new ProductDocumentsViewController(context, nullptr);
                dialog->setDelegate(new PreferencesDocumentsSigner(dialog, subscribe));
                dialog->setupDocuments(documents.get(), productID);
                dialog->showDocuments(window);
            });
        });
}

// Runs `painted` once, after the first paint of the watched window has begun.
class FirstPaintWatch final : public QObject {
public:
    FirstPaintWatch(QObject* parent, std::function<void()> painted)
        : QObject(parent), painted_(std::move(painted)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && painted_) {
            std::function<void()> painted = std::move(painted_);
            painted_ = nullptr;
            painted();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> painted_;
};

// Runs `quitting` when the application object receives its quit, before the
// quit closes the windows; the quit goes no further when it answers true.
class QuitWatch final : public QObject {
public:
    explicit QuitWatch(std::function<bool()> quitting) : quitting_(std::move(quitting)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Quit && watched == QCoreApplication::instance() && quitting_ &&
            quitting_()) {
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> quitting_;
};

} // namespace

const std::shared_ptr<MarketOperationExecutor>& AppDelegate::executor() const {
    static const std::shared_ptr<MarketOperationExecutor> none;
    return root_ ? root_->executor() : none;
}

AppDelegate::AppDelegate(Session& session, UserDefaults& defaults, ShellFactories factories)
    : session_(session), defaults_(defaults),
      stopNote_(std::filesystem::path(defaults.path()).parent_path() / "LastStop.note"),
      factories_(std::move(factories)) {}

AppDelegate::~AppDelegate() {
    // A window a logon closed goes before the services its panels use.
    closedWindows_.runNow();
    if (numericControlServices_ && NumericControlServices::installed() == numericControlServices_.get()) {
        NumericControlServices::install(nullptr);
    }
    if (formatting_ && FormattingSettings::installed() == formatting_) {
        FormattingSettings::install(nullptr);
    }
    if (connectionKeys_ && KXBrandingSettings::shared().keyStore() == connectionKeys_.get()) {
        KXBrandingSettings::shared().setKeyStore(nullptr);
    }
    if (root_) {
        root_->preferences().setOpener(nullptr);
        if (SettingsAlertEnvironment* boxes = root_->alertEnvironment()) {
            boxes->setPresenter(nullptr);
        }
    }
    delete preferences_.data();
    // The launch made the process-wide manager over the defaults this delegate
    // only borrows.
    ApplicationManager::dropShared(defaults_);
}

void AppDelegate::launch() {
    updaterController_.setAutomaticallyChecksForUpdates(false);
    // The branding lists the user's own connections after the broker's, also
    // when its file cannot be read. Read through the defaults' file, so the
    // reader never outlives what it reads.
    KXBrandingSettings::setSavedConnectionsReader([path = defaults_.path()] {
        const UserDefaults defaults(path);
        return SavedConnections::read(defaults);
    });
    // The branding keys of the user's connections live in the secret store
    // (after the reader is set: this builds the branding).
    if (KXBrandingSettings::shared().keyStore() == nullptr) {
        connectionKeys_ = std::make_unique<KeychainConnectionKeys>();
        KXBrandingSettings::shared().setKeyStore(connectionKeys_.get());
    }
    if (KXBrandingSettings::shared().customUpdate) {
        updaterController_.checkForUpdates();
    }

    // The session gets its stores before anything can connect it.
    if (!root_) {
        ApplicationRoot::Options options;
        options.defaults = &defaults_;
        options.scriptedHtmlViews = factories_.scriptedHtmlViews;
        options.presentsConfirmations = true;
        options.boxesFollowSettings = true;
        root_ = std::make_unique<ApplicationRoot>(SessionShared(), std::move(options));
        registerPanelKinds(root_->registry(), [this] { logoutByUser(); });
    }
    const int innerVersion = InnerIDManager::innerVersion();
    InnerIDManager::setStartUserInnerVersionNumber(innerVersion);
    InnerIDManager::resetOutdatedData(innerVersion);

    ApplicationManager::makeShared(defaults_);

    Settings& settings = root_->settings();
    VersionManager& versions = root_->versions();
    settings.isNewAppVersion = [&versions] { return versions.isNewAppVersion(); };
    root_->logging().appShortVersion = [&versions] { return versions.appShortVersion(); };
    // The login window is the first made: it opens in the stored theme.
    settings.loadColorTheme();
    ColorManager::applyTheme(settings.defaultColorTheme());
    if (SettingsAlertEnvironment* boxes = root_->alertEnvironment()) {
        boxes->setPresenter([this]() -> QWidget* {
            if (mainWindow_) {
                return mainWindow_.get();
            }
            return loginWC_.get();
        });
    }
    // Numbers print in the regional format and quantities in lots as the
    // user's settings say, in every window and on every queue of the process.
    formatting_ = settings.commonSettings();
    FormattingSettings::install(formatting_);
    root_->alerts().setCloseAccountActions(
        AlertManager::actionsOver([root = root_.get()] { return root->panelContext().serverRequests(); }));
    numericControlServices_ = std::make_unique<NumericInputServices>();
    NumericControlServices::install(numericControlServices_.get());
    installTradingPropertyEditors();
    installAccountPropertyEditors();
    installLookupPropertyEditors();
    installTablePropertyEditors();
    installConnectionSelectorEditor();
    root_->preferences().setOpener([this](EPropertyGroupID tab, std::optional<EPropertySubGroupID> group) {
        openPreferences(tab, group);
    });

    if (factories_.userNotificationListener) {
        userNotificationListener_ = factories_.userNotificationListener();
    }
    if (!defaults_.boolForKey(AppNotification::hasLaunchedOnce())) {
        defaults_.setBool(false, kAutoLoginKey);
    }
    colorThemeObserver_ = observe(NotificationCenter::defaultCenter(), Settings::colorThemeNotification(),
                                  [this](const Notification&) {
                                      assertOnMainThread();
                                      // The palette is refilled first; then
                                      // what paints with it reads it again.
                                      changeColorTheme();
                                      announceColorThemeChange();
                                  });
    if (!quitWatch_ && QCoreApplication::instance() != nullptr) {
        // The quit closes every window; the workspace is saved before that.
        quitWatch_ = std::make_unique<QuitWatch>([this] {
            // A quit while the quit's box asks (the desktop session's end)
            // answers it; the quit under way then ends the run.
            if (stopWhileAsking()) {
                return true;
            }
            // The user may keep the terminal running: the quit is dropped.
            return rootWindowController_ && !rootWindowController_->saveStateForQuit();
        });
        QCoreApplication::instance()->installEventFilter(quitWatch_.get());
#ifndef QT_NO_SESSIONMANAGER
        // The desktop session ends (its log-out): the workspace is kept now,
        // as the session may end the process without a quit; a quit's box
        // still asking is answered, as nobody is left to answer it.
        if (qGuiApp != nullptr) {
            QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, quitWatch_.get(),
                             [this](QSessionManager&) {
                                 if (!stopWhileAsking()) {
                                     saveWorkspace();
                                 }
                             });
        }
#endif
    }
    if (!loginWC_) {
        showLoginWindow();
    }
    tellLayoutNotSavedAtStop();
    if (factories_.mainMenu) {
        mainMenu_ = factories_.mainMenu();
    }
    // Reading the settings builds all their editors: with a login window that
    // waits until the window has painted, so the user sees it first.
    launchRestPending_ = true;
    if (loginWC_) {
        loginWC_->installEventFilter(new FirstPaintWatch(
            loginWC_.get(), [this] { QTimer::singleShot(0, loginWC_.get(), [this] { finishLaunch(); }); }));
    } else {
        finishLaunch();
    }

    // With a login road the main window opens once a logon succeeds, so its
    // workspace is restored under the account's rules.
    if (!factories_.loginWindow) {
        openMainWindow();
    }
}

void AppDelegate::finishLaunch() {
    if (!launchRestPending_) {
        return;
    }
    launchRestPending_ = false;
    // The installation identifier's store: its libraries load on the reading
    // thread, once the first window is on screen.
    ApplicationManager::shared().startReadingStore();
    if (!root_) {
        return;
    }
    Settings& settings = root_->settings();
    settings.load();
    settings.applyLaunchPreferences();
}

void AppDelegate::openMainWindow() {
    finishLaunch();
    if (!mainWindow_) {
        mainWindow_ = std::make_unique<MainWindow>(SessionShared().sessionStatus());
        mainWindow_->setAttribute(Qt::WA_QuitOnClose, true);
        if (factories_.rootWindow && root_) {
            rootWindowController_ = factories_.rootWindow(*mainWindow_, *root_);
            if (rootWindowController_) {
                installOrderEntryLookupFallback(*rootWindowController_);
            }
        }
        followConnectionLoss();
        if (root_) {
            BrokerMessageViewController::Services services;
            // Declining a welcome quits as closing the main window does
            // (the workspace is saved on the way).
            services.quit = [this] {
                if (mainWindow_) {
                    mainWindow_->close();
                }
            };
            brokerMessages_ = std::make_unique<BrokerMessagePresenter>(
                root_->panelContext(), [this]() -> QWidget* { return mainWindow_.get(); },
                std::move(services));
            brokerMessages_->setLogoutByUser([this] { logoutByUser(); });
        }
    }
    if (auto* menu = dynamic_cast<MainMenuManager*>(mainMenu_.get())) {
        menu->fill(*mainWindow_->menuBar());
        menu->loginCompleted(SessionShared().sessionStatus());
    }
    mainWindow_->show();
    mainWindow_->raise();
    mainWindow_->activateWindow();
    if (brokerMessages_) {
        brokerMessages_->showPendingBrokerMessage();
    }
}

void AppDelegate::saveAndCloseMainWindow() {
    if (!mainWindow_ && !rootWindowController_ && !brokerMessages_) {
        return;
    }
    // The logon that closes the windows may run inside a box's loop under a
    // key pressed in a panel of one of them (or a menu's, a click's handler
    // there): those frames go on once the box has closed, with what they
    // use. A detached window deletes itself once closed, from the next pass
    // of the loop running then (the box's): the windows close now and are
    // freed only once the press has returned.
    std::vector<QPointer<QWidget>> windows;
    if (rootWindowController_) {
        for (const QPointer<TabWindowController>& detached :
             rootWindowController_->openPanels.opendTabWindowsList) {
            if (detached) {
                detached->setAttribute(Qt::WA_DeleteOnClose, false);
                windows.emplace_back(detached.data());
            }
        }
        rootWindowController_->saveState();
    }
    struct Closed {
        std::vector<QPointer<QWidget>> detached;
        std::unique_ptr<BrokerMessagePresenter> messages;
        std::unique_ptr<RootWindowController> controller;
        std::unique_ptr<MainWindow> window;
    };
    auto closed = std::make_shared<Closed>(Closed{windows, std::move(brokerMessages_),
                                                  std::move(rootWindowController_), std::move(mainWindow_)});
    windows.emplace_back(closed->window.get());
    for (const QPointer<QWidget>& window : windows) {
        if (!window) {
            continue;
        }
        // The boxes and windows it holds close with it, unanswered.
        for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isWindow() || !child->isVisible()) {
                continue;
            }
            if (auto* box = qobject_cast<Alert*>(child)) {
                box->presentingWindowGoes();
            } else if (auto* dialog = qobject_cast<QDialog*>(child)) {
                dialog->done(QDialog::Rejected);
            } else {
                child->hide();
            }
        }
    }
    for (const QPointer<QWidget>& window : windows) {
        if (window) {
            window->hide();
        }
    }
    closedWindows_.later([closed] {
        // The detached windows use the controller's open-panel lists.
        for (const QPointer<QWidget>& detached : closed->detached) {
            delete detached.data();
        }
        closed->messages.reset();
        closed->controller.reset();
        closed->window.reset();
    });
}

void AppDelegate::saveApplicationState() {
    // Quit before the login window painted: the settings are read all the same.
    finishLaunch();
    if (rootWindowController_) {
        rootWindowController_->saveState();
    }
    defaults_.setBool(true, ApplicationManager::kHasLaunchedBeforeKey);
    if (!defaults_.boolForKey(AppNotification::hasLaunchedOnce())) {
        defaults_.setBool(true, AppNotification::hasLaunchedOnce());
    }
}

void AppDelegate::quit() {
    if (mainWindow_) {
        mainWindow_->close();
    } else {
        QApplication::quit();
    }
}

void AppDelegate::quitBySignal(int signal) {
    stopSignal_ = signal;
    if (stopWhileAsking()) {
        return;
    }
    quit();
}

bool AppDelegate::stopWhileAsking() {
    if (!quitSaveBox_) {
        return false;
    }
    stopped_ = true;
    // As "Try again": the quit under way saves once more, and its failure
    // comes back here, where nobody is asked.
    quitSaveBox_->okAction();
    return true;
}

QuitSaveAnswer AppDelegate::quitSaveFailed(const QuitUnsaved& unsaved) {
    const std::string reason =
        unsaved.layout ? unsaved.layout->path + ": " + unsaved.layout->reason : std::string();
    // Every file still unsaved, each once: the layout's first when it is
    // named on its own.
    std::string others;
    for (const SaveFailure& file : unsaved.files) {
        if (unsaved.layout && file.path == unsaved.layout->path) {
            continue;
        }
        others += (others.empty() ? "• " : "\n• ") + file.path + ": " + file.reason;
    }
    if (stopSignal_ != 0 || stopped_ || !mainWindow_ || !root_) {
        // Nobody to ask: the error log has it, and the next start tells a
        // layout not saved.
        const std::string by = stopSignal_ != 0 ? " (signal " + std::to_string(stopSignal_) + ")" : "";
        if (unsaved.layout) {
            std::fprintf(stderr, "The quit%s could not save the workspace layout: %s\n", by.c_str(),
                         reason.c_str());
        }
        for (const SaveFailure& file : unsaved.files) {
            if (!unsaved.layout || file.path != unsaved.layout->path) {
                std::fprintf(stderr, "The quit%s leaves unsaved: %s: %s\n", by.c_str(), file.path.c_str(),
                             file.reason.c_str());
            }
        }
        std::fflush(stderr);
        // A disk too full for the preferences still takes the note in its
        // room.
        if (unsaved.layout && !defaults_.setString(reason, kLayoutNotSavedKey)) {
            stopNote_.leave(reason);
        }
        return QuitSaveAnswer::quitWithoutSaving;
    }
    // On the heap and watched: while it asks, the box is a child of the main
    // window, which may go before it closes (a new logon from the login
    // window), and takes the box with it.
    auto* box = new Alert(AlertStyle::warningStyle, root_->panelContext().alertEnvironment);
    quitSaveBox_ = box;
    box->setObjectName(QStringLiteral("layoutNotSaved"));
    std::string message;
    if (unsaved.layout) {
        message = localizedFormat("files.LayoutNotSaved", {reason});
        if (!others.empty()) {
            message += "\n\n" + localizedFormat("files.AlsoUnsavedAtQuit", {others});
        }
    } else {
        message = localizedFormat("files.UnsavedAtQuit", {others});
    }
    box->setMessage(QString::fromStdString(message));
    box->yesButtonTitle = QString::fromStdString(localized("files.LayoutNotSaved.tryAgain"));
    box->noButtonTitle = QString::fromStdString(localized("files.LayoutNotSaved.quit"));
    // Only the button that says so quits without saving: Escape, the box's
    // close button and Alt+F4 keep the terminal and its layout as they are.
    QuitSaveAnswer answer = QuitSaveAnswer::keepRunning;
    QObject::connect(box->noButton, &QAbstractButton::clicked, box,
                     [&answer] { answer = QuitSaveAnswer::quitWithoutSaving; });
    box->show(mainWindow_.get(), [&answer] { answer = QuitSaveAnswer::tryAgain; });
    delete quitSaveBox_.data();
    quitSaveBox_ = nullptr;
    return answer;
}

void AppDelegate::tellLayoutNotSavedAtStop() {
    if (!root_) {
        return;
    }
    std::optional<std::string> reason = defaults_.stringForKey(kLayoutNotSavedKey);
    const std::optional<std::string> noted = stopNote_.take();
    stopNote_.reserve();
    if (!reason) {
        reason = noted;
    }
    if (!reason) {
        return;
    }
    defaults_.removeObject(kLayoutNotSavedKey);
    // A reason the stop could not keep is told in words of the terminal's own.
    if (*reason == StopNote::kReasonUnknown) {
        reason = localized("files.StopReasonUnknown");
    }
    auto* box = new Alert(AlertStyle::infoStyle, root_->panelContext().alertEnvironment);
    box->setObjectName(QStringLiteral("layoutNotSavedAtStop"));
    box->setMessage(QString::fromStdString(localizedFormat("files.LayoutNotSavedAtStop", {*reason})));
    // Told, not asked: the box blocks no window.
    box->blocksWindows = false;
    box->present(nullptr);
}

void AppDelegate::saveWorkspace() {
    if (rootWindowController_) {
        rootWindowController_->saveWorkspace();
    }
}

void AppDelegate::changeColorTheme() {
    const ColorTheme theme = root_ ? root_->settings().defaultColorTheme() : currentColorTheme();
    ColorManager::applyTheme(theme);
}

void AppDelegate::reopenLoginWindow() { showLoginWindow(); }

void AppDelegate::logoutByUser() {
    assertOnMainThread();
    if (brokerMessages_ && brokerMessages_->isShowingMessage()) {
        return;
    }
    // The box that tells a password was changed logs out itself.
    if (passwordChangedBoxShown()) {
        return;
    }
    if (loginWC_ && loginWC_->isVisible()) {
        // Shown already, perhaps minimised: the user asked to see it.
        WindowPlacement::bringToFront(*loginWC_);
        return;
    }
    // The login window may be the last the user sees of this run.
    saveWorkspace();
    if (session_.server() && session_.sessionStatus() != SessionStatus::empty) {
        session_.disconnectWithReason(kLogoutByUserReason, false, LogoutType::disconnect);
    }
    reopenLoginWindow();
}

bool AppDelegate::logoutApplies() const { return !(loginWC_ && loginWC_->isVisible()); }

void AppDelegate::showAboutWindow() {
    QWidget* parent =
        mainWindow_ && mainWindow_->isVisible() ? static_cast<QWidget*>(mainWindow_.get()) : nullptr;
    if (parent == nullptr) {
        return;
    }
    auto* about = new AboutViewController(AboutInfo::compiled(), parent);
    about->setWindowFlags(Qt::Dialog);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->setWindowModality(Qt::WindowModal);
    WindowPlacement::centre(*about, parent);
    about->show();
}

SettingsTabViewController* AppDelegate::preferencesWindow() const {
    return static_cast<SettingsTabViewController*>(preferences_.data());
}

void AppDelegate::openPreferences(EPropertyGroupID tab, std::optional<EPropertySubGroupID> group) {
    if (!root_) {
        return;
    }
    if (SettingsTabViewController* open = preferencesWindow()) {
        open->selectTab(tab);
        open->raise();
        open->activateWindow();
        return;
    }
    finishLaunch();
    QWidget* parent =
        mainWindow_ && mainWindow_->isVisible() ? static_cast<QWidget*>(mainWindow_.get()) : loginWC_.get();
    SettingsTabViewController::Services services;
    services.settings = &root_->settings();
    services.hotKeys = root_->hotKeys();
    services.properties = root_->properties();
    services.notifications = root_->notifications();
    services.makeRssPage = [center = root_->notifications()]() -> QWidget* {
        return new RssPropertiesViewController(center);
    };
    services.showDocuments =
        [context = root_->panelContext()](QWidget& over, std::int32_t productID,
                                          SettingsTabViewController::Services::Subscribe subscribe) {
            showProductDocuments(context, over, productID, std::move(subscribe));
        };
    auto* window = new SettingsTabViewController(std::move(services), tab, group, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    // A theme change replaces the window by one in the new colours, on the
    // tab it showed.
    // The old one is closed (and goes) by then.
    window->reopen = [this](EPropertyGroupID shownTab) {
        preferences_ = nullptr;
        openPreferences(shownTab);
    };
    preferences_ = window;
    window->viewWillAppear();
    WindowPlacement::centre(*window, parent);
    window->show();
    window->raise();
    window->activateWindow();
}

namespace {

// The reason of a stop in the user's words: the library's key, or its own text.
QString lossReasonText(const std::string& reason, const LocalizationSettings& wording) {
    return QString::fromStdString(LoginViewController::extractMessage(
        LocalizationUtils::loginFailureText(std::string_view(reason), wording)));
}

} // namespace

// A session that ends while the main window is open (the server went away, a
// reconnect gave up) brings the login window back over the main window, with
// the reason in its strip: the user logs in again, or as someone else.
void AppDelegate::followConnectionLoss() {
    if (!factories_.loginWindow) {
        return;
    }
    const auto& center = session_.notifications();
    stopObserver_ = observe(center, SessionNotification::connectionStop(), [this](const Notification& n) {
        assertOnMainThread();
        if (const auto* message = n.objectAs<std::optional<std::string>>(); message && *message) {
            lastStopReason_ = **message;
        } else if (const auto* plain = n.objectAs<std::string>()) {
            lastStopReason_ = *plain;
        } else {
            lastStopReason_.reset();
        }
        // The fall came first and its login shows the general text: it gets
        // the reason now.
        auto* window = dynamic_cast<LoginWindowController*>(lossWithoutReason_.data());
        lossWithoutReason_ = nullptr;
        if (window != nullptr && window->isVisible() && lastStopReason_ &&
            !window->contentViewController()->isTryLogin) {
            // The user's own logout (the session tells the fall first): the
            // general text of a lost connection goes.
            if (*lastStopReason_ == kLogoutByUserReason) {
                window->contentViewController()->clearConnectionLost();
            } else {
                window->contentViewController()->showConnectionLost(
                    lossReasonText(*lastStopReason_, *session_.localizationSettings()));
            }
            lastStopReason_.reset();
        }
    });
    lossObserver_ =
        observe(center, SessionNotification::connectionStatusDidChanged(), [this](const Notification& n) {
            assertOnMainThread();
            const auto* status = n.objectAs<SessionStatus>();
            if (status && *status == SessionStatus::connecting) {
                // A new session: what the last one ended with is told no more.
                lastStopReason_.reset();
                lossWithoutReason_ = nullptr;
                passwordChanged_ = false;
            }
            if (status && *status == SessionStatus::passwordChanged) {
                passwordChanged_ = true;
            }
            if (!status || *status != SessionStatus::empty || !mainWindow_ || !mainWindow_->isVisible()) {
                return;
            }
            if (loginWC_ && loginWC_->isVisible()) {
                return;
            }
            // The session ended under the main window: its layout is kept
            // before the login comes over it.
            saveWorkspace();
            // The user changed the login password, which ends the session:
            // nothing was lost. The box that tells of the change brings the
            // login with its OK; without it the login comes at once.
            if (std::exchange(passwordChanged_, false)) {
                lastStopReason_.reset();
                lossWithoutReason_ = nullptr;
                if (!passwordChangedBoxShown()) {
                    showLoginWindow();
                }
                return;
            }
            showLoginWindow();
            // The user's own logout: the login window, with nothing lost to tell.
            const bool byUser = lastStopReason_ && *lastStopReason_ == kLogoutByUserReason;
            auto* window = dynamic_cast<LoginWindowController*>(loginWC_.get());
            if (window == nullptr || byUser) {
                lastStopReason_.reset();
                return;
            }
            const QString reason = lastStopReason_
                                       ? lossReasonText(*lastStopReason_, *session_.localizationSettings())
                                       : QString();
            // No stop seen yet: its reason follows.
            lossWithoutReason_ = lastStopReason_ ? nullptr : loginWC_.get();
            lastStopReason_.reset();
            window->contentViewController()->showConnectionLost(reason);
            SoundManager::shared().playSound(SoundManager::ESoundType::connectionLost);
        });
}

void AppDelegate::showLoginWindow() {
    if (!factories_.loginWindow || !root_) {
        return;
    }
    loginWC_ = factories_.loginWindow(*root_);
    if (loginWC_) {
        // Over the panels after a lost connection, else where the user looks.
        WindowPlacement::centre(*loginWC_,
                                mainWindow_ && mainWindow_->isVisible() ? mainWindow_.get() : nullptr);
        loginWC_->show();
        loginWC_->raise();
        loginWC_->activateWindow();
    }
}

} // namespace quantelo
