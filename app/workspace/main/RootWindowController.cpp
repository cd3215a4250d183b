#include "workspace/main/RootWindowController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/UserDefaults.h"
#include "session/Session.h"
#include "settings/SoundManager.h"
#include "theme/Colors.h"
#include "workspace/BaseViewController.h"
#include "workspace/PanelPermission.h"
#include "workspace/WorkspaceManager.h"
#include "workspace/main/RootViewController.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <regex>

namespace quantelo {

namespace {

constexpr std::string_view kOrderEntryKind = "OrderEntryViewController";
constexpr std::string_view kOrderEntryNameKey = "panel.menu.OrderEntry";

} // namespace

std::string pointText(const QPointF& point) {
    const auto number = [](double value) {
        char text[64];
        std::snprintf(text, sizeof text, "%g", value);
        return std::string(text);
    };
    return "{" + number(point.x()) + ", " + number(point.y()) + "}";
}

std::optional<QPointF> pointFromText(std::string_view text) {
    static const std::regex pattern(R"(^\s*\{\s*([-+0-9.eE]+)\s*,\s*([-+0-9.eE]+)\s*\}\s*$)");
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_match(text.begin(), text.end(), match, pattern)) {
        return std::nullopt;
    }
    try {
        return QPointF(std::stod(match[1].str()), std::stod(match[2].str()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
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

RootWindowController::RootWindowController(QMainWindow& window, Options options)
    : window_(&window), options_(options) {
    rootView_ = new RootViewController(openPanels);
    window.setCentralWidget(rootView_);
    windowDidLoad();
}

RootWindowController::~RootWindowController() {
    observers_.clear();
    if (window_) {
        window_->removeEventFilter(this);
        // The root view's containers leave the open-panel lists before they go.
        delete window_->takeCentralWidget();
    }
}

RootViewController* RootWindowController::rootView() const { return rootView_; }

std::shared_ptr<const Account> RootWindowController::mainAccount() {
    const std::shared_ptr<DataCache> cache = SessionShared().dataCache();
    return cache ? cache->mainUsersAccount() : nullptr;
}

void RootWindowController::windowDidLoad() {
    SoundManager::shared().playSound(SoundManager::ESoundType::wellcome);
    QMainWindow& window = *window_;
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
    const std::shared_ptr<NotificationCenter>& center = NotificationCenter::defaultCenter();
    observers_.push_back(
        observe(center, shouldOpenTabInWindowNotification,
                [this](const Notification& notification) { openPanelWindow(notification); }));
}

bool RootWindowController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Close) {
        // Closing the main window quits, after the quit routine.
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::quit(); });
    }
    return QObject::eventFilter(watched, event);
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

void RootWindowController::showPanelLimitAlert(const QString& panelName) {
    if (openPanels.limitAlert) {
        openPanels.limitAlert(panelName);
    } else {
        quantelo::showPanelLimitAlert(panelName);
    }
}

void RootWindowController::openPanelWindow(const Notification& notification) { (void)notification; }

void RootWindowController::restoreDetachedWindows() {}

bool RootWindowController::saveState() {
    if (saved_ || !window_) {
        return false;
    }
    saved_ = true;
    const std::shared_ptr<WorkspaceManager>& manager = WorkspaceManager::shared();
    bool written = false;
    // A window shown before any logon restored nothing: the stored layout stays.
    if (manager && rootView_ && rootView_->restoredForAccount) {
        written = manager->save([this, &manager](Workspace& current, const std::string& folder) {
            bool stored = true;
            if (rootView_) {
                stored = rootView_->saveMainWindowState(current, *manager, folder);
            }
            current.opendWindows.clear();
            return stored;
        });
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
