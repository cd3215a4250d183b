#include "shell/LogonCheck.h"

#include "controls/inputs/FocusTextField.h"
#include "login/KXLoginButton.h"
#include "login/LoginMessageView.h"
#include "login/LoginWindowController.h"
#include "session/connection/SessionNotification.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <string>

namespace quantelo {

LogonCheck::LogonCheck(LoginWindowController* window) : window_(window) {
    timeout_ = new QTimer(this);
    timeout_->setSingleShot(true);
    connect(timeout_, &QTimer::timeout, this, [this] { finish(2, QStringLiteral("no answer in time")); });
    if (!window_) {
        QTimer::singleShot(0, this, [this] { finish(1, QStringLiteral("no login window")); });
        return;
    }
    std::string login;
    std::string password;
    if (!std::getline(std::cin, login) || !std::getline(std::cin, password)) {
        QTimer::singleShot(0, this, [this] { finish(1, QStringLiteral("no login and password on input")); });
        return;
    }
    const auto& center = NotificationCenter::defaultCenter();
    transferObserver_ = observe(center, SessionNotification::didFinishTransfer(),
                                [this](const Notification&) { finish(0, QString()); });
    // The form shows the failure first; its text is the reason.
    stopObserver_ = observe(center, SessionNotification::connectionStop(), [this](const Notification&) {
        QTimer::singleShot(0, this, [this] {
            const QString text =
                window_ ? window_->contentViewController()->loginButton->errorMessage : QString();
            finish(1, text.isEmpty() ? QStringLiteral("the connection stopped") : text);
        });
    });
    LoginViewController* form = window_->contentViewController();
    form->loginField->setText(QString::fromStdString(login));
    form->passwordField->setText(QString::fromStdString(password));
    timeout_->start(kTimeoutMilliseconds);
    QTimer::singleShot(0, form, [form] { form->login(); });
}

void LogonCheck::finish(int code, const QString& reason) {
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
