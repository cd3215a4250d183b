#pragma once

#include "platform/NotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QTimer;

namespace quantelo {

class LoginWindowController;

// The headless logon check of scripts/run-demo (`quantelo --logon-check`):
// reads a login and a password as two lines from standard input, types them
// into the login form and logs on. The application's event loop then ends
// with 0 once the initial transfer has finished and the main window is shown
// with its workspace restored, 1 when the logon fails (the form's text on
// standard error) and 2 after a minute without an answer.
class LogonCheck : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeoutMilliseconds = 60000;

    // `workspaceRestored` answers whether the main window's workspace is
    // restored (a large one goes on in later turns of the main loop).
    LogonCheck(LoginWindowController* window, std::function<bool()> workspaceRestored);

private:
    // Waits for the main window to be shown with its workspace restored,
    // then ends the check (or waits for the chart's bars).
    void waitForMainWindow();
    // With QUANTELO_CHECK_PICTURE set: after the transfer, waits for a chart
    // panel of the main window to paint bars, then writes the main window's
    // picture there (within the check's time limit).
    void waitForChartBars();
    void finish(int code, const QString& reason);

    QPointer<LoginWindowController> window_;
    std::function<bool()> workspaceRestored_;
    QTimer* timeout_ = nullptr;
    ObserverRegistration transferObserver_;
    ObserverRegistration stopObserver_;
    bool finished_ = false;
    QString picturePath_;
};

} // namespace quantelo
