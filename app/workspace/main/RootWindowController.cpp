#include "workspace/main/RootWindowController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "controls/buttons/Alert.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/QueueAffinity.h"
#include "platform/UserDefaults.h"
#include "platform/WindowPlacement.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "workspace/containers/BaseWindowController.h"
#include "workspace/containers/PanelPermission.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/main/RootViewController.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/LockPanelViewController.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/WindowObject.h"
#include "workspace/records/WorkspaceManager.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <regex>

namespace quantelo {

namespace {

constexpr std::string_view kOrderEntryKind = "OrderEntryViewController";
constexpr std::string_view kOrderEntryNameKey = "panel.menu.OrderEntry";
constexpr std::string_view kChangePasswordKind = "ChangePasswordViewController";

} // namespace

std::string pointText(const QPointF& point) {
    // Six significant digits as "%g" writes them, with "." whatever the
    // machine's locale: the text is stored and read back on any machine.
    const auto number = [](double value) {
        char text[64];
        const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
        return std::string(text, written.ptr);
    };
    std::string text = "{";
    text += number(point.x());
    text += ", ";
    text += number(point.y());
    text += '}';
    return text;
}

std::optional<QPointF> pointFromText(std::string_view text) {
    static const std::regex pattern(R"(^\s*\{\s*([-+0-9.eE]+)\s*,\s*([-+0-9.eE]+)\s*\}\s*$)");
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_match(text.begin(), text.end(), match, pattern)) {
        return std::nullopt;
    }
    const auto number = [](const auto& part) -> std::optional<double> {
        const char* first = &*part.first;
        const char* last = first + part.length();
        if (first != last && *first == '+') {
            ++first;
        }
        double value = 0;
        const auto read = std::from_chars(first, last, value);
        if (read.ec != std::errc() || read.ptr != last) {
            return std::nullopt;
        }
        return value;
    };
    const std::optional<double> x = number(match[1]);
    const std::optional<double> y = number(match[2]);
    if (!x || !y) {
        return std::nullopt;
    }
    return QPointF(*x, *y);
}

PanelWindowAnswer checkPanelWindowLimit(std::string_view kind, const OpenPanels& openPanels,
                                        const Account* mainAccount) {
    if (kind == kOrderEntryKind) {
        if (mainAccount == nullptr || mainAccount->rules.orderEntryPanelCount.empty()) {
            return {true, {}};
        }
        const std::int64_t limit = mainAccount->rules.orderEntryPanelCount.front();
        if (limit >= 0 && openPanels.countOpen(kind) >= limit) {
            return {false, kOrderEntryNameKey};
        }
        return {true, {}};
    }
    const std::span<const PanelRuleKind> limited = limitedPanelKinds();
    const auto row = std::find_if(limited.begin(), limited.end(),
                                  [kind](const PanelRuleKind& entry) { return entry.kind == kind; });
    if (kind.empty() || row == limited.end()) {
        return {true, {}};
    }
    if (mainAccount == nullptr) {
        return {false, {}};
    }
    const std::vector<std::int64_t>& limits = mainAccount->rules.*(row->limits);
    if (limits.empty()) {
        return {false, {}};
    }
    const std::int64_t limit = limits.front();
    if (limit >= 0 && openPanels.countOpen(kind) >= limit) {
        return {false, row->nameKey};
    }
    return {true, {}};
}

QRectF centredFrame(const QPointF& centre, const QSizeF& size) {
    return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
}

// Widens a new panel window, about its centre, by what its loaded view
// lacks to show its texts whole: no wider than its screen's available area
// takes with its border, and moved to lie whole on that area.
void widenForWholeTexts(TabWindowController& window, BaseViewController& panel) {
    const double lacking = std::ceil(panel.widthShortOfWholeTexts());
    if (lacking <= 0) {
        return;
    }
    QRectF frame = window.windowFrame();
    const double width = frame.width() + lacking;
    frame.adjust(-(width - frame.width()) / 2, 0, (width - frame.width()) / 2, 0);
    const QRect outer = WindowPlacement::outerFrame(frame.toRect());
    const QRect fitted = WindowPlacement::contentOf(
        WindowPlacement::fittedOnScreens(outer, WindowPlacement::availableScreens()));
    if (fitted.width() <= window.width()) {
        return;
    }
    window.setWindowFrame(QRectF(fitted));
}

