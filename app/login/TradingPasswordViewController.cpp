/*
 * Runs one unlock attempt at a time and shows its outcome. unlock() stores the typed password,
 * sends it through the connection and starts a single-shot timer; the attempt then ends by a
 * lock-status notification, the timeout, a newer attempt, the close button or destruction. A
 * non-empty passwordString_ is what marks an attempt as open, so each of these endings goes
 * through forgetPassword(). The outcome is drawn by the error label and the field's colors, or
 * posted as a notification for whoever holds the popover.
 */
#include "login/TradingPasswordViewController.h"

#include "controls/buttons/KXUnlockButton.h"
#include "controls/inputs/TypedSecret.h"
#include "foundation/text/WipeSecret.h"
#include "login/FocusSecureTextField.h"
#include "login/LocalizedFormat.h"
#include "platform/QueueAffinity.h"
#include "session/connection/SessionNotification.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace quantelo {

// Without a notification center the view makes a private one, so the code can post and observe
// without null checks, though session events posted elsewhere do not reach it.
TradingPasswordViewController::TradingPasswordViewController(
    PanelContext::Connection connection, std::shared_ptr<NotificationCenter> notifications, QWidget* parent)
    : QWidget(parent), connection_(std::move(connection)),
      notifications_(notifications ? std::move(notifications) : std::make_shared<NotificationCenter>()) {
    assertOnMainThread();
    setObjectName(QStringLiteral("TradingPasswordViewController"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 14);
    layout->setSpacing(8);
    auto* top = new QHBoxLayout;
    tradingLockedLbl =
        new QLabel(localizedText("tradingPassword.passwordPlaceholder", "Trading password"), this);
    top->addWidget(tradingLockedLbl, 1);
    closeBtn = new QToolButton(this);
    closeBtn->setObjectName(QStringLiteral("TradingPasswordCloseButton"));
    closeBtn->setText(QStringLiteral("×"));
    closeBtn->setAutoRaise(true);
    top->addWidget(closeBtn);
    layout->addLayout(top);
    passwordField = new FocusSecureTextField(this);
    passwordField->setObjectName(QStringLiteral("TradingPasswordField"));
    passwordField->setMinimumSize(200, 24);
    passwordField->cornerRadius = 3;
    layout->addWidget(passwordField);
    errorLbl = new QLabel(this);
    errorLbl->setObjectName(QStringLiteral("TradingPasswordError"));
    QPalette errorPalette = errorLbl->palette();
    errorPalette.setColor(QPalette::WindowText, Colors::shared().tradingPasswordErrorTextColor());
    errorLbl->setPalette(errorPalette);
    errorLbl->hide();
    layout->addWidget(errorLbl);
    unlockBtn = new KXUnlockButton(this);
    unlockBtn->setObjectName(QStringLiteral("TradingPasswordUnlockButton"));
    unlockBtn->setDelegate(this);
    if (unlockBtn->label()) {
        unlockBtn->label()->setText(localizedText("tradingPassword.unlock", "Unlock"));
    }
    unlockBtn->setMinimumSize(200, 28);
    layout->addWidget(unlockBtn);

    connect(closeBtn, &QToolButton::clicked, this, [this] { closeBtnAction(); });
    // Return and keypad Enter; Tab only moves on.
    connect(passwordField, &QLineEdit::returnPressed, this, [this] { unlock(); });
    // Typing leaves the error line alone until the first unlock sets canHighlightEmpty; otherwise
    // a field just opened and cleared would already show an error. Afterwards each edit updates
    // the line, so typing after a refusal hides it.
    connect(passwordField, &QLineEdit::textChanged, this, [this] {
        if (canHighlightEmpty) {
            updateErrorLine();
        }
    });
    applyAppearance();
    replyTimer_ = new QTimer(this);
    replyTimer_->setSingleShot(true);
    connect(replyTimer_, &QTimer::timeout, this, [this] { replyTimedOut(); });

    // The observers capture a guarded pointer, which turns null when the widget is destroyed, so a
    // late notification does nothing.
    QPointer<TradingPasswordViewController> self(this);
    observers_.push_back(
        observe(notifications_, SessionNotification::tradingLockStatusChanged(), [self](const Notification&) {
            if (self) {
                // The attempt is answered: its password is no longer needed.
                self->forgetPassword();
                // Runs after the wipe, so isWaiting() is already false when the popover's
                // observers hear of the result.
                self->tradingLockStatusChanged();
            }
        }));
    // A new logon reports the lock as it stands; it answers no attempt.
    observers_.push_back(
        observe(notifications_, SessionNotification::didLogonUser(), [self](const Notification&) {
            if (self) {
                self->tradingLockStatusChanged();
            }
        }));
    observers_.push_back(
        observe(notifications_, SessionNotification::endOfReconnect(), [self](const Notification&) {
            if (self) {
                self->reconnected();
            }
        }));
    observers_.push_back(observeColorTheme([self](const Notification&) {
        if (self) {
            self->applyAppearance();
        }
    }));
}

// Qt deletes child objects in the base destructor, after this body, so the timer can still be
// stopped here.
TradingPasswordViewController::~TradingPasswordViewController() { forgetPassword(); }

void TradingPasswordViewController::applyAppearance() {
    passwordField->setPlaceholderText(
        localizedText("tradingPassword.passwordPlaceholder", "Trading password"));
    // Also resets an error look to the normal one: a theme change while an error shows takes the
    // red off the field but leaves the label as it is.
    setErrorStyle(false);
}

void TradingPasswordViewController::setErrorStyle(bool error) {
    passwordField->focusColor = error ? QColor(Qt::red) : QColor::fromRgbF(0.176f, 0.514f, 0.894f, 1.0f);
    passwordField->borderColor = error ? QColor(Qt::red) : Colors::shared().borderColor();
    passwordField->setState(error ? FocusTextFieldState::error : FocusTextFieldState::normal);
    passwordField->update();
}

// Ends the attempt: the password and its timer go together, so a stopped attempt cannot report a
// timeout later. The timer pointer is null until the constructor has reached its creation.
void TradingPasswordViewController::forgetPassword() {
    wipeSecret(passwordString_);
    if (replyTimer_) {
        replyTimer_->stop();
    }
}

void TradingPasswordViewController::replyTimedOut() {
    // Covers a status that arrived while the request was still being sent: the password is then
    // already wiped, but unlock() starts the timer afterwards. Such a timeout must not show an
    // error.
    if (passwordString_.empty()) {
        return;
    }
    forgetPassword();
    errorLbl->setText(
        localizedText("tradingPassword.noAnswer", "The server did not answer: trading stays locked"));
    errorLbl->show();
    setErrorStyle(true);
}

void TradingPasswordViewController::unlock() {
    canHighlightEmpty = true;
    if (passwordField->text().isEmpty()) {
        updateErrorLine();
        return;
    }
    // Wipes the password of an earlier unanswered attempt before the new one takes its place.
    forgetPassword();
    TypedSecret(passwordField->text()).moveInto(passwordString_);
    if (connection_.requestTradingUnlock) {
        connection_.requestTradingUnlock(passwordString_);
    }
    // Started even when the connection offers no unlock request, so the user still gets the
    // no-answer line after replyTimeout, 20 seconds by default.
    replyTimer_->start(static_cast<int>(replyTimeout.count()));
}

// Handles the empty-field error alone: any text hides the label and restores the normal look,
// whatever error stood there before.
void TradingPasswordViewController::updateErrorLine() {
    const bool empty = passwordField->text().isEmpty();
    errorLbl->setVisible(empty);
    errorLbl->setText(empty ? localizedText("tradingPassword.fieldEmpty", "Enter the trading password")
                            : localizedText("tradingPassword.passwordPlaceholder", "Trading password"));
    setErrorStyle(empty);
}

void TradingPasswordViewController::tradingLockStatusChanged() {
    // A connection without a lock query counts as unlocked, which closes the popover instead of
    // asking for a password.
    const bool unlocked = connection_.isTradingUnlocked ? connection_.isTradingUnlocked() : true;
    if (unlocked) {
        isTradingLocked = false;
        notifications_->post(Notification(kLockTradingPopoverClosed));
        return;
    }
    isTradingLocked = true;
    // An empty field cannot have been refused, so it gets the prompt to enter a password; with
    // text in it, a lock that still stands reads as a wrong password.
    errorLbl->setText(passwordField->text().isEmpty()
                          ? localizedText("tradingPassword.fieldEmpty", "Enter the trading password")
                          : localizedText("tradingPassword.passwordIsNotValid", "The password is wrong"));
    errorLbl->show();
    setErrorStyle(true);
}

void TradingPasswordViewController::reconnected() {
    // Only an unanswered attempt goes again: a refused password is not sent
    // at every reconnection.
    if (!passwordString_.empty() && connection_.requestTradingUnlock) {
        connection_.requestTradingUnlock(passwordString_);
        // Restarting gives the repeated request the full wait: a reconnection 15 seconds into a
        // 20-second wait allows 20 seconds more, not 5.
        replyTimer_->start(static_cast<int>(replyTimeout.count()));
    }
}

// Closing counts as giving up, so the password is wiped before observers hear of it and a later
// reconnection has nothing to send.
void TradingPasswordViewController::closeBtnAction() {
    forgetPassword();
    notifications_->post(Notification(kLockTradingPopoverClosed));
}

} // namespace quantelo
