#pragma once

// The main window's controller: it takes over the application's main window,
// puts the root view in it, restores the current workspace's detached panel
// windows, opens a panel in a window of its own on "shouldOpenTabInWindow"
// (after the rules' limits), keeps the list of detached windows, and at quit
// saves the main window's panes, the detached windows and the workspace list
// through the workspace's one save. Closing the main window saves all that,
// while the detached windows are still open, and quits the terminal. Main
// thread only.

#include "platform/FileTroubles.h"
#include "platform/NotificationCenter.h"
#include "workspace/containers/OpenPanels.h"

#include <QMainWindow>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

struct Account;
class Alert;
class AlertEnvironment;
class BaseViewController;
class PanelRegistry;
class TabWindowController;
class RootViewController;
class UserDefaults;

// A point as the system's point text, "{x, y}".
std::string pointText(const QPointF& point);
// The point of a point text; nothing for any other text.
std::optional<QPointF> pointFromText(std::string_view text);

// The new-window limit check of a panel kind. Kinds outside the limited ones
// (an empty kind among them) open. The order entry is limited only with a
// main account and a non-empty list; the six limited kinds open nothing
// without a main account or with an empty list, silently. A negative limit
// is no limit; reaching the limit refuses with the kind's display name key.
struct PanelWindowAnswer {
    bool open = false;
    std::string_view limitNameKey;
};
PanelWindowAnswer checkPanelWindowLimit(std::string_view kind, const OpenPanels& openPanels,
                                        const Account* mainAccount);

// The frame of a window of the size centred on the point.
QRectF centredFrame(const QPointF& centre, const QSizeF& size);

// What a quit leaves unsaved: the layout's own save, when the disk refused
// it (its first refused file and the system's reason), and every file whose
// last save was refused, this run, and that was not written since (the
// layout's among them), each once.
struct QuitUnsaved {
    std::optional<SaveFailure> layout;
    std::vector<SaveFailure> files;
};

// The answer to a quit whose save failed.
enum class QuitSaveAnswer {
    tryAgain,          // save once more
    quitWithoutSaving, // the layout saved before stays; the terminal quits
    keepRunning,       // nothing closes: the terminal runs on
};

class RootWindowController : public QObject {
public:
    static constexpr const char* shouldOpenTabInWindowNotification = "shouldOpenTabInWindow";
    static constexpr const char* tabWindowControllerWillCloseNotification = "TabWindowControllerWillClose";
    static constexpr const char* locationInWindowKey = "locationInWindow";
    static constexpr const char* performFullScreenModeKey = "PERFORM_FULL_SCREEN_MODE";
    // The user default that keeps the main window's frame.
    static constexpr const char* frameAutosaveName = "Quantelo_Main_Window";

    struct Options {
        // The inner version found at launch; below 5 (a first launch or a
        // reset data folder) the window is zoomed instead of restored.
        int startUserInnerVersionNumber = 5;
        // Where the window's frame is kept; null: the standard user defaults.
        UserDefaults* defaults = nullptr;
        // The panel kinds the window's containers make and restore panels
        // from, with their context (the run's, which outlives the window);
        // null: no panel is made or restored.
        const PanelRegistry* registry = nullptr;
        // The centre the window, its containers and detached windows post and
        // hear their moves on: that of the panels' context. None: one of the
        // window's own.
        std::shared_ptr<NotificationCenter> notifications;
        // The quit leaves something unsaved (its save of the layout was
        // refused, or a file refused before is still unsaved): answers
        // whether to try again (the layout and each file that can be written
        // again), to quit without saving or to keep the terminal running.
        // The answer is the caller's to tell; none: the quit goes on and the
        // run's notice tells it.
        std::function<QuitSaveAnswer(const QuitUnsaved& unsaved)> quitSaveFailed;
    };

    // Takes over the window (not owned): the root view becomes its content.
    RootWindowController(QMainWindow& window, Options options);
    ~RootWindowController() override;

    QMainWindow* window() const { return window_; }
    RootViewController* rootView() const;

    // The open panels: the main window's tabs and the detached windows'
    // panels, which the limits count.
    OpenPanels openPanels;
    // The window of the password-change panel while one is open.
    QPointer<TabWindowController> changePasswordWindowController;

    // The window set-up: sound, look, frame (zoom or restore), the detached
    // windows, the observations. Runs once, from the constructor.
    void windowDidLoad();

    // "shouldOpenTabInWindow": the notification's panel in a new detached
    // window, after the limit check.
    virtual void openPanelWindow(const Notification& notification);
    // Saves the main window, the detached windows and the workspace list,
    // then closes every window, once. Answers whether the workspace was
    // written. Closing the main window runs it before the quit.
    virtual bool saveState();
    // saveState for a quit: a save that fails is put to quitSaveFailed,
    // which may have it tried again, before the windows close. Answers
    // whether the quit goes on: false when the user keeps the terminal
    // running (every window stays open) or while an earlier quit asks.
    bool saveStateForQuit();
    // Writes the workspace as saveState does, every window left open (a
    // logout, the desktop session's end); nothing once saveState has run.
    // Answers whether it was written.
    bool saveWorkspace();
    // Re-creates the current workspace's detached windows.
    virtual void restoreDetachedWindows();

    // The limit message for the kind's display name (the open panels'
    // limitAlert when set).
    void showPanelLimitAlert(const QString& panelName);
    // The limit message box for the kind's display name over the boxes'
    // environment, not shown.
    static std::unique_ptr<Alert> makePanelLimitAlert(const QString& panelName,
                                                      const std::shared_ptr<AlertEnvironment>& environment);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Minimises the panel windows with the main window and brings them back
    // with it.
    void followMainWindowState();
    void restoreFrame();
    static void discardPostedPanel(BaseViewController* panel);
    // Where a new panel window of the size opens: centred on the point when
    // one is given, else cascaded from the main window's centre beside the
    // panel windows open; whole on a screen either way.
    QRectF newPanelFrame(const std::optional<QPointF>& centre, const QSizeF& size) const;
    void saveFrame();

    QPointer<QMainWindow> window_;
    Options options_;
    QPointer<RootViewController> rootView_;
    std::vector<ObserverRegistration> observers_;
    // The panel windows minimised because the main window was.
    std::vector<QPointer<TabWindowController>> minimisedWithMainWindow_;
    bool saved_ = false;
    // A quit's save is under way (its question may be open).
    bool quitSaving_ = false;
    // The windows' end after the save of saveState (written: whether it was).
    bool closeAfterSave(bool written);
};

} // namespace quantelo