// Widens the window now and again as the panel's first rows come in, for as
// long as nobody else changed its width.
void widenWhileUntouched(const QPointer<TabWindowController>& window,
                         const QPointer<BaseViewController>& panel, int expectedWidth, std::size_t pass) {
    static constexpr int delays[] = {0, 250, 1000, 3000};
    if (!window || !panel || window->contentPanel() != panel || window->width() != expectedWidth) {
        return;
    }
    widenForWholeTexts(*window, *panel);
    if (pass + 1 < std::size(delays)) {
        const int width = window->width();
        QTimer::singleShot(delays[pass + 1], window, [window, panel, width, pass] {
            widenWhileUntouched(window, panel, width, pass + 1);
        });
    }
}

RootWindowController::RootWindowController(QMainWindow& window, Options options)
    : window_(&window), options_(options) {
    openPanels.registry = options_.registry;
    if (options_.notifications) {
        openPanels.notifications = options_.notifications;
    }
    rootView_ = new RootViewController(openPanels);
    window.setCentralWidget(rootView_);
    windowDidLoad();
}

RootWindowController::~RootWindowController() {
    observers_.clear();
    // The windows use the open-panel lists, which go with this controller.
    const std::vector<QPointer<TabWindowController>> windows = openPanels.opendTabWindowsList;
    for (const QPointer<TabWindowController>& detached : windows) {
        if (detached) {
            detached->close();
        }
    }
    if (window_) {
        window_->removeEventFilter(this);
        // The root view's containers leave the open-panel lists before they go.
        delete window_->takeCentralWidget();
    }
}

RootViewController* RootWindowController::rootView() const { return rootView_; }

void RootWindowController::windowDidLoad() {
    QMainWindow& window = *window_;
    BaseWindowController::applyWindowAppearance(window);
    if (const QColor& border = Colors::shared().oeBorderColor(); border.isValid()) {
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, border);
        window.setPalette(palette);
    }
    window.installEventFilter(this);
    if (options_.startUserInnerVersionNumber < 5) {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    } else {
        restoreFrame();
    }
    restoreDetachedWindows();
    window.setAccessibleName(QStringLiteral("RootWindow"));
    window.setObjectName(QStringLiteral("RootWindow"));
    observers_.push_back(observe(openPanels.notifications, shouldOpenTabInWindowNotification,
                                 [this](const Notification& notification) {
                                     assertOnMainThread();
                                     openPanelWindow(notification);
                                 }));
}

bool RootWindowController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::WindowStateChange) {
        followMainWindowState();
    }
    if (watched == window_ && event->type() == QEvent::Close) {
        // A second close while the quit's save asks: the quit under way
        // closes the window and quits once answered.
        if (quitSaving_) {
            event->ignore();
            return true;
        }
        // Closing the main window quits. The workspace is saved first, while
        // every panel window is still open: the quit closes them all, and a
        // closed window leaves the list that is saved.
        const QPointer<RootWindowController> self(this);
        const QPointer<QObject> window(watched);
        const bool quitting = saveStateForQuit();
        if (!self || !window) {
            // The window went while the quit's box asked (another logon took
            // its place): nothing is left to quit, and the event is over.
            return true;
        }
        if (!quitting) {
            // The user keeps the terminal running: the window stays.
            event->ignore();
            return true;
        }
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::quit(); });
    }
    return QObject::eventFilter(watched, event);
}

