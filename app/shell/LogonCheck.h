#pragma once

#include "platform/NotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QTimer;

namespace quantelo {

class LoginWindowController;

// The headless logon check of scripts/run-demo (`quantelo --logon-check`):
// reads a login and a password as two lines from standard input, types them
// into the login form and logs on. The application's event loop then ends
// with 0 once the initial transfer has finished, 1 when the logon fails (the
// form's text on standard error) and 2 after a minute without an answer.
class LogonCheck : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeoutMilliseconds = 60000;

    explicit LogonCheck(LoginWindowController* window);

private:
    // With QUANTELO_CHECK_PICTURE set: after the transfer, waits for a chart
    // panel of the main window to paint bars, then writes the main window's
    // picture there (within the check's time limit).
    void waitForChartBars();
    void finish(int code, const QString& reason);

    QPointer<LoginWindowController> window_;
    QTimer* timeout_ = nullptr;
    ObserverRegistration transferObserver_;
    ObserverRegistration stopObserver_;
    bool finished_ = false;
    QString picturePath_;
};

} // namespace quantelo
