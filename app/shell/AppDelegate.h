#pragma once

#include "platform/NotificationCenter.h"
#include "platform/StopNote.h"
#include "platform/UnwoundTeardown.h"
#include "shell/UpdaterController.h"

#include "properties/model/EPropertyGroupID.h"
#include "properties/model/EPropertySubGroupID.h"

#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class BrokerMessagePresenter;
class FormattingSettings;

class Alert;
class ApplicationRoot;
class IHtmlView;
class KeychainConnectionKeys;
class MainWindow;
class MarketOperationExecutor;
class RootWindowController;
class Session;
class SettingsTabViewController;
struct QuitUnsaved;
enum class QuitSaveAnswer;
class NumericInputServices;
class UserDefaults;

// The reason a logout the user asked for ends the session with: the login
// window that follows tells no lost connection.
inline constexpr const char* kLogoutByUserReason = "Logout by user";

// How the shell makes the parts that other packages own. The packages register
// their factories here as they arrive; a part without a factory is not made and
// its launch step does nothing.
struct ShellFactories {
    // The login window, shown at launch and whenever the user goes back to it,
    // over the run's root.
    std::function<std::unique_ptr<QWidget>(ApplicationRoot& root)> loginWindow;
    // The owner of the main menu's run-time part, which builds it when made.
    std::function<std::shared_ptr<QObject>()> mainMenu;
    // The listener that shows server notifications as desktop notifications.
    std::function<std::shared_ptr<QObject>()> userNotificationListener;
    // The main window's controller, which takes over the main window (its
    // content, its detached panel windows and its quit-time save), over the
    // run's root.
    std::function<std::unique_ptr<RootWindowController>(QMainWindow& window, ApplicationRoot& root)>
        rootWindow;
    // The page views that run the broker's scripts, handed to the run's root;
    // none: text views, which run no scripts.
    std::function<IHtmlView*(QWidget* parent)> scriptedHtmlViews;
};

// The application's delegate: the launch sequence, the quit routine and the
// colour-theme handler. One per process, made and used on the main thread.
class AppDelegate {
public:
    // `session` is the run's (its host outlives the delegate); `defaults` are
    // the terminal's user defaults (the standard ones; a test's own), kept for
    // the delegate's life.
    AppDelegate(Session& session, UserDefaults& defaults, ShellFactories factories = {});
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // Prepares the process and shows the login window; without a login-window
    // factory it shows the main window instead. Opens no connection. A step
    // whose input cannot be read falls back to defaults; the launch goes on.
    void launch();

    // Makes the main window with its root window controller, once, and shows
    // it in front (after a logon).
    void openMainWindow();
    // Saves the main window's state and closes it with its detached windows
    // (another user logs on). Nothing when none is open. The windows and the
    // boxes over them go out of sight at once (a box closes unanswered);
    // they are freed once the code on the stack has returned: the logon may
    // run inside a box's loop under a key pressed in one of those windows.
    void saveAndCloseMainWindow();

    // Saves what the next launch needs and sets the first-launch flags. Runs
    // when the application is about to quit.
    void saveApplicationState();
    // The terminal's Quit (the menu's, a stop signal's): closes the main
    // window, which saves the workspace and quits; without one, quits.
    void quit();
    // A stop signal's quit: as quit(), but nobody is asked anything; a save
    // that fails is logged and told by the next start. While the quit's box
    // asks, the signal answers it (stopWhileAsking).
    void quitBySignal(int signal);
    // The quit leaves files unsaved: asks what to do (a box naming each
    // file still unsaved with the system's reason: "Try again", "Quit
    // without saving"; Escape, the box's close button or Alt+F4 keep the
    // terminal running), unless the quit came by a stop signal or a stop
    // came while the box asked, whose files are logged, and a layout not
    // saved kept for the next start (the quit goes on).
    QuitSaveAnswer quitSaveFailed(const QuitUnsaved& unsaved);
    // The user default that keeps a stop's failed save until a start told it.
    static constexpr const char* kLayoutNotSavedKey = "layoutNotSavedAtStop";
    // Writes the workspace with every window left open (nothing without a
    // main window): before a logout, when the session ends under the main
    // window, when the desktop session asks the terminal to keep its data.
    void saveWorkspace();

    // Applies the settings' colour theme to the palette again.
    void changeColorTheme();

    // The preferences window on a tab (and hot key group), over the main
    // window (the login window before it opens). One at a time: while one is
    // open it comes to the front on that tab. Installed as the run's
    // preferences opener by launch.
    void openPreferences(EPropertyGroupID tab, std::optional<EPropertySubGroupID> group = std::nullopt);
    SettingsTabViewController* preferencesWindow() const;

