#pragma once

#include "platform/NotificationCenter.h"
#include "session/connection/SessionStatus.h"

#include <QMainWindow>
#include <QString>

class QLabel;

namespace quantelo {

// The terminal's main window. Its status line names the session's connection
// state, following "CONNECTION_STATUS_DID_CHANGED" (posted on the main queue),
// in the palette's colour of that state, and says so while a connection of the
// ready session is silent ("CONNECTION_SILENCE_DID_CHANGE": what the panels
// show may be stale); the workspace area, in the palette's
// workspace colour, is empty until the workspace is built. The colours are read
// again when the settings' colour theme changes.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(SessionStatus status = SessionStatus::empty, QWidget* parent = nullptr);

    // The status line's text of a connection state.
    static QString connectionStatusText(SessionStatus status, bool silent = false);

    QLabel* connectionStatusLabel() const { return connectionStatus_; }

private:
    void showConnectionStatus(SessionStatus status);
    void changeColorTheme();

    QLabel* connectionStatus_ = nullptr;
    SessionStatus status_ = SessionStatus::empty;
    bool silent_ = false;
    ObserverRegistration statusObserver_;
    ObserverRegistration silenceObserver_;
    ObserverRegistration themeObserver_;
};

} // namespace quantelo