void RootWindowController::followMainWindowState() {
    // The panel windows are minimised with the main window, and those come
    // back with it; one the user minimised alone stays so.
    if (window_->isMinimized()) {
        for (const QPointer<TabWindowController>& detached : openPanels.opendTabWindowsList) {
            if (detached && detached->isVisible() && !detached->isMinimized()) {
                detached->setWindowState(detached->windowState() | Qt::WindowMinimized);
                minimisedWithMainWindow_.push_back(detached);
            }
        }
        return;
    }
    const std::vector<QPointer<TabWindowController>> minimised = std::move(minimisedWithMainWindow_);
    minimisedWithMainWindow_.clear();
    for (const QPointer<TabWindowController>& detached : minimised) {
        if (detached && detached->isMinimized()) {
            detached->setWindowState(detached->windowState() & ~Qt::WindowMinimized);
            detached->show();
        }
    }
}

void RootWindowController::restoreFrame() {
    const UserDefaults& defaults = options_.defaults ? *options_.defaults : UserDefaults::standard();
    const std::optional<std::string> stored = defaults.stringForKey(frameAutosaveName);
    if (stored) {
        window_->restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(*stored)));
    }
}

void RootWindowController::saveFrame() {
    UserDefaults& defaults = options_.defaults ? *options_.defaults : UserDefaults::standard();
    defaults.setString(window_->saveGeometry().toBase64().toStdString(), frameAutosaveName);
}

std::unique_ptr<Alert>
RootWindowController::makePanelLimitAlert(const QString& panelName,
                                          const std::shared_ptr<AlertEnvironment>& environment) {
    auto alert = std::make_unique<Alert>(AlertStyle::alertStyle, environment);
    alert->setObjectName(QStringLiteral("PanelLimitAlert"));
    const std::string format =
        LanguageSwitch::localizedString("workspace.LimitOfAvailablePanelsHasBeenReached",
                                        "The limit of available %@ panels has been reached.");
    const std::string name = panelName.toStdString();
    alert->setMessage(QString::fromStdString(fillLocalizedFormat(format, {name})));
    alert->imageName = currentColorTheme() == ColorTheme::dark ? QStringLiteral("infoIconSmallDark")
                                                               : QStringLiteral("infoIconSmallLight");
    return alert;
}

void RootWindowController::showPanelLimitAlert(const QString& panelName) {
    if (openPanels.limitAlert) {
        openPanels.limitAlert(panelName);
        return;
    }
    // From the notification that asked for the window: the box does not wait.
    makePanelLimitAlert(panelName, openPanels.alertEnvironment()).release()->present(window_);
}

void RootWindowController::openPanelWindow(const Notification& notification) {
    BaseViewController* panel = nullptr;
    if (const auto* posted = notification.objectAs<BaseViewController*>()) {
        panel = *posted;
    }
    // Anything else (no object, a window, another type) is not a panel to show.
    if (panel == nullptr || !window_) {
        return;
    }
    const std::string kind = registryName(panel).value_or(std::string());
    const std::shared_ptr<const Account> account =
        openPanels.mainAccount ? openPanels.mainAccount() : nullptr;
    const PanelWindowAnswer answer = checkPanelWindowLimit(kind, openPanels, account.get());
    if (!answer.open) {
        if (!answer.limitNameKey.empty()) {
            showPanelLimitAlert(QString::fromStdString(localized(answer.limitNameKey)));
        }
        discardPostedPanel(panel);
        return;
    }
    const QSizeF size = panel->decodedWindowSize.value_or(QSizeF(panel->size()));
    std::optional<QPointF> centre;
    if (const auto* text = notification.userInfoValue<std::string>(locationInWindowKey)) {
        centre = pointFromText(*text);
    } else if (const auto* point = notification.userInfoValue<QPoint>("point")) {
        centre = QPointF(*point);
    }
    const QRectF frame = newPanelFrame(centre, size);
    // The main window owns its panel windows: they stay above it and go
    // and come back with it.
    auto* detached = new TabWindowController(&openPanels, window_);
    detached->setContentViewController(panel);
    detached->showWithFrame(frame);
    const bool* fullScreen = notification.userInfoValue<bool>(performFullScreenModeKey);
    if (fullScreen != nullptr && *fullScreen) {
        detached->showFullScreen();
        detached->windowDidEnterFullScreen();
    } else if (!panel->decodedWindowSize) {
        // A panel without a size of its own opens at a default one: the
        // window grows, once the panel's view is loaded and shown, to what
        // its columns need, and again as the first rows come in.
        widenWhileUntouched(detached, panel, detached->width(), 0);
    }
    if (panelClassName(*panel) == kChangePasswordKind) {
        if (changePasswordWindowController) {
            changePasswordWindowController->close();
        }
        changePasswordWindowController = detached;
    }
}

