#include "shell/MainWindow.h"

#include "foundation/locale/LanguageSwitch.h"
#include "session/connection/SessionNotification.h"

#include <QLabel>
#include <QStatusBar>

namespace quantelo {

MainWindow::MainWindow(SessionStatus status, QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Quantelo"));
    resize(1280, 800);
    connectionStatus_ = new QLabel(this);
    connectionStatus_->setObjectName(QStringLiteral("ConnectionStatusAccessibilityID"));
    statusBar()->addWidget(connectionStatus_);
    showConnectionStatus(status);
    statusObserver_ =
        observe(NotificationCenter::defaultCenter(), SessionNotification::connectionStatusDidChanged(),
                [this](const Notification& notification) {
                    if (const auto* changed = notification.objectAs<SessionStatus>()) {
                        showConnectionStatus(*changed);
                    }
                });
}

QString MainWindow::connectionStatusText(SessionStatus status) {
    const auto text = [](std::string_view key, std::string_view english) {
        return QString::fromStdString(LanguageSwitch::localizedString(key, english));
    };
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

void MainWindow::showConnectionStatus(SessionStatus status) {
    connectionStatus_->setText(connectionStatusText(status));
}

} // namespace quantelo
