/*
 * Shows the session's connection state as a coloured text in the status bar and repaints it when
 * the theme changes. Text and colour are both derived from the two remembered values status_ and
 * silent_. The three observers change one of these or the palette and then redraw through
 * showConnectionStatus, so the label always reflects both values together. They assert that they
 * run on the main thread, as they touch widgets.
 */
#include "shell/MainWindow.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/QueueAffinity.h"
#include "session/connection/SessionNotification.h"
#include "settings/Settings.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"

#include <QLabel>
#include <QPalette>
#include <QStatusBar>

namespace quantelo {

MainWindow::MainWindow(SessionStatus status, QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Quantelo"));
    resize(1280, 800);
    // The label must exist before showConnectionStatus runs below, which writes to it without a
    // test for null.
    connectionStatus_ = new QLabel(this);
    connectionStatus_->setObjectName(QStringLiteral("ConnectionStatusAccessibilityID"));
    statusBar()->addWidget(connectionStatus_);
    // Qt then fills the background from the palette's Window role, the one changeColorTheme sets.
    setAutoFillBackground(true);
    showConnectionStatus(status);
    changeColorTheme();
    themeObserver_ = observeColorTheme([this](const Notification&) {
        assertOnMainThread();
        changeColorTheme();
    });
    statusObserver_ =
        observe(NotificationCenter::defaultCenter(), SessionNotification::connectionStatusDidChanged(),
                [this](const Notification& notification) {
                    assertOnMainThread();
                    // A notification that carries no status leaves the label as it is.
                    if (const auto* changed = notification.objectAs<SessionStatus>()) {
                        showConnectionStatus(*changed);
                    }
                });
    silenceObserver_ =
        observe(NotificationCenter::defaultCenter(), SessionNotification::connectionSilenceDidChange(),
                [this](const Notification& notification) {
                    assertOnMainThread();
                    if (const auto* silent = notification.objectAs<bool>()) {
                        // Only the flag changes; the label is redrawn with the remembered status,
                        // so the end of a silence brings the plain "Connected" back.
                        silent_ = *silent;
                        showConnectionStatus(status_);
                    }
                });
}

QString MainWindow::connectionStatusText(SessionStatus status, bool silent) {
    const auto text = [](std::string_view key, std::string_view english) {
        return QString::fromStdString(LanguageSwitch::localizedString(key, english));
    };
    // Silence matters only in the ready state: connecting with silent set still gives
    // "Connecting", while ready with silent set gives the warning about stale prices.
    if (silent && status == SessionStatus::ready) {
        return text("toolbar.connectionStatus.silent", "Connected, no data: prices may be stale");
    }
    // There is no default label, so a compiler that checks switches over enumerations can point
    // out a new state. The return after the switch answers for a value outside the listed ones.
    switch (status) {
    case SessionStatus::empty: return text("toolbar.connectionStatus.disconnected", "Disconnected");
    case SessionStatus::connecting: return text("toolbar.connectionStatus.connecting", "Connecting");
    case SessionStatus::ready: return text("toolbar.connectionStatus.connected", "Connected");
    case SessionStatus::prepareReconnect:
    case SessionStatus::reconnecting: return text("toolbar.connectionStatus.reconnecting", "Reconnecting");
    case SessionStatus::passwordChanged:
        return text("toolbar.connectionStatus.passwordChanged", "Password changed");
    case SessionStatus::verificationPassword:
        return text("toolbar.connectionStatus.verification", "Waiting for verification");
    case SessionStatus::activationPassword:
        return text("toolbar.connectionStatus.activation", "Waiting for activation");
    }
    return text("toolbar.connectionStatus.disconnected", "Disconnected");
}

namespace {

// The palette's colour of a state's text, as the toolbar's indicator uses them.
const QColor& connectionStatusColor(SessionStatus status, bool silent) {
    const Colors& colors = Colors::shared();
    // The same condition as in connectionStatusText, so text and colour change together; a silent
    // connection borrows the reconnecting colour.
    if (silent && status == SessionStatus::ready) {
        return colors.toolbarConnectionStatusReconnecting();
    }
    switch (status) {
    case SessionStatus::ready: return colors.toolbarConnectionStatusConnected();
    case SessionStatus::connecting:
    case SessionStatus::prepareReconnect:
    case SessionStatus::reconnecting: return colors.toolbarConnectionStatusReconnecting();
    // Covers the empty state and also a changed password and the waits for verification or
    // activation: they have texts of their own but share the disconnected colour.
    default: return colors.toolbarConnectionStatusDisconnected();
    }
}

// Sets one role of a widget's palette; an entry no theme has named yet keeps
// the platform's colour.
void setPaletteColor(QWidget& widget, QPalette::ColorRole role, const QColor& color) {
    if (!color.isValid()) {
        return;
    }
    // Works on a copy of the widget's current palette, so the other roles keep their colours.
    QPalette palette = widget.palette();
    palette.setColor(role, color);
    widget.setPalette(palette);
}

} // namespace

void MainWindow::showConnectionStatus(SessionStatus status) {
    // Remembered before drawing, because a change of silence or theme redraws from this value
    // without being told the status.
    status_ = status;
    connectionStatus_->setText(connectionStatusText(status, silent_));
    setPaletteColor(*connectionStatus_, QPalette::WindowText, connectionStatusColor(status, silent_));
}

void MainWindow::changeColorTheme() {
    setPaletteColor(*this, QPalette::Window, Colors::shared().workspaceBackgroundColor());
    // The label's colour comes from the theme as well, so it is read again with the status
    // unchanged.
    showConnectionStatus(status_);
}

} // namespace quantelo