    // Makes a new login window and shows it in front (nothing without a
    // login-window factory).
    void reopenLoginWindow();
    // The user's logout: nothing while a broker message or the box of a
    // changed password is on screen; the login window brought to the front
    // (from minimised too) when it already shows; otherwise the session
    // (when connected) stops with "Logout by user" and the login comes back.
    void logoutByUser();
    // Whether a logout has anything to end: no login window up.
    bool logoutApplies() const;
    // The About window over the main window.
    void showAboutWindow();

    UpdaterController& updaterController() { return updaterController_; }
    QWidget* loginWC() const { return loginWC_.get(); }
    MainWindow* mainWindow() const { return mainWindow_.get(); }
    RootWindowController* rootWindowController() const { return rootWindowController_.get(); }
    // The broker message road of the open main window (the main menu's
    // "next message"); none without one.
    BrokerMessagePresenter* brokerMessagePresenter() const { return brokerMessages_.get(); }
    // What places orders through the session's store sets; none before launch.
    const std::shared_ptr<MarketOperationExecutor>& executor() const;
    // The owner of the main menu's run-time part; none before launch.
    QObject* mainMenu() const { return mainMenu_.get(); }
    // The run's state over the session; made by launch.
    ApplicationRoot* root() const { return root_.get(); }
    // The session the delegate was made over.
    Session& SessionShared() const { return session_; }

private:
    void showLoginWindow();
    // The launch steps the login window does not need (the settings): after
    // its first paint, or at once without one; once.
    void finishLaunch();
    // Brings the login window back when the session ends under the main window.
    void followConnectionLoss();
    // Tells, once, that the layout could not be saved when the terminal was
    // stopped last (kLayoutNotSavedKey, or the stop note), and makes the
    // note's room for the next stop.
    void tellLayoutNotSavedAtStop();
    // A stop (a signal, the application's quit, the desktop session's end)
    // came while the quit's box asks, which nobody is left to answer: the
    // box goes, the save is tried once more without asking, and a failure is
    // logged and kept for the next start, as at a signal's quit. Answers
    // whether a box was asking.
    bool stopWhileAsking();

    Session& session_;
    UserDefaults& defaults_;
    // Where a quit's failure waits for the next start when the preferences
    // cannot be written either (a full disk): beside them, its room made at
    // the start.
    StopNote stopNote_;
    ShellFactories factories_;
    UpdaterController updaterController_;
    // Outlives the windows and their panels.
    std::unique_ptr<ApplicationRoot> root_;
    std::unique_ptr<QWidget> loginWC_;
    std::unique_ptr<MainWindow> mainWindow_;
    // Goes before the window it took over.
    std::unique_ptr<RootWindowController> rootWindowController_;
    // Presents the broker's pop-up messages over the main window; goes
    // before the window.
    std::unique_ptr<BrokerMessagePresenter> brokerMessages_;
    // Frees the windows a logon closed once nothing of theirs runs; goes
    // (freeing what waits) before the root the windows use.
    UnwoundTeardown closedWindows_;
    std::shared_ptr<QObject> userNotificationListener_;
    std::shared_ptr<QObject> mainMenu_;
    ObserverRegistration colorThemeObserver_;
    bool launchRestPending_ = false;
    ObserverRegistration stopObserver_;
    ObserverRegistration lossObserver_;
    // The reason of the session's last stop, shown when the login comes back.
    std::optional<std::string> lastStopReason_;
    // The login the last fall brought back before its stop told the reason
    // (the session posts the empty status first): the reason goes to it when
    // the stop comes, while no new attempt has begun.
    QPointer<QWidget> lossWithoutReason_;
    // The session's password was changed: the fall that follows is the
    // user's own doing.
    bool passwordChanged_ = false;
    // The numeric controls' filter and popover, installed by launch.
    std::unique_ptr<NumericInputServices> numericControlServices_;
    // How numbers print (the user's settings), installed by launch.
    std::shared_ptr<const FormattingSettings> formatting_;
    // The open preferences window (a SettingsTabViewController).
    QPointer<QWidget> preferences_;
    // The secret store of the user's connection keys, installed by launch
    // when none is.
    std::unique_ptr<KeychainConnectionKeys> connectionKeys_;
    // Saves the workspace before the application's quit closes the windows
    // (a quit that does not pass the main window's close); made by launch.
    std::unique_ptr<QObject> quitWatch_;
    // The stop signal the quit came by; 0: none.
    int stopSignal_ = 0;
    // A stop came while the quit's box asked: nobody is asked any more.
    bool stopped_ = false;
    // The quit's box while it asks. It is a child of the main window while
    // open, so it goes if that window goes.
    QPointer<Alert> quitSaveBox_;
};

} // namespace quantelo