QRectF RootWindowController::newPanelFrame(const std::optional<QPointF>& centre, const QSizeF& size) const {
    // The frames are the contents'; each window's title bar and border go round its own.
    const auto outer = [](const QRectF& content) { return WindowPlacement::outerFrame(content.toRect()); };
    const QList<QRect> screens = WindowPlacement::availableScreens();
    QRect placed;
    if (centre) {
        placed = WindowPlacement::fittedOnScreens(outer(centredFrame(*centre, size)), screens);
    } else {
        // A panel from a menu: centred on the main window, then down and to
        // the right of the panel windows already there.
        const QRectF main = window_->frameGeometry();
        QList<QRect> open;
        for (const QPointer<TabWindowController>& detached : openPanels.opendTabWindowsList) {
            // A window about to show (over a main window not yet on screen) counts.
            if (detached && !detached->isMinimized()) {
                open.push_back(outer(detached->windowFrame()));
            }
        }
        placed = WindowPlacement::cascaded(outer(centredFrame(main.center(), size)), open, screens);
    }
    return QRectF(WindowPlacement::contentOf(placed));
}

void RootWindowController::discardPostedPanel(BaseViewController* panel) {
    // A panel nobody holds (a torn-off tab, a new panel) is not kept alive.
    if (panel->parent() == nullptr) {
        panel->deleteLater();
    }
}

void RootWindowController::restoreDetachedWindows() {
    const std::shared_ptr<const Account> account =
        openPanels.mainAccount ? openPanels.mainAccount() : nullptr;
    const std::shared_ptr<WorkspaceManager> manager = rootView_ ? rootView_->workspaces() : nullptr;
    const WorkspacePtr current = manager ? manager->ensureLoaded().currentWorkspace() : nullptr;
    if (!account || !current || options_.registry == nullptr) {
        return;
    }
    const std::string folder = WorkspaceManager::folderPath() + "/";
    for (const WindowObjectPtr& entry : current->opendWindows) {
        if (!entry || entry->contentClassName.empty()) {
            continue;
        }
        std::unique_ptr<BaseViewController> panel;
        if (mayRestorePanel(entry->contentClassName, openPanels, *account)) {
            try {
                std::string keptAside;
                std::vector<std::string> leftOut;
                bool notRead = false;
                panel = makeController(*options_.registry, *entry, folder, &keptAside, &leftOut, &notRead);
                const QString displayName =
                    QString::fromStdString(PanelRegistry::displayName(entry->contentClassName));
                if (!leftOut.empty()) {
                    openPanels.notePartlyReadPanel(displayName, leftOut);
                } else if (!keptAside.empty() || notRead) {
                    openPanels.noteUnreadablePanel(displayName);
                }
            } catch (const std::exception&) {
                panel.reset();
            }
        }
        // Locked, or not made here: a placeholder keeping the stored bytes.
        if (!panel) {
            auto placeholder = std::make_unique<LockPanelViewController>(*entry, folder);
            if (!placeholder->lockedDataPath.empty()) {
                manager->noteFileRead(placeholder->lockedDataPath);
            }
            if (placeholder->lockedDataUnreadable) {
                openPanels.noteUnreadablePanel(
                    QString::fromStdString(PanelRegistry::displayName(entry->contentClassName)));
            }
            panel = std::move(placeholder);
        }
        panel->id = entry->id;
        auto* detached = new TabWindowController(&openPanels, window_);
        detached->setContentViewController(panel.release());
        detached->isWindowOnTop = entry->windowIsOnTop;
        detached->showWithFrame(entry->contentFrame);
    }
}

