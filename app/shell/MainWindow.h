#pragma once

#include "platform/NotificationCenter.h"
#include "session/connection/SessionStatus.h"

#include <QMainWindow>
#include <QString>

class QLabel;

namespace quantelo {

// The terminal's main window. Its status line names the session's connection
// state, following "CONNECTION_STATUS_DID_CHANGED" (posted on the main queue);
// the workspace area is empty until the workspace is built.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(SessionStatus status = SessionStatus::empty, QWidget* parent = nullptr);

    // The status line's text of a connection state.
    static QString connectionStatusText(SessionStatus status);

    QLabel* connectionStatusLabel() const { return connectionStatus_; }

private:
    void showConnectionStatus(SessionStatus status);

    QLabel* connectionStatus_ = nullptr;
    ObserverRegistration statusObserver_;
};

} // namespace quantelo
