#include "workspace/main/RootViewController.h"

#include "workspace/containers/CollectionViewController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/QLButton.h"
#include "controls/inputs/EventStringValidator.h"
#include "controls/views/ColoredView.h"
#include "controls/views/ImageUtils.h"
#include "controls/views/TransientPopover.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/LogonMessage.h"
#include "platform/AppFolders.h"
#include "platform/JsonFileStore.h"
#include "platform/MainQueue.h"
#include "platform/NamedImage.h"
#include "platform/QueueAffinity.h"
#include "session/connection/SessionNotification.h"
#include "session/connection/TimeoutUtil.h"
#include "settings/HotKeyInputMonitor.h"
#include "settings/HotKeyManager.h"
#include "settings/PreferencesOpener.h"
#include "settings/Settings.h"
#include "settings/SoundManager.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "workspace/PanelContext.h"
#include "workspace/containers/ControlView.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/PanelPermission.h"
#include "workspace/containers/PreviewWindow.h"
#include "workspace/containers/SplitViewController.h"
#include "workspace/containers/TabContainerStore.h"
#include "workspace/containers/TabItem.h"
#include "workspace/containers/TabViewController.h"
#include "workspace/main/IEventLogFile.h"
#include "workspace/main/TimeZoneController.h"
#include "workspace/main/WorkspaceView.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/WindowObject.h"
#include "workspace/records/WorkspaceManager.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

#include <chrono>

