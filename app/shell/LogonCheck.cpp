/*
 * Drives one logon through the login form and ends the event loop with an exit code. The
 * constructor reads the input, listens for the end of the transfer and for a stop of the
 * connection, starts the time limit and only then posts the logon. Success passes through
 * waitForMainWindow and, when a picture is wanted, waitForChartBars, which both poll with
 * single-shot timers. Every outcome goes through finish, where the first one counts.
 */
#include "shell/LogonCheck.h"

#include "chart/panel/ChartPanelViewController.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/view/Chart.h"

#include "controls/inputs/FocusTextField.h"
#include "login/KXLoginButton.h"
#include "login/LoginMessageView.h"
#include "login/LoginWindowController.h"
#include "session/connection/SessionNotification.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>

namespace quantelo {

LogonCheck::LogonCheck(LoginWindowController* window, std::function<bool()> workspaceRestored)
    : window_(window), workspaceRestored_(std::move(workspaceRestored)) {
    timeout_ = new QTimer(this);
    timeout_->setSingleShot(true);
    connect(timeout_, &QTimer::timeout, this, [this] { finish(2, QStringLiteral("no answer in time")); });
    if (!window_) {
        // Posted rather than called, because QApplication::exit has no effect before the event
        // loop runs.
        QTimer::singleShot(0, this, [this] { finish(1, QStringLiteral("no login window")); });
        return;
    }
    std::string login;
    std::string password;
    // An empty line counts as read, so an empty password reaches the form. The check fails when
    // the input ends before a second line.
    if (!std::getline(std::cin, login) || !std::getline(std::cin, password)) {
        QTimer::singleShot(0, this, [this] { finish(1, QStringLiteral("no login and password on input")); });
        return;
    }
    const auto& center = NotificationCenter::defaultCenter();
    transferObserver_ =
        observe(center, SessionNotification::didFinishTransfer(), [this](const Notification&) {
            // Put off to a later turn of the loop, so that the window is looked for after this
            // notification has been handled.
            QTimer::singleShot(0, this, [this] { waitForMainWindow(); });
        });
    // The form shows the failure first; its text is the reason.
    stopObserver_ = observe(center, SessionNotification::connectionStop(), [this](const Notification&) {
        QTimer::singleShot(0, this, [this] {
            // The guarded pointer is null once the window is destroyed; the general text below
            // then serves as the reason.
            const QString text =
                window_ ? window_->contentViewController()->loginButton->errorMessage : QString();
            finish(1, text.isEmpty() ? QStringLiteral("the connection stopped") : text);
        });
    });
    LoginViewController* form = window_->contentViewController();
    form->loginField->setText(QString::fromStdString(login));
    form->passwordField->setText(QString::fromStdString(password));
    // The one limit covers the logon, the wait for the window and the wait for the bars, as
    // nothing restarts it.
    timeout_->start(kTimeoutMilliseconds);
    // The form is the timer's context object, so the logon is dropped if the form is destroyed
    // first.
    QTimer::singleShot(0, form, [form] { form->login(); });
}

void LogonCheck::waitForMainWindow() {
    if (finished_) {
        return;
    }
    bool shown = false;
    // Without a callback the workspace counts as restored, and the window's visibility alone
    // decides.
    if (!workspaceRestored_ || workspaceRestored_()) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            shown = shown || (qobject_cast<MainWindow*>(widget) != nullptr && widget->isVisible());
        }
    }
    if (!shown) {
        // Asks again after 10 ms instead of blocking, since the restoring itself needs turns of
        // the loop.
        QTimer::singleShot(10, this, [this] { waitForMainWindow(); });
        return;
    }
    const char* picture = std::getenv("QUANTELO_CHECK_PICTURE");
    // An unset variable and an empty one both mean that no picture is wanted.
    if (picture == nullptr || *picture == '\0') {
        finish(0, QString());
        return;
    }
    picturePath_ = QString::fromLocal8Bit(picture);
    waitForChartBars();
}

void LogonCheck::waitForChartBars() {
    if (finished_) {
        return;
    }
    QWidget* shown = nullptr;
    for (QWidget* widget : QApplication::allWidgets()) {
        const auto* panel = qobject_cast<ChartPanelViewController*>(widget);
        const Chart* chart = panel ? panel->chart.get() : nullptr;
        if (chart && panel->isVisible() && !chart->loadingNow && chart->mainCashItemSeries &&
            chart->mainCashItemSeries->count() > 0 && chart->layerPaintCounts()[2] > 0) {
            // The picture takes the whole top-level window around the panel. If several panels
            // qualify, the last one found decides.
            shown = widget->window();
        }
    }
    if (shown == nullptr) {
        // Has no limit of its own: when no bars come, the timer ends the check with 2.
        QTimer::singleShot(250, this, [this] { waitForChartBars(); });
        return;
    }
    // A last pass so that the picture holds the painted bars.
    QApplication::processEvents();
    // save() answers false for a path that cannot be written or a suffix without a known image
    // format, and the check then fails although the logon worked.
    if (!shown->grab().save(picturePath_)) {
        finish(1, QStringLiteral("the picture could not be written to ") + picturePath_);
        return;
    }
    std::fprintf(stderr, "logon check: chart bars written to %s\n", picturePath_.toLocal8Bit().constData());
    finish(0, QString());
}

void LogonCheck::finish(int code, const QString& reason) {
    // A stop of the connection, the timer and a queued poll can each still arrive after the end,
    // so later calls must not change the exit code.
    if (finished_) {
        return;
    }
    finished_ = true;
    timeout_->stop();
    if (code == 0) {
        std::fprintf(stderr, "logon check: logged on\n");
    } else {
        std::fprintf(stderr, "logon check failed: %s\n", reason.toLocal8Bit().constData());
    }
    QApplication::exit(code);
}

} // namespace quantelo