bool RootWindowController::saveWorkspace() {
    if (saved_ || !window_) {
        return false;
    }
    const std::shared_ptr<WorkspaceManager> manager = rootView_ ? rootView_->workspaces() : nullptr;
    // A window shown before any logon restored nothing: the stored layout stays.
    if (!manager || !rootView_ || !rootView_->restoredForAccount) {
        return false;
    }
    const std::vector<QPointer<TabWindowController>> saving = openPanels.opendTabWindowsList;
    return manager->save([this, &manager, &saving](Workspace& current, const std::string& folder) {
        bool stored = true;
        if (rootView_) {
            stored = rootView_->saveMainWindowState(current, *manager, folder);
        }
        current.opendWindows.clear();
        for (const QPointer<TabWindowController>& detached : saving) {
            BaseViewController* panel = detached ? detached->contentPanel() : nullptr;
            if (panel == nullptr) {
                continue;
            }
            auto entry = std::make_shared<WindowObject>();
            entry->contentFrame = detached->windowFrame();
            entry->windowIsOnTop = detached->windowIsOnTop();
            stored = saveController(*entry, *panel, *manager, folder) && stored;
            // A panel that is not stored (a dialog) leaves no nameless record.
            if (!entry->contentClassName.empty()) {
                current.opendWindows.push_back(entry);
            }
        }
        return stored;
    });
}

bool RootWindowController::saveState() {
    if (saved_ || !window_) {
        return false;
    }
    return closeAfterSave(saveWorkspace());
}

bool RootWindowController::saveStateForQuit() {
    if (saved_ || !window_) {
        // Saved and closed already: nothing is left to ask.
        return true;
    }
    // A second quit while the first one asks waits for its answer.
    if (quitSaving_) {
        return false;
    }
    quitSaving_ = true;
    // A copy: the question may outlive this controller (its window goes
    // while the box is open).
    const std::function<QuitSaveAnswer(const QuitUnsaved&)> ask = options_.quitSaveFailed;
    const QPointer<RootWindowController> self(this);
    for (;;) {
        QuitUnsaved unsaved;
        bool written = false;
        {
            // What the run could not save is tried again first: the disk may
            // have room by now. A file refused again stays on the list the
            // box shows, told there, not by the run's notice; it is not the
            // layout's failure.
            const SaveFailureCapture again(static_cast<bool>(ask));
            writeUnsavedFilesAgain();
        }
        {
            // Told by the quit's own words, not the run's notice.
            const SaveFailureCapture capture(static_cast<bool>(ask));
            written = saveWorkspace();
            if (!written) {
                unsaved.layout = capture.first();
            }
        }
        unsaved.files = unsavedFiles();
        const QuitSaveAnswer answer = ask && (unsaved.layout || !unsaved.files.empty())
                                          ? ask(unsaved)
                                          : QuitSaveAnswer::quitWithoutSaving;
        if (!self) {
            return true;
        }
        if (answer == QuitSaveAnswer::tryAgain && window_) {
            continue;
        }
        quitSaving_ = false;
        if (answer == QuitSaveAnswer::keepRunning && window_) {
            return false;
        }
        if (window_) {
            closeAfterSave(written);
        }
        return true;
    }
}

bool RootWindowController::closeAfterSave(bool written) {
    // The list as it is now: closing a window takes it out.
    const std::vector<QPointer<TabWindowController>> saving = openPanels.opendTabWindowsList;
    saved_ = true;
    // The tabs a restore has not made yet are in the file as they were read:
    // the closing workspace makes none of them.
    openPanels.restoreQueue->drop();
    // The windows close once their panels are stored; a window without a
    // panel stays open.
    for (const QPointer<TabWindowController>& detached : saving) {
        if (detached && detached->contentPanel() != nullptr) {
            detached->close();
        }
    }
    saveFrame();
    if (rootView_) {
        rootView_->viewWillDisappear();
    }
    window_->removeEventFilter(this);
    window_->close();
    openPanels.openedTabItemsList.clear();
    openPanels.opendTabWindowsList.clear();
    return written;
}

} // namespace quantelo
