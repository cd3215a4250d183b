#pragma once

// The strip along the top of the main window: the broker's logo, the account
// widget, the connection indicator and the Preferences, Help and Log-in /
// Log-out buttons. It keeps the login button's title in step with the
// session, switches Preferences under the account's change-logging rule,
// feeds the widget with the current workspace's toolbar account on every
// profit pass, and hides the spacer before the logo while its own window is
// in full screen. Narrower than all of its widgets need, it drops the logo,
// then the connection indicator, then Help, then the account's figures, so
// that what stays is whole and side by side. Main thread only.

#include "platform/NotificationCenter.h"
#include "session/connection/SessionStatus.h"
#include "shell/toolbar/ToolbarWidgetControl.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;

namespace quantelo {

class PingConnectionView;
class ToolBarBackView;
class ToolbarButton;
struct PanelContext;

class ToolBarViewController : public QWidget {
    Q_OBJECT
public:
    struct Services {
        // The answer time of the last ping in milliseconds; NaN when none.
        std::function<double()> lastPingTime;
        // Ends the connected session as the user's logout (no event).
        std::function<void()> disconnectByUser;
        // The login over the main window, the session left as it is.
        std::function<void()> logoutByUser;
        std::function<void()> openPreferences;
        // Hides or shows the application menu's Preferences item.
        std::function<void(bool hidden)> setPreferencesItemHidden;
        // The broker's help address; none or empty: Help does nothing.
        std::function<std::optional<std::string>()> helpUrl;
        std::function<void(const QUrl& url)> openUrl;
        ToolbarWidgetControl::Services widget;
    };

    // `context` outlives the toolbar (the run's root owns it).
    ToolBarViewController(const PanelContext& context, Services services, QWidget* parent = nullptr);
    ~ToolBarViewController() override;

    QPointer<ToolBarBackView> toolBarView;
    QPointer<QLabel> logoImage;
    QPointer<QWidget> emptySpaceBeforeLogo;
    QPointer<ToolbarButton> preferencesButton;
    QPointer<ToolbarButton> helpButton;
    QPointer<ToolbarButton> loginButton;
    QPointer<ToolbarWidgetControl> widget;
    QPointer<PingConnectionView> pingView;

    void changeColorTheme();
    void loginScreenOpened();
    void connectionStatusChanged();
    // The current workspace's toolbar account and asset into the widget.
    void updateProfits(bool fullReload);
    // The host window entered or left full screen.
    void windowStateChanged(Qt::WindowStates states);
    // As narrow as the strip goes: the widget's and the Preferences and
    // Log-in buttons, once every widget it drops is gone.
    QSize minimumSizeHint() const override;

    void preferencesAction();
    void loginAction();
    // Opens the help address: http and https only, "http://" in front of a
    // text without a scheme. False when nothing opened.
    bool helpAction();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ToolbarButton* makeButton(const char* key, const char* english, const char* image, const char* name);
    // Shows the widgets the strip may drop, then drops them in order until
    // the rest fits its width.
    void fitToWidth();

    const PanelContext& context_;
    Services services_;
    QPointer<QWidget> watchedWindow_;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo
