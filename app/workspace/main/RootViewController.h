#pragma once

// The main window's content: the toolbar's place at the top, the workspace
// switcher, the workspace area holding the current workspace's panes (one
// split container), and the footer with the clock, the event-log, update and
// trading-lock buttons. While the workspace is empty an add-panel button
// offers the panel kinds. The clock shows the chosen time zone
// ("SelectedTimeZone" in "GeneralProperties"), every second on the main
// thread. It watches the user's input (activity for the inactivity countdown,
// hot keys, the typed sequence that opens the protocol message log) and
// answers the hot keys addressed to the main window while no panel is the
// one the user works in. Main thread only.

#include "foundation/dates/DateUtils.h"
#include "platform/NotificationCenter.h"
#include "session/connection/SessionStatus.h"
#include "settings/HotKeyResponder.h"
#include "workspace/containers/CollectionViewControllerDelegate.h"
#include "workspace/main/RootViewServices.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;

namespace quantelo {

struct Account;
class Alert;
class BaseViewController;
class CollectionViewController;
class ColoredView;
class OpenPanels;
class SplitViewController;
class TimeZoneController;
class TransientPopover;
class Workspace;
class WorkspaceManager;
class WorkspaceView;

class RootViewController : public QWidget, public CollectionViewControllerDelegate, public HotKeyResponder {
public:
    // `openPanels` outlives the view (the root window owns both).
    explicit RootViewController(OpenPanels& openPanels, QWidget* parent = nullptr);
    ~RootViewController() override;

    QPointer<QWidget> mainView;
    QPointer<QWidget> containerView;
    QPointer<WorkspaceView> workspaceView;
    QPointer<QPushButton> timeBtn;
    QPointer<QPushButton> eventLogBtn;
    QPointer<QPushButton> updateButton;
    QPointer<QPushButton> tradingPasswordBtn;
    QPointer<QLabel> addNewPanelLabel;
    QPointer<QPushButton> addNewPanelButton;
    QPointer<QWidget> dividerView;
    QPointer<ColoredView> footerView;
    QPointer<ColoredView> toolBarDivider;
    QPointer<QWidget> toolBarContainer;
    // The panel picker of the add-panel button while it is open.
    QPointer<CollectionViewController> popover;
    // The event log panel the footer's button opened, while it is open.
    QPointer<TransientPopover> popoverEventLog;
    // The pop-up of the time-zone list while it is open.
    QPointer<QWidget> timeZonePopover;
    bool isEventLogOpened = false;
    QPointer<SplitViewController> splitVC;

    // Whether the workspace was restored for a logged-in user. Without a main
    // account nothing of the workspace is shown, so nothing may be saved over it.
    bool restoredForAccount = false;
    // What the update button runs; nothing when unset.
    std::function<void()> checkForUpdates;
    // What the layers above hand in; the inactivity countdown's expiry then
    // shows the inactivity alert (on the main thread, while the view lives).
    void setServices(RootViewServices services);
    const RootViewServices& services() const { return services_; }

    // Trading locked (mirrors the session's lock state).
    bool isTradingLocked = false;
    // The unlock form's pop-up while it is open.
    QPointer<QWidget> popoverTradingPassword;
    bool isTradingPasswordOpened = false;
    // The lock button: locks at once; unlocks with the trading password
    // unless the session needs none; while the form is open only clears
    // the opened flag.
    void toggleTradingLock(QWidget* sender);
    // The mark of locked trading in the theme's colour for it.
    static QImage lockedMark();
    // The button's image and tooltip by the session's lock state.
    void updateTradingLockButton();
    void closeTradingPasswordPopover();

    // The warning of an idle user, while it is open.
    QPointer<Alert> timeoutAlert;
    // A new 30-second warning over the main window: Logout logs out at once,
    // Cancel only closes it; when nobody answers, a system entry goes to the
    // event log and the session ends with the inactivity reason.
    void showInactivityAlert();
    // The protocol message log in a window of its own (nothing when the
    // registry makes no such panel).
    void openFullMessageLog();
    // The typed sequence that opens it.
    static QString fullMessageLogSequence();