namespace quantelo {

namespace {

constexpr const char* kSelectedTimeZoneFile = "SelectedTimeZone";
// The panel the footer's event log button opens.
constexpr const char* kEventLogPanelKind = "EventLogTableViewController";
// The protocol message log the typed sequence opens.
constexpr const char* kFullMessageLogPanelKind = "FullLoggingTableViewController";
#ifndef QUANTELO_MESSAGE_LOG_SEQUENCE
#error "QUANTELO_MESSAGE_LOG_SEQUENCE (the build's typed sequence) is not set"
#endif
constexpr const char* kFullMessageLogSequence = QUANTELO_MESSAGE_LOG_SEQUENCE;
// How long the inactivity warning waits for an answer.
constexpr int kInactivityAlertSeconds = 30;

QString rootViewText(std::string_view key, std::string_view english) {
    return QString::fromStdString(LanguageSwitch::localizedString(key, english));
}

void setRootBackground(QWidget* widget, const QColor& color) {
    if (widget == nullptr || !color.isValid()) {
        return;
    }
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Watches the workspace area's split view: a pane added or taken away may
// empty the workspace or fill it.
class SplitContentWatcher : public QObject {
public:
    SplitContentWatcher(QObject* parent, std::function<void()> changed)
        : QObject(parent), changed_(std::move(changed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) {
            QTimer::singleShot(0, this, changed_);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> changed_;
};

} // namespace

RootViewController::RootViewController(OpenPanels& openPanels, QWidget* parent)
    : QWidget(parent), openPanels_(openPanels),
      workspaces_(openPanels.registry ? openPanels.registry->context().workspaces : nullptr) {
    openPanels_.mainAccount = [this] { return mainAccount(); };
    installInputMonitor();
    setObjectName(QStringLiteral("RootView"));
    mainView = this;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    toolBarContainer = new QWidget(this);
    toolBarContainer->setObjectName(QStringLiteral("toolBarContainer"));
    column->addWidget(toolBarContainer);
    toolBarDivider = new ColoredView(this);
    toolBarDivider->setFixedHeight(1);
    column->addWidget(toolBarDivider);
    if (workspaces_) {
        workspaceView = new WorkspaceView(workspaces_->ensureLoaded(), this);
        column->addWidget(workspaceView);
    }

    containerView = new QWidget(this);
    containerView->setObjectName(QStringLiteral("containerView"));
    auto* area = new QGridLayout(containerView);
    area->setContentsMargins(0, 0, 0, 0);
    auto* hint = new QWidget(containerView);
    hint->setObjectName(QStringLiteral("addNewPanelHint"));
    auto* hintColumn = new QVBoxLayout(hint);
    addNewPanelButton = new QPushButton(QStringLiteral("+"), hint);
    addNewPanelButton->setObjectName(QStringLiteral("addNewPanelButton"));
    addNewPanelButton->setCheckable(true);
    addNewPanelButton->setFixedSize(48, 48);
    addNewPanelLabel = new QLabel(hint);
    addNewPanelLabel->setObjectName(QStringLiteral("addNewPanelLabel"));
    addNewPanelLabel->setAlignment(Qt::AlignCenter);
    hintColumn->addWidget(addNewPanelButton, 0, Qt::AlignHCenter);
    hintColumn->addWidget(addNewPanelLabel, 0, Qt::AlignHCenter);
    area->addWidget(hint, 0, 0, Qt::AlignCenter);
    column->addWidget(containerView, 1);

    dividerView = new QWidget(this);
    dividerView->setFixedHeight(1);
    column->addWidget(dividerView);
    footerView = new ColoredView(this);
    footerView->setObjectName(QStringLiteral("footerView"));
    footerView->setFixedHeight(26);
    auto* footer = new QHBoxLayout(footerView);
    footer->setContentsMargins(8, 0, 8, 0);
    eventLogBtn = new QPushButton(footerView);
    eventLogBtn->setObjectName(QStringLiteral("eventLogBtn"));
    updateButton = new QPushButton(rootViewText("panel.checkForUpdates", "Check for updates"), footerView);
    updateButton->setObjectName(QStringLiteral("updateButton"));
    tradingPasswordBtn = new QPushButton(footerView);
    tradingPasswordBtn->setObjectName(QStringLiteral("tradingPasswordBtn"));
    timeBtn = new QPushButton(footerView);
    timeBtn->setObjectName(QStringLiteral("timeBtn"));
    timeBtn->setFlat(true);
    for (QPushButton* button : {eventLogBtn.data(), updateButton.data(), tradingPasswordBtn.data()}) {
        button->setFlat(true);
        footer->addWidget(button);
        // Each shows once something stands behind it.
        button->hide();
    }
    footer->addStretch(1);
    footer->addWidget(timeBtn);
    column->addWidget(footerView);

    connect(addNewPanelButton, &QPushButton::clicked, this, [this] { addNewPanel(addNewPanelButton); });
    connect(eventLogBtn, &QPushButton::clicked, this, [this] { toggleEventLog(eventLogBtn); });
    connect(timeBtn, &QPushButton::clicked, this, [this] { showTimeZones(timeBtn); });
    connect(tradingPasswordBtn, &QPushButton::clicked, this,
            [this] { toggleTradingLock(tradingPasswordBtn); });
    connect(updateButton, &QPushButton::clicked, this, [this] {
        if (checkForUpdates) {
            checkForUpdates();
        }
    });
    viewDidLoad();
}

RootViewController::~RootViewController() {
    clockTimer_.stop();
    observers_.clear();
    // The tab containers leave the open-panel lists while the lists still exist.
    delete splitVC.data();
}

void RootViewController::installInputMonitor() {
    if (!openPanels_.registry || !openPanels_.registry->context().hotKeys) {
        return;
    }
    const PanelContext& context = openPanels_.registry->context();
    // Hot keys see every key-down and mouse-down of the application first;
    // the filter goes with the root view.
    auto* monitor = new HotKeyInputMonitor(context.hotKeys, this);
    monitor->setNotifications(context.notifications);
    // The last character opens the log after the key's own handling.
    QPointer<RootViewController> self(this);
    monitor->setValidator(std::make_unique<EventStringValidator>(fullMessageLogSequence(), [self] {
        QTimer::singleShot(0, self, [self] {
            if (self) {
                self->openFullMessageLog();
            }
        });
    }));
    qApp->installEventFilter(monitor);
    // The panels of the window the user works in answer hot keys, floating
    // windows' as the main window's (full-screen panels go through their
    // host). Without a panel the root view answers the main window's own.
    context.hotKeys->setMainWindow(this);
}

void RootViewController::setServices(RootViewServices services) {
    assertOnMainThread();
    services_ = std::move(services);
    if (!services_.sessionTimeout) {
        return;
    }
    // The countdown runs out on a pool thread; the warning is the main
    // thread's, while the view lives.
    QPointer<RootViewController> self(this);
    services_.sessionTimeout->setExceededClosure([self] {
        MainQueue::async([self] {
            assertOnMainThread();
            if (self) {
                self->showInactivityAlert();
            }
        });
    });
}

void RootViewController::viewDidLoad() {
    restoreSelectedTimeZone();
    if (workspaceView) {
        workspaceView->setVisible(workspaces_ && workspaces_->ensureLoaded().workspaces.size() != 1);
    }
    rebuildSplitView();
    // The clock: its first text now, then every second.
    clockTimer_.setInterval(std::chrono::seconds(1));
    connect(&clockTimer_, &QTimer::timeout, this, [this] {
        assertOnMainThread();
        updateClock();
    });
    updateClock();
    clockTimer_.start();
    addNewPanelLabel->setText(rootViewText("panel.addNewLabel", "Add a panel"));
    eventLogBtn->setText(rootViewText("panel.EventLog.NamePanel", "Event log"));
    eventLogBtn->setToolTip(eventLogBtn->text());
    // Shown once the registry makes the event log panel.
    eventLogBtn->setVisible(openPanels_.registry != nullptr &&
                            openPanels_.registry->factory(kEventLogPanelKind) != nullptr);
    tradingPasswordBtn->setText(QString());
    tradingPasswordBtn->setFixedSize(24, 20);
    // Shown while the session lets the button lock it.
    tradingPasswordBtn->setVisible(openPanels_.registry != nullptr &&
                                   openPanels_.registry->context().connection.setTradingUnlocked != nullptr);
    updateTradingLockButton();
    const std::shared_ptr<NotificationCenter>& center = openPanels_.notifications;
    observers_.push_back(
        observe(center, std::string(didChangeCurrentWorkspaceNotification), [this](const Notification&) {
            assertOnMainThread();
            rebuildSplitView();
        }));
    observers_.push_back(observeColorTheme([this](const Notification&) {
        assertOnMainThread();
        applyTheme();
    }));
    observers_.push_back(
        observe(center, SessionNotification::tradingLockStatusChanged(), [this](const Notification&) {
            assertOnMainThread();
            updateTradingLockButton();
        }));
    observers_.push_back(observe(center, "lockTradingPopoverClosed", [this](const Notification&) {
        assertOnMainThread();
        closeTradingPasswordPopover();
    }));
    // A fall of the connection, or the start of a reconnection, keeps the
    // session's events and instruments.
    observers_.push_back(observe(center, SessionNotification::connectionStatusDidChanged(),
                                 [this](const Notification& notification) {
                                     assertOnMainThread();
                                     if (const auto* status = notification.objectAs<SessionStatus>()) {
                                         handleConnectionStatus(*status);
                                     }
                                 }));
    // A reconnection that ended: its sound (the broker-message road shows
    // its message).
    observers_.push_back(observe(center, SessionNotification::endOfReconnect(), [](const Notification&) {
        assertOnMainThread();
        SoundManager::shared().playSound(SoundManager::ESoundType::connectionEstablished);
    }));
    observers_.push_back(
        observe(center, SessionNotification::connectionStartReconnect(), [this](const Notification&) {
            assertOnMainThread();
            saveSessionEvents();
        }));
    observers_.push_back(
        observe(center, SessionNotification::connectionPostpondedReconnect(), [this](const Notification&) {
            assertOnMainThread();
            saveSessionEvents();
        }));
    // The session ended: an inactivity warning still up has nothing left to
    // warn of.
    observers_.push_back(observe(center, SessionNotification::connectionStop(), [this](const Notification&) {
        assertOnMainThread();
        if (timeoutAlert && timeoutAlert->isVisible()) {
            timeoutAlert->done(QDialog::Rejected);
        } else if (timeoutAlert) {
            timeoutAlert->deleteLater();
        }
    }));
    // The attach preview: shown, moved, dropped.
    observers_.push_back(observe(center, PreviewWindow::didShowNotification, [this](const Notification&) {
        assertOnMainThread();
        if (addNewPanelButton) {
            addNewPanelButton->setChecked(false);
        }
    }));
    observers_.push_back(observe(center, PreviewWindow::didMoveNotification, [this](const Notification&) {
        assertOnMainThread();
        trackPreviewOverAddButton();
    }));
    observers_.push_back(observe(center, PreviewWindow::shouldAttachWindowNotification,
                                 [this](const Notification& notification) {
                                     assertOnMainThread();
                                     dropDetachedPanel(notification);
                                 }));
    applyTheme();
}

namespace {

// Whether the preview's pointer lies on the button (false without a window).
bool previewPointerOver(const QWidget* widget) {
    if (widget == nullptr || widget->window() == nullptr || !widget->isVisible()) {
        return false;
    }
    return widget->rect().contains(widget->mapFromGlobal(PreviewWindow::shared().mouseLocation));
}

} // namespace

void RootViewController::trackPreviewOverAddButton() {
    if (!addNewPanelButton || !isWorkspaceEmpty()) {
        return;
    }
    addNewPanelButton->setChecked(previewPointerOver(addNewPanelButton));
}

void RootViewController::dropDetachedPanel(const Notification& notification) {
    const auto* posted = notification.objectAs<BaseViewController*>();
    if (posted == nullptr || *posted == nullptr || !splitVC) {
        return;
    }
    PreviewWindow& preview = PreviewWindow::shared();
    // The preview keeps the panel it dropped until someone takes it.
    std::unique_ptr<BaseViewController> panel = preview.takeDroppedPanel();
    if (panel.get() != *posted) {
        // Not the preview's panel: someone else's to place.
        preview.keepDroppedPanel(std::move(panel));
        return;
    }
    const QPoint point = preview.mouseLocation;
    const std::shared_ptr<NotificationCenter>& center = openPanels_.notifications;
    if (isWorkspaceEmpty() && previewPointerOver(addNewPanelButton)) {
        addPanelToEmptyWorkspace(std::move(panel));
        return;
    }
    for (QWidget* item : splitVC->tabControllers()) {
        auto* tabs = dynamic_cast<TabViewController*>(item);
        if (tabs == nullptr || tabs->controlView() == nullptr || !tabs->isVisible() ||
            !tabs->rect().contains(tabs->mapFromGlobal(point))) {
            continue;
        }
        const WindowEdge edge = tabs->controlView()->edgeAt(tabs->controlView()->mapFromGlobal(point));
        if (edge == WindowEdge::exit) {
            continue;
        }
        // Placed through the overlay, which then goes (a refused panel comes
        // back and goes); every other container's overlay goes too.
        tabs->controlView()->placePanel(std::move(panel), edge);
        center->post(Notification("closeAllNotification"));
        return;
    }
    center->post(Notification("closeAllNotification"));
    // The root window takes the panel into a window of its own at the pointer.
    BaseViewController* released = panel.release();
    center->post(
        Notification(TabItem::shouldOpenTabInWindowNotification, released, UserInfo{{"point", point}}));
}

void RootViewController::viewWillDisappear() { saveSelectedTimeZone(); }

void RootViewController::applyTheme() {
    const Colors& colors = Colors::shared();
    toolBarDivider->setBackgroundColor(colors.splitDividerColor());
    setRootBackground(dividerView, colors.darkDividerColor());
    footerView->setBackgroundColor(colors.workspaceBackgroundColor());
    setRootBackground(workspaceView, colors.workspaceBackgroundColor());
    setRootBackground(this, colors.alternativeDarkBackground());
    setRootBackground(containerView, colors.workspaceBackgroundColor());
    // Every text of the footer is drawn in the theme's text colour.
    for (QWidget* text :
         {static_cast<QWidget*>(timeBtn.data()), static_cast<QWidget*>(addNewPanelLabel.data()),
          static_cast<QWidget*>(eventLogBtn.data()), static_cast<QWidget*>(updateButton.data()),
          static_cast<QWidget*>(tradingPasswordBtn.data())}) {
        if (colors.textFieldTextColor().isValid()) {
            QPalette palette = text->palette();
            palette.setColor(QPalette::ButtonText, colors.textFieldTextColor());
            palette.setColor(QPalette::WindowText, colors.textFieldTextColor());
            text->setPalette(palette);
        }
    }
    // The lock's mark takes the new theme's colour (the pop-up's open mark
    // stays until it closes).
    if (!isTradingPasswordOpened) {
        updateTradingLockButton();
    }
}

bool RootViewController::isWorkspaceEmpty() const { return !splitVC || splitVC->items().empty(); }

void RootViewController::updateEmptyHint() {
    if (QWidget* hint = containerView->findChild<QWidget*>(QStringLiteral("addNewPanelHint"))) {
        hint->setVisible(isWorkspaceEmpty());
        hint->raise();
    }
}

std::shared_ptr<const Account> RootViewController::mainAccount() const {
    const std::shared_ptr<DataCache> cache =
        openPanels_.registry ? openPanels_.registry->context().lookups.dataCache() : nullptr;
    return cache ? cache->mainUsersAccount() : nullptr;
}

void RootViewController::addNewPanel(QWidget* sender) {
    if (!isWorkspaceEmpty() || (popover && popover->isVisible())) {
        return;
    }
    delete popover.data();
    popover = new CollectionViewController(openPanels_.registry, mainAccount(), this);
    popover->delegate = this;
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->didHide = [this] {
        if (addNewPanelButton) {
            addNewPanelButton->setChecked(false);
        }
    };
    addNewPanelButton->setChecked(true);
    QWidget* anchor = sender != nullptr ? sender : addNewPanelButton.data();
    popover->showUnder(*anchor);
}

void RootViewController::didSelectPanel(CollectionViewController& picker, const std::string& className) {
    picker.close();
    if (openPanels_.registry != nullptr) {
        addPanelToEmptyWorkspace(makePanelController(*openPanels_.registry, className));
    }
}

void RootViewController::toggleEventLog(QWidget* sender) {
    if (isEventLogOpened) {
        isEventLogOpened = false;
        if (popoverEventLog) {
            popoverEventLog->close();
        }
        return;
    }
    if (openPanels_.registry == nullptr) {
        return;
    }
    std::unique_ptr<BaseViewController> panel =
        makePanelController(*openPanels_.registry, kEventLogPanelKind);
    if (!panel || registryName(panel.get()) != std::optional<std::string>(kEventLogPanelKind)) {
        return;
    }
    panel->loadViewIfNeeded();
    const QSize size = panel->size().expandedTo(QSize(719, 367));
    auto* shown = new TransientPopover(panel.release(), this);
    shown->setObjectName(QStringLiteral("eventLogPopover"));
    // The press on the button that closes the popover does not open it again.
    shown->setAttribute(Qt::WA_NoMouseReplay);
    shown->resize(size + QSize(2, 2));
    connect(shown, &TransientPopover::closed, this, [this, shown] { handlePopoverClosed(shown); });
    QWidget* anchor = sender != nullptr ? sender : eventLogBtn.data();
    // Above the button, at its middle.
    shown->showRelativeTo(*anchor, QRect(anchor->rect().center().x(), 0, 1, 1), PopoverEdge::minY);
    popoverEventLog = shown;
    isEventLogOpened = true;
}

void RootViewController::handlePopoverClosed(QObject* closed) {
    if (addNewPanelButton) {
        addNewPanelButton->setChecked(false);
    }
    if (closed != nullptr && closed == popoverEventLog.data()) {
        isEventLogOpened = false;
        popoverEventLog = nullptr;
    }
}

bool RootViewController::addPanelToEmptyWorkspace(std::unique_ptr<BaseViewController> panel) {
    if (!panel || !splitVC) {
        return false;
    }
    const std::shared_ptr<const Account> account = mainAccount();
    if (!canOpenPanel(*panel, &openPanels_, account.get())) {
        return false;
    }
    auto* tabs = new TabViewController(openPanels_);
    BaseViewController* shown = panel.release();
    auto* item = new TabItem(shown);
    tabs->appendTab(item);
    shown->setIsAttached(true);
    splitVC->insertController(tabs, WindowEdge::left);
    addNewPanelButton->setChecked(false);
    item->select();
    updateEmptyHint();
    return true;
}

void RootViewController::rebuildSplitView() {
    delete splitVC.data();
    splitVC = new SplitViewController(containerView);
    splitVC->setObjectName(QStringLiteral("splitVC"));
    restoreWorkspace();
    auto* area = static_cast<QGridLayout*>(containerView->layout());
    area->addWidget(splitVC, 0, 0);
    splitVC->splitView()->installEventFilter(new SplitContentWatcher(splitVC, [this] { updateEmptyHint(); }));
    updateEmptyHint();
}

void RootViewController::restoreWorkspace() {
    const WorkspacePtr current = workspaces_ ? workspaces_->restore() : nullptr;
    if (workspaceView && workspaces_) {
        workspaceView->setVisible(workspaces_->workspaces.size() != 1);
    }
    const std::shared_ptr<const Account> account = mainAccount();
    restoredForAccount = account != nullptr;
    if (!current || !current->mainWindow) {
        return;
    }
    const std::string folder = WorkspaceManager::folderPath() + "/";
    splitVC->restoreLayout(*current->mainWindow,
                           [this, account, folder](const WindowObject& record) -> QWidget* {
                               return makeTabContainer(record, openPanels_, account, folder).release();
                           });
}

bool RootViewController::saveMainWindowState(Workspace& current, WorkspaceManager& manager,
                                             const std::string& folder) {
    assertOnMainThread();
    if (!splitVC) {
        return true;
    }
    auto record = std::make_shared<WindowObject>();
    record->vertical = splitVC->vertical();
    record->contentFrame = QRectF(splitVC->geometry());
    bool written = true;
    splitVC->storeLayout(*record, [&](WindowObject& node, QWidget& container) {
        if (auto* tabs = dynamic_cast<TabViewController*>(&container)) {
            written = storeTabContainer(node, *tabs, manager, folder) && written;
        }
    });
    current.mainWindow = record;
    saveSessionEvents();
    return written;
}

QImage RootViewController::lockedMark() {
    return tintedImage(namedImage(QStringLiteral("lock-hover")),
                       Colors::shared().color(ColorEntry::tradingLockedMarkColor));
}

void RootViewController::updateTradingLockButton() {
    static const PanelContext none;
    const PanelContext& context = openPanels_.registry ? openPanels_.registry->context() : none;
    isTradingLocked = context.connection.isTradingUnlocked ? !context.connection.isTradingUnlocked() : false;
    // Unlocked, the mark is a grey glyph in the theme's grey text colour (its
    // own grey read 2.2:1 on the light footer); locked, an amber one of the
    // theme's (the picture's own amber read 1.7:1 on the light footer).
    const QImage mark =
        isTradingLocked ? lockedMark()
                        : tintedImage(namedImage(QStringLiteral("unlock")), Colors::shared().grayTextColor());
    tradingPasswordBtn->setIcon(QIcon(QPixmap::fromImage(mark)));
    tradingPasswordBtn->setToolTip(isTradingLocked
                                       ? rootViewText("tradingPassword.unlockTrading", "Unlock trading")
                                       : rootViewText("tradingPassword.lockTrading", "Lock trading"));
}

void RootViewController::toggleTradingLock(QWidget* sender) {
    if (isTradingPasswordOpened) {
        // The press that reached the button closed the pop-up.
        isTradingPasswordOpened = false;
        return;
    }
    static const PanelContext none;
    const PanelContext& context = openPanels_.registry ? openPanels_.registry->context() : none;
    if (!context.connection.setTradingUnlocked) {
        return;
    }
    const TradingUnlockLogic logic = context.connection.tradingUnlockLogic
                                         ? context.connection.tradingUnlockLogic()
                                         : TradingUnlockLogic::withoutPassword;
    const auto announce = [&context] {
        if (context.notifications) {
            MainQueue::postNotification(context.notifications,
                                        Notification(SessionNotification::tradingLockStatusChanged()));
        }
    };
    if (!isTradingLocked) {
        isTradingLocked = true;
        context.connection.setTradingUnlocked(false);
        announce();
        SoundManager::shared().playSound(SoundManager::ESoundType::lockWorkspace);
        return;
    }
    if (logic == TradingUnlockLogic::withoutPassword) {
        isTradingLocked = false;
        context.connection.setTradingUnlocked(true);
        announce();
        SoundManager::shared().playSound(SoundManager::ESoundType::unlockWorkspace);
        return;
    }
    if (!services_.makeUnlockView) {
        return;
    }
    auto* popup = new QWidget(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setObjectName(QStringLiteral("tradingPasswordPopover"));
    auto* column = new QVBoxLayout(popup);
    column->setContentsMargins(1, 1, 1, 1);
    column->addWidget(services_.makeUnlockView(popup));
    popup->adjustSize();
    const QWidget* anchor = sender != nullptr ? sender : tradingPasswordBtn.data();
    const QPoint top = anchor->mapToGlobal(QPoint(anchor->width() / 2, 0));
    popup->move(top.x() - popup->width() / 2, top.y() - popup->height());
    connect(popup, &QObject::destroyed, this, [this] { isTradingPasswordOpened = false; });
    popoverTradingPassword = popup;
    isTradingPasswordOpened = true;
    tradingPasswordBtn->setIcon(QIcon(QPixmap::fromImage(lockedMark())));
    popup->show();
}

void RootViewController::closeTradingPasswordPopover() {
    if (popoverTradingPassword) {
        popoverTradingPassword->close();
    }
    updateTradingLockButton();
}

void RootViewController::saveSessionEvents() {
    static const PanelContext none;
    const PanelContext& context = openPanels_.registry ? openPanels_.registry->context() : none;
    const std::shared_ptr<DataCache> cache = context.lookups.dataCache();
    // The file writes each event once, however often it is handed them.
    if (cache && context.eventLog) {
        context.eventLog->appendEvent(cache->eventItems.get());
    }
    if (context.login.saveInitialInstruments) {
        context.login.saveInitialInstruments();
    }
}

void RootViewController::handleConnectionStatus(SessionStatus status) {
    // The login and its sound follow the fall on the shell's own road.
    if (status == SessionStatus::empty) {
        saveSessionEvents();
    }
}

QString RootViewController::clockText(Date now) {
    const std::string zone = FormatType::globalTimeZone();
    const std::string time =
        FormatType::stringFromDate(now, std::nullopt, std::nullopt, FormatType::Style::medium,
                                   FormatType::Style::none, FormatType::currentLocale(), zone);
    const QTimeZone timeZone(QByteArray::fromStdString(zone));
    const QDateTime instant =
        QDateTime::fromMSecsSinceEpoch(now.time_since_epoch().count(), QTimeZone::utc());
    const QString abbreviation = timeZone.isValid() ? timeZone.abbreviation(instant) : QString();
    return QString::fromStdString(time) + QLatin1Char(' ') + abbreviation;
}

void RootViewController::showTimeZones(QWidget* sender) {
    if (timeZonePopover) {
        timeZonePopover->close();
    }
    TimeZoneController::Services services;
    if (openPanels_.registry) {
        const PanelContext& context = openPanels_.registry->context();
        const SessionLookups lookups = context.lookups;
        services.serverTimeZone = [lookups]() -> std::optional<std::string> {
            const std::shared_ptr<DataCache> cache = lookups.dataCache();
            const std::shared_ptr<const UserMessage> user = cache ? cache->user.get() : nullptr;
            return user ? user->serverTimeZone : std::nullopt;
        };
        services.notifications = context.notifications;
    }
    auto* popup = new QWidget(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setObjectName(QStringLiteral("timeZonePopover"));
    auto* column = new QVBoxLayout(popup);
    column->setContentsMargins(1, 1, 1, 1);
    auto* list = new TimeZoneController(std::move(services), popup);
    column->addWidget(list);
    const int rows = int(list->checkedTimeZones.size());
    const QSize size(260, std::min(rows, 12) * 20 + 4);
    const QWidget* anchor = sender != nullptr ? sender : this;
    const QPoint topRight = anchor->mapToGlobal(QPoint(anchor->width(), 0));
    popup->setGeometry(QRect(QPoint(topRight.x() - size.width(), topRight.y() - size.height()), size));
    timeZonePopover = popup;
    popup->show();
}

TimeZoneController* RootViewController::timeZoneController() const {
    return timeZonePopover ? timeZonePopover->findChild<TimeZoneController*>() : nullptr;
}

void RootViewController::updateClock() {
    const Date now =
        std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    timeBtn->setText(clockText(now));
}

void RootViewController::restoreSelectedTimeZone() {
    const JsonFileRead<std::string> read =
        readJsonFile<std::string>(std::string(), generalPropertiesFolder(), kSelectedTimeZoneFile);
    if (read.state == JsonFileState::undecodable && !read.fromBundle) {
        // Kept rather than overwritten by the next save.
        keepJsonFileAside(read.path);
    }
    if (const std::optional<std::string>& zone = read.value) {
        // An identifier that names no zone is refused and changes nothing.
        FormatType::setGlobalTimeZone(*zone);
    }
}

bool RootViewController::saveSelectedTimeZone() {
    return saveJsonFile(FormatType::globalTimeZone(), generalPropertiesFolder(), kSelectedTimeZoneFile);
}

void RootViewController::showInactivityAlert() {
    assertOnMainThread();
    if (timeoutAlert) {
        // The new warning takes the old one's place.
        timeoutAlert->done(QDialog::Rejected);
    }
    auto* alert = new Alert(AlertStyle::customStyle, openPanels_.alertEnvironment(), this);
    alert->setObjectName(QStringLiteral("inactivityAlert"));
    alert->message =
        rootViewText("connection.alert.inactivity",
                     "You have been inactive for a while. You will be logged out in %@ seconds.");
    alert->windowTitle = rootViewText("connection.alert.header", "Inactivity");
    alert->timeoutInSeconds = kInactivityAlertSeconds;
    alert->yesButtonTitle = rootViewText("connection.alert.logout", "Logout");
    alert->noButtonTitle = rootViewText("login.cancel", "Cancel");
    timeoutAlert = alert;
    QPointer<RootViewController> self(this);
    const auto logout = [self](std::optional<std::string> reason) {
        if (!self || !self->openPanels_.registry) {
            return;
        }
        const PanelContext& context = self->openPanels_.registry->context();
        if (context.connection.logout) {
            context.connection.logout(std::move(reason));
        }
    };
    const auto yes = [logout] { logout(std::nullopt); };
    const auto timedOut = [self, logout] {
        if (!self || !self->openPanels_.registry) {
            return;
        }
        const PanelContext& context = self->openPanels_.registry->context();
        // The entry is added ahead of the logout, so that the session's
        // events the fall keeps hold it.
        if (context.connection.addSystemEvent) {
            context.connection.addSystemEvent(
                LanguageSwitch::localizedString("panel.EventLog.eventType.system", "System"),
                LanguageSwitch::localizedString("event_disconnect_inactivity",
                                                "Logged out after a period of inactivity"));
        }
        logout(LanguageSwitch::localizedString("connection.alert.disconnect",
                                               "You were logged out after a period of inactivity"));
    };
    alert->present(this, yes, {}, timedOut);
    if (alert->yesButton != nullptr) {
        alert->yesButton->setToolTip(rootViewText("event_logout_tooltip", "Log out now"));
    }
    if (alert->noButton != nullptr) {
        alert->noButton->setToolTip(rootViewText("event_cancel_tooltip", "Stay logged in"));
    }
}

QString RootViewController::fullMessageLogSequence() { return QString::fromUtf8(kFullMessageLogSequence); }

void RootViewController::openFullMessageLog() {
    assertOnMainThread();
    if (!openPanels_.registry || !openPanels_.notifications) {
        return;
    }
    std::unique_ptr<BaseViewController> panel =
        makePanelController(*openPanels_.registry, kFullMessageLogPanelKind);
    if (!panel) {
        return;
    }
    panel->setGeometry(0, 0, 800, 600);
    // The root window takes the panel into a window of its own.
    openPanels_.notifications->post(
        Notification(TabItem::shouldOpenTabInWindowNotification, panel.release(), UserInfo{}));
}

bool RootViewController::performHotKeyAction(HotKeyAction action, std::optional<std::int64_t> value) {
    (void)value;
    assertOnMainThread();
    switch (action) {
    case HotKeyAction::cancelAllOrdersImmediatly:
    case HotKeyAction::closeAllPositionsImmediatly:
    case HotKeyAction::clxAllImmediatly: {
        if (!openPanels_.registry) {
            return false;
        }
        // Every account's orders and positions: the main account must be
        // logged in.
        HotKeyTradingPolicy::Facts facts;
        facts.loggedIn = mainAccount() != nullptr;
        facts.hasAccount = facts.loggedIn;
        return BaseViewController::runBulkTradingCommand(openPanels_.registry->context(), action, facts,
                                                         this);
    }
    case HotKeyAction::showHotkeysPreferences: showHotkeysPreferences(); return true;
    default: return false;
    }
}

void RootViewController::showHotkeysPreferences() {
    if (const auto& preferences = openPanels_.registry->context().preferences) {
        preferences->open(EPropertyGroupID::hotkeys);
    }
}

} // namespace quantelo