    // The hot keys addressed to the main window: the three bulk trading
    // commands (asked and refused as a panel's are, with the main account)
    // and the hot-key preferences. No registered kind of its own.
    std::optional<std::string> hotKeyRegistryName() const override { return std::nullopt; }
    bool performHotKeyAction(HotKeyAction action, std::optional<std::int64_t> value) override;
    void showHotkeysPreferences();

    // Set-up: the time zone, the theme, the workspace, the clock, the
    // observations. Runs once, from the constructor.
    void viewDidLoad();
    // Before the main window closes: stores the selected time zone.
    void viewWillDisappear();
    void applyTheme();

    // The add-panel button: shows the panel picker (the kinds the main
    // account's rules allow) while the workspace is empty and none is open.
    void addNewPanel(QWidget* sender);
    // The picker's choice: the new panel as the workspace's first.
    void didSelectPanel(CollectionViewController& picker, const std::string& className) override;
    // The footer's event log button: a new event log panel in a transient
    // popover above the sender, or, while one is open, nothing more (the
    // press that reached the button closed it).
    void toggleEventLog(QWidget* sender);
    // The clock button: the time-zone list in a pop-up above the sender.
    void showTimeZones(QWidget* sender);
    // The list of the open pop-up; none while it is closed.
    TimeZoneController* timeZoneController() const;
    // A popover closed: the event log's is forgotten.
    void handlePopoverClosed(QObject* popover);

    // The panel as the only tab of a new tab container; nothing when the
    // rules refuse one more of its kind (the panel is then deleted).
    bool addPanelToEmptyWorkspace(std::unique_ptr<BaseViewController> panel);

    // A panel dragged in the attach preview: while the workspace is empty the
    // add-panel button is on exactly while the pointer is over it.
    void trackPreviewOverAddButton();
    // The preview dropped its panel (the notification's object): into the
    // empty workspace when over the add-panel button, else docked by the
    // first tab container under the pointer that offers an edge there, else
    // into a window of its own at the pointer.
    void dropDetachedPanel(const Notification& notification);

    // Rebuilds the workspace area from the workspace files.
    void rebuildSplitView();
    void restoreWorkspace();

    // Writes the main window's panes into the workspace (its mainWindow) and
    // their panels' files into `folder`; then appends the session's events to
    // the event log and saves the initial symbols. Nothing without a split
    // container. Answers whether every panel file was written.
    bool saveMainWindowState(Workspace& current, WorkspaceManager& manager, const std::string& folder);
    // Appends the session's events to the event log's file (each once) and
    // saves the instruments asked for at the next logon.
    void saveSessionEvents();
    // A fall to no session keeps the session's events and instruments.
    void handleConnectionStatus(SessionStatus status);

    void updateClock();
    // The clock's text for the instant: the medium time in the formatters'
    // zone, a space and the zone's abbreviation (nothing after the space when
    // it has none).
    static QString clockText(Date now);
    const QTimer& clockTimer() const { return clockTimer_; }

    // Reads "SelectedTimeZone"; an unknown zone is ignored.
    static void restoreSelectedTimeZone();
    static bool saveSelectedTimeZone();

    OpenPanels& openPanels() const { return openPanels_; }
    // The run's workspace list, that of the panels' context (none without
    // one: nothing is restored or saved).
    const std::shared_ptr<WorkspaceManager>& workspaces() const { return workspaces_; }
    // Whether the workspace area holds no pane.
    bool isWorkspaceEmpty() const;
    // The session's main user account, whose rules decide which panels open.
    std::shared_ptr<const Account> mainAccount() const;

private:
    void updateEmptyHint();
    void installInputMonitor();

    OpenPanels& openPanels_;
    std::shared_ptr<WorkspaceManager> workspaces_;
    RootViewServices services_;
    QTimer clockTimer_;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo
