/*
 * Runs the dialog that changes a login or a trading password, from the typed fields to the
 * server's answer. save() checks the three fields and sends over the running session or, for a
 * login password with userID set, over a channel of the dialog's own. Answers arrive as
 * notifications or as channel messages, and both routes meet in handleStatus(), which reports
 * success, asks for a verification code or points a popover at a field. replyState_ and
 * replyTimer_ tie a request to one outcome: whichever of answer, connection failure or timeout
 * comes first wins, and later ones are dropped.
 */
#include "login/ChangePasswordViewController.h"

#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "codec/requests/MessageBuilder.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/ProgressIndicatorQLButton.h"
#include "controls/buttons/QLButton.h"
#include "controls/inputs/PlaceholderAttributes.h"
#include "controls/inputs/TypedSecret.h"
#include "controls/views/ErrorPopover.h"
#include "foundation/text/WipeSecret.h"
#include "login/LocalizedFormat.h"
#include "login/PasswordChangeChannel.h"
#include "messages/LogonMessage.h"
#include "messages/ReplyMessages.h"
#include "platform/QueueAffinity.h"
#include "protocol/ServerInfo.h"
#include "session/connection/SessionNotification.h"
#include "session/connection/SessionStatus.h"
#include "session/requests/ServerRequests.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/LinkControl.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <limits>
#include <tuple>

namespace quantelo {

namespace {

// On the 0 to 255 scale this is about red 45, green 131, blue 228.
QColor passwordFocusColor() { return QColor::fromRgbF(0.176f, 0.514f, 0.894f, 1.0f); }

// Lists the codes handleStatus() can act on; others go to unknownStatus(). A code accepted here
// needs its own branch there or a row in kStatusRows, otherwise the fields would be emptied
// without a message.
bool isKnownChangeStatus(std::int64_t code) {
    return (code >= 0 && code <= 13) || code == 28 || code == 201 || code == 338 || code == 339;
}

// One refusal as the user sees it. The field pointed at and the field drawn red are set
// separately: code 12 points at the new password without marking it, code 28 does both to the
// current one.
struct StatusRow {
    std::int64_t code;
    const char* key;
    const char* english;
    // 0: no argument, 1: the minimum length, 2: the maximum length.
    int argument;
    // The field the popover points at: 0 current, 1 new.
    int at;
    // The field drawn red: -1 none, 0 current, 1 new.
    int red;
};

// The search stops at the first row with the code, so a code belongs here once. 0, 1, 201 and 338
// have no row because handleStatus() deals with them before it searches. A new row has no effect
// until isKnownChangeStatus() accepts its code.
constexpr StatusRow kStatusRows[] = {
    {2, "authentication.wrong.code", "Wrong verification code", 0, 0, -1},
    {3, "tradingPassword.noneAndMinLength", "The password needs at least %d characters", 1, 1, 1},
    {4, "tradingPassword.registerAndMinLength",
     "The password needs upper- and lower-case letters and at least %d characters", 1, 1, 1},
    {5, "tradingPassword.specialAndMinLength",
     "The password needs a special character and at least %d characters", 1, 1, 1},
    {6, "alert_user_blocked_after_brutforce_without_unlocking",
     "The user is blocked after too many failed logins and is not unlocked automatically", 0, 0, -1},
    {7, "tradingPassword.passwordIsNotValid", "The password is wrong", 0, 0, -1},
    {8, "WRONG_RECOVERY_KEY", "The recovery key is wrong", 0, 0, -1},
    {9, "br_CHPWD_ERROR_NEW_PWD_NUST_DE_DIFFERENT_FROM_OLD_ONE",
     "The new password must differ from the current one", 0, 1, -1},
    {10, "INVALID_EMAIL_FOR_THIS_USER", "The e-mail address %@ does not belong to this user", 0, 0, -1},
    {11, "changePassword.wrongLogin", "The login is unknown", 0, 0, -1},
    {12, "password.maxLength", "The password may have at most %d characters", 2, 1, -1},
    {13, "password.isTooCommon", "The password is too common", 0, 0, -1},
    {28, "tradingPassword.passwordIsNotValid", "The password is wrong", 0, 0, 0},
    {339, "tradingPassword.passwordIsNotValid", "The password is wrong", 0, 0, 0},
};

} // namespace

// loginPasswordMode decides the titles here, the kind of request save() sends, the wording of the
// success alert and whether the session is ended after a success.
ChangePasswordViewController::ChangePasswordViewController(const PanelContext& context,
                                                           bool loginPasswordMode, QWidget* parent)
    : BaseViewController(context, parent), isChangePasswordVC(loginPasswordMode) {
    assertOnMainThread();
    setObjectName(QStringLiteral("ChangePasswordViewController"));
    const char* titleKey = isChangePasswordVC ? "changePassword.title" : "changeTradingPassword.title";
    identifierPanel = titleKey;
    const QString title = isChangePasswordVC
                              ? localizedText("changePassword.title", "Change password")
                              : localizedText("changeTradingPassword.title", "Change trading password");
    setWindowTitle(title);
    // The window that shows the dialog takes its title from the panel's name.
    setName(title);
    // A dialog, not a panel: no header buttons (links, attach, full screen).
    linkControl()->styleMask = LinkStyleMask();
    // The views must exist first: applyColors() uses the labels, fields and buttons without
    // testing them for null.
    buildViews();
    applyColors();
    replyTimer_ = new QTimer(this);
    replyTimer_->setSingleShot(true);
    connect(replyTimer_, &QTimer::timeout, this, [this] { replyTimedOut(); });

    const std::shared_ptr<NotificationCenter> center = context.notifications;
    // The callbacks hold a guarded pointer instead of this, so one that runs after the dialog was
    // destroyed finds null and does nothing.
    QPointer<ChangePasswordViewController> self(this);
    // The three notifications share one handler, which tells them apart by the type of the object
    // they carry and not by name.
    for (const std::string& name : {std::string(SessionNotification::passwordChangeResponse()),
                                    std::string(SessionNotification::tradingPasswordChangeResponse()),
                                    std::string(StoreNotification::passwordChangeResponseReject())}) {
        observers_.push_back(observe(center, name, [self](const Notification& notification) {
            assertOnMainThread();
            if (self) {
                self->processChangingResponse(notification);
            }
        }));
    }
    observers_.push_back(observeColorTheme([self](const Notification&) {
        if (self) {
            self->applyColors();
        }
    }));
}

// Closes what could still call back into the dialog: the channel of a login-time change and an
// open verification alert.
ChangePasswordViewController::~ChangePasswordViewController() {
    if (channel_) {
        channel_->close();
    }
    if (avAlert) {
        // Cleared before close(), because the guarded pointer in closeBlock is still set at this
        // point and the block could end the session from within the destructor.
        avAlert->closeBlock = nullptr;
        avAlert->close();
    }
}

// Stacks the hidden reason line, the form with three fields and the button plate. Each widget gets
// a Qt parent inside the dialog, so the member pointers do not own them.
void ChangePasswordViewController::buildViews() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    reasonLabel = new QLabel(this);
    reasonLabel->setObjectName(QStringLiteral("ChangePasswordReasonLabel"));
    reasonLabel->setWordWrap(true);
    reasonLabel->setContentsMargins(20, 16, 20, 0);
    reasonLabel->hide();
    outer->addWidget(reasonLabel);
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("ChangePasswordMainView"));
    auto* grid = new QGridLayout(form);
    // Under the last field, room for the line of its error popover.
    grid->setContentsMargins(20, 20, 20, 28);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    // Takes the member pointers by reference and fills them in. The dialog becomes the field's
    // delegate before the first restyle(), so focus and text changes reach the
    // focusSecureTextField methods below.
    const auto row = [&](int index, QLabel*& label, FocusSecureTextField*& field, const char* key,
                         const char* english, const char* name) {
        label = new QLabel(localizedText(key, english), form);
        field = new FocusSecureTextField(form);
        field->setObjectName(QString::fromLatin1(name));
        field->setMinimumSize(200, 24);
        field->setSecureDelegate(this);
        grid->addWidget(label, index, 0);
        grid->addWidget(field, index, 1);
        restyle(*field, false);
    };
    row(0, lblCurrentPassword, currentPasswordField, "tradingPassword.currentPassword", "Current password",
        "ChangePasswordCurrentField");
    row(1, lblNewPassword, newPasswordField, "tradingPassword.newPassword", "New password",
        "ChangePasswordNewField");
    row(2, lblConfirmPassword, confirmPasswordField, "tradingPassword.confirmNewPassword",
        "Confirm the new password", "ChangePasswordConfirmField");
    outer->addWidget(form, 1);

    buttonsPlate = new QWidget(this);
    buttonsPlate->setObjectName(QStringLiteral("ChangePasswordButtonsPlate"));
    auto* plate = new QHBoxLayout(buttonsPlate);
    plate->setContentsMargins(20, 10, 20, 10);
    plate->addStretch(1);
    btnCancel = new QLButton(localizedText("tradingPassword.cancel", "Cancel"), buttonsPlate);
    btnCancel->setObjectName(QStringLiteral("ChangePasswordCancelButton"));
    btnSave = new ProgressIndicatorQLButton(localizedText("tradingPassword.save", "Save"), buttonsPlate);
    btnSave->setObjectName(QStringLiteral("ChangePasswordSaveButton"));
    btnSave->btnsIndicate = {btnCancel, btnSave};
    btnSave->buttonTextColor = Qt::white;
    // The cast gives both list entries one type; a braced list of two different pointer types
    // would not compile in a range-based for.
    for (QLButton* button : {btnCancel, static_cast<QLButton*>(btnSave)}) {
        button->setMinimumSize(90, 26);
        plate->addWidget(button);
    }
    outer->addWidget(buttonsPlate);
    connect(btnSave, &QAbstractButton::clicked, this, [this] { save(); });
    connect(btnCancel, &QAbstractButton::clicked, this, [this] { cancel(); });
    resize(400, 202);
}

// An empty text hides the line again, but the dialog keeps the height it had grown to.
void ChangePasswordViewController::showReason(const QString& text) {
    reasonLabel->setText(text);
    reasonLabel->setVisible(!text.isEmpty());
    // Tall enough for the reason at the dialog's width.
    if (QLayout* grid = layout()) {
        const int needed =
            grid->hasHeightForWidth() ? grid->totalHeightForWidth(width()) : grid->totalSizeHint().height();
        // Grows only: a dialog 202 high that needs 240 becomes 240, one that needs 180 stays at
        // 202.
        resize(width(), std::max(height(), needed));
    }
}

// Runs once from the constructor and again on a colour theme notification, so it must set colours
// only and be repeatable.
void ChangePasswordViewController::applyColors() {
    const Colors& colors = Colors::shared();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.windowsBackground());
    setPalette(palette);
    for (QLabel* label : {reasonLabel, lblCurrentPassword, lblNewPassword, lblConfirmPassword}) {
        QPalette labelPalette = label->palette();
        labelPalette.setColor(QPalette::WindowText, colors.textFieldTextColor());
        label->setPalette(labelPalette);
    }
    // White on the login form's blue reads under both themes.
    btnSave->backgroundColor = colors.loginButtonColor();
    btnSave->buttonTextColor = Qt::white;
    btnSave->update();
    for (FocusSecureTextField* field : {currentPasswordField, newPasswordField, confirmPasswordField}) {
        field->backgroundColor = colors.emptyViewBackgroundColor();
        field->borderColor = colors.borderColor();
        field->update();
    }
    btnCancel->buttonTextColor = colors.buttonTextColor();
    btnCancel->backgroundColor = colors.buttonBackground();
    btnCancel->borderColor = colors.ecStrokeDefaultColor();
    // A child widget does not paint its palette's window colour by itself; without this the plate
    // would show the dialog's background.
    buttonsPlate->setAutoFillBackground(true);
    QPalette platePalette = buttonsPlate->palette();
    platePalette.setColor(QPalette::Window, colors.changePasswordPlateColor());
    buttonsPlate->setPalette(platePalette);
}

// Puts a field in one of two looks. Highlighted means empty although required: red, with a
// placeholder asking for input. Otherwise border, focus colour and placeholder return to normal,
// which also removes a mark left by markRed().
void ChangePasswordViewController::restyle(FocusSecureTextField& field, bool highlight) {
    field.cornerRadius = 2;
    field.focusBorderWidth = 1;
    // The dialog's own font: the placeholder takes the field's.
    if (!field.testAttribute(Qt::WA_SetFont)) {
        field.setFont(field.font());
    }
    if (highlight) {
        field.borderColor = Qt::red;
        field.focusColor = Qt::red;
        field.setPlaceholderText(localizedText("tradingPassword.fieldIsEmpty", "Fill in this field"));
        setPlaceholderAttributes(field, Qt::red);
        field.setState(FocusTextFieldState::error);
    } else {
        field.borderColor = Colors::shared().borderColor();
        field.focusColor = passwordFocusColor();
        field.setPlaceholderText(QString());
        setPlaceholderAttributes(field, Colors::shared().placeHolderTextColor());
        // The state is taken from the real focus, since save() and handleStatus() also restyle
        // fields the user is not in.
        field.setState(field.hasFocus() ? FocusTextFieldState::focused : FocusTextFieldState::normal);
    }
}

// For a field whose content was refused. Unlike restyle() with highlight it leaves the placeholder
// alone, as the field is not being reported as empty. The mark lasts until the next restyle() to
// normal, for example when the field gains focus with text in it.
void ChangePasswordViewController::markRed(FocusSecureTextField& field) {
    field.borderColor = Qt::red;
    field.focusColor = Qt::red;
    field.setState(FocusTextFieldState::error);
    field.update();
}

// Entering a field that has text clears its red mark; an empty one is red only once save() has set
// highlightEmptyFields.
void ChangePasswordViewController::focusSecureTextFieldDidFocus(FocusSecureTextField& field) {
    restyle(field, highlightEmptyFields && field.text().isEmpty());
}

void ChangePasswordViewController::focusSecureTextFieldDidEndEditing(FocusSecureTextField& field) {
    restyle(field, highlightEmptyFields && field.text().isEmpty());
}

// After a first save() the highlight follows the typing: the first character clears it, deleting
// the last one brings it back. Before that, typing changes no look.
void ChangePasswordViewController::focusSecureTextFieldDidChangeText(FocusSecureTextField& field) {
    if (highlightEmptyFields) {
        restyle(field, field.text().isEmpty());
    }
}

// Shows one popover at a time, replacing an earlier one, and remembers the field it points at.
void ChangePasswordViewController::showPopover(const QString& message, FocusSecureTextField& field) {
    if (showedPopover) {
        showedPopover->close();
        // Deletion waits for the event loop, so a popover that is still handling an event is not
        // destroyed under it.
        showedPopover->deleteLater();
    }
    ErrorPopover* popover = ErrorPopover::make(QString(), message);
    // The flags are passed on because QWidget::setParent() with a parent alone resets them, which
    // would turn the popover from a window into a child drawn inside the dialog.
    popover->setParent(this, popover->windowFlags());
    if (popover->messageLabel()) {
        popover->messageLabel()->setObjectName(QStringLiteral("ChangePasswordError"));
    }
    showedPopover = popover;
    popoverField_ = &field;
    // Within the dialog's window: past its edge it would seem to belong to
    // whatever lies beside the dialog, or be cut off by the screen's edge.
    const QWidget* frame = window();
    popover->showRelativeTo(&field, QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size()));
}

QString ChangePasswordViewController::popoverText() const {
    return showedPopover ? showedPopover->message() : QString();
}

// Checks locally first and sends only when all three fields are filled and the two new entries
// match. With only the current password typed, the other two fields turn red and nothing is sent.
void ChangePasswordViewController::save() {
    highlightEmptyFields = true;
    // Removes marks from an earlier attempt, so that only faults of this attempt show.
    for (FocusSecureTextField* field : {currentPasswordField, newPasswordField, confirmPasswordField}) {
        restyle(*field, false);
    }
    bool anyEmpty = false;
    for (FocusSecureTextField* field : {currentPasswordField, newPasswordField, confirmPasswordField}) {
        anyEmpty = anyEmpty || field->text().isEmpty();
    }
    if (anyEmpty) {
        // Marks all the empty fields at once instead of stopping at the first, and resets the
        // filled ones.
        for (FocusSecureTextField* field : {currentPasswordField, newPasswordField, confirmPasswordField}) {
            restyle(*field, field->text().isEmpty());
        }
        return;
    }
    // An exact comparison: a difference in case or a trailing space counts as a mismatch.
    if (confirmPasswordField->text() != newPasswordField->text()) {
        markRed(*confirmPasswordField);
        showPopover(
            localizedText("tradingPassword.passwordNotMatch", "The new password and its confirmation differ"),
            *confirmPasswordField);
        return;
    }
    // Started only after the local checks, so their early returns have no indicator to stop. From
    // here on a failure has to go through refuse() or stopProgress().
    btnSave->startIndicating();
    if (isChangePasswordVC) {
        sendLoginPasswordChange();
        return;
    }
    // The trading password goes over the session's requests only; there is no channel of its own
    // as for a login-time change.
    const std::shared_ptr<ServerRequests> requests = panelContext().serverRequests();
    if (!requests) {
        refuse(localizedText("changePassword.noConnection",
                             "No connection is chosen: the password was not changed"));
        return;
    }
    const TypedSecret current(currentPasswordField->text());
    const TypedSecret next(newPasswordField->text());
    requests->changeTradingPassword(current.utf8(), next.utf8());
    awaitReply();
}

// Called by save() and again when the verification alert is confirmed. The second call reads the
// passwords from the fields once more, which is why status 1 must leave them filled.
void ChangePasswordViewController::sendLoginPasswordChange() {
    std::optional<std::string> verification;
    // avAlert is set only while a verification is being answered, so a first attempt sends no
    // code.
    if (avAlert && avAlert->passwordTextField) {
        TypedSecret(avAlert->passwordTextField->text()).moveInto(verification);
    }
    // With userID set the change belongs to the login itself and takes its own channel; without it
    // the user and the account come from the session's cache.
    if (userID) {
        sendLoginTimeChange(verification);
        wipeSecret(verification);
        return;
    }
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const std::shared_ptr<const UserMessage> user = cache ? cache->user.get() : nullptr;
    const std::shared_ptr<const Account> account = cache ? cache->mainUsersAccount() : nullptr;
    const std::shared_ptr<ServerRequests> requests = panelContext().serverRequests();
    // All three are needed for the request: user and account supply its IDs, requests sends it.
    if (!user || !account || !requests) {
        refuse(localizedText("changePassword.noConnection",
                             "No connection is chosen: the password was not changed"));
        wipeSecret(verification);
        return;
    }
    const TypedSecret current(currentPasswordField->text());
    const TypedSecret next(newPasswordField->text());
    requests->changePassword(next.utf8(), current.utf8(), verification, user->userId, account->accountID);
    // The code is wiped on each way out of this method, here after the request was handed over and
    // before the wait begins.
    wipeSecret(verification);
    awaitReply();
}

// Sends the change over a channel made for it. The checks run from cheap to costly, and no channel
// is created before the request has been built. The verification code stays with the caller, which
// wipes it after this returns.
void ChangePasswordViewController::sendLoginTimeChange(const std::optional<std::string>& verification) {
    const std::optional<ServerSetting> connection =
        loginTime && loginTime->selectedConnection ? loginTime->selectedConnection() : std::nullopt;
    if (!connection || !loginTime->makeChannel) {
        refuse(localizedText("changePassword.noConnection",
                             "No connection is chosen: the password was not changed"));
        return;
    }
    // The request carries a 32-bit ID. Without the test 2147483648 would be narrowed by the cast
    // below and name another user; 2147483647 still passes.
    if (*userID < std::numeric_limits<std::int32_t>::min() ||
        *userID > std::numeric_limits<std::int32_t>::max()) {
        refuse(localizedText("changePassword.badUserId",
                             "The server's user id cannot be sent: the password was not changed"));
        return;
    }
    // Passwords travel over TLS only.
    if (!connection->serverSsl) {
        refuse(localizedText("login.alert.connectionNotSecure",
                             "This connection is not encrypted: the terminal does not log in over it."));
        return;
    }
    const ServerInfo server(connection->serverUrl, true, {});
    const TypedSecret current(currentPasswordField->text());
    const TypedSecret next(newPasswordField->text());
    std::shared_ptr<Message> request;
    // A builder that throws and one that returns null end in the same refusal, so no exception
    // leaves a button handler with the indicator still running.
    try {
        request = MessageBuilder().changePassword(
            next.utf8(), current.utf8(), verification, static_cast<std::int32_t>(*userID),
            loginTime->accessToken ? loginTime->accessToken() : std::nullopt, ChannelSecurity::tls);
    } catch (const std::exception&) {
        request.reset();
    }
    if (!request) {
        refuse(localizedText("changePassword.connectionFailed",
                             "The server could not be reached: the password was not changed"));
        return;
    }
    // A retry, such as the one with a verification code, replaces the channel; the old one is
    // closed first so that it does not stay open beside the new.
    if (channel_) {
        channel_->close();
    }
    channel_ = loginTime->makeChannel();
    // The handlers may outlive the dialog, hence the guarded pointer again.
    QPointer<ChangePasswordViewController> self(this);
    PasswordChangeChannel::Handlers handlers;
    handlers.received = [self](std::shared_ptr<Message> message) {
        if (self) {
            self->handleReply(message);
        }
    };
    handlers.failed = [self](const std::string& reason) {
        if (self) {
            self->handleConnectionFailure(QString::fromStdString(reason));
        }
    };
    // The order matters: a null channel is tested before it is used, and waiting starts only after
    // send() has accepted the request.
    if (!channel_ || !channel_->send(server, request, std::move(handlers))) {
        refuse(localizedText("changePassword.connectionFailed",
                             "The server could not be reached: the password was not changed"));
        return;
    }
    awaitReply();
}

// Opens the wait for a request just sent. Starting a running QTimer restarts it, so a second
// request gets the full time.
void ChangePasswordViewController::awaitReply() {
    replyState_ = ReplyState::awaiting;
    replyTimer_->start(static_cast<int>(replyTimeout.count()));
}

// Claims the single outcome of a request. The first caller gets true and stops the timer; later
// ones get false and must leave the dialog as it is. Only the answered state is turned away, so
// callers test that a message really is an answer before they ask.
bool ChangePasswordViewController::takeReply() {
    if (replyState_ == ReplyState::answered) {
        return false;
    }
    replyState_ = ReplyState::answered;
    replyTimer_->stop();
    return true;
}

// Ends the wait when nothing came. A timeout that fires after the answer was taken finds another
// state and does nothing.
void ChangePasswordViewController::replyTimedOut() {
    if (replyState_ != ReplyState::awaiting) {
        return;
    }
    // Set before the channel is closed: a failure reported because of the close, or a late answer,
    // is then dropped by takeReply() and does not replace the timeout message.
    replyState_ = ReplyState::answered;
    if (channel_) {
        channel_->close();
    }
    refuse(
        localizedText("changePassword.noAnswer", "The server did not answer: the password was not changed"));
}

// The common end for a request that was not sent or not answered. It points at the current
// password because the problem lies with no particular field, and it keeps what was typed for
// another try.
void ChangePasswordViewController::refuse(const QString& message) {
    stopProgress();
    showPopover(message, *currentPasswordField);
}

// The test matters for a resend after verification: that one does not pass through save(), so no
// indicator may be running.
void ChangePasswordViewController::stopProgress() {
    if (btnSave->isIndicating()) {
        btnSave->stopIndicating();
    }
}

// A failure after the answer is ignored, as when the server closes the connection once it has
// replied. A reason is added in brackets to the general text.
void ChangePasswordViewController::handleConnectionFailure(const QString& reason) {
    if (!takeReply()) {
        return;
    }
    const QString text = localizedText("changePassword.connectionFailed",
                                       "The server could not be reached: the password was not changed");
    refuse(reason.isEmpty() ? text : text + QStringLiteral(" (") + reason + QStringLiteral(")"));
}

// Handles answers that come through the session. A tuple holds status, minimum and maximum length,
// a single number holds a status alone, and a reject holds an error code with a comment.
void ChangePasswordViewController::processChangingResponse(const Notification& notification) {
    const auto* answer = notification.objectAs<std::tuple<std::int64_t, std::int64_t, std::int64_t>>();
    const auto* trading = notification.objectAs<std::int64_t>();
    const auto* reject = notification.objectAs<std::shared_ptr<const RejectMessage>>();
    // The payload is tested before takeReply(), so a notification with no usable object does not
    // use up the outcome the dialog is waiting for.
    if ((!answer && !trading && !(reject && *reject)) || !takeReply()) {
        return;
    }
    stopProgress();
    if (answer) {
        handleStatus(std::get<0>(*answer), std::get<1>(*answer), std::get<2>(*answer));
    } else if (trading) {
        // No lengths come with this form, so codes 3, 4 and 5 get the general text about password
        // rules.
        handleStatus(*trading, std::nullopt, std::nullopt);
    } else {
        const auto code = static_cast<std::int64_t>((*reject)->errorCode);
        const QString text = QString::fromStdString((*reject)->comment);
        // A reject is never a success nor a request for verification.
        if (code == 0 || code == 1) {
            unknownStatus(code, text);
            return;
        }
        handleStatus(code, std::nullopt, std::nullopt, text);
    }
}

// Handles messages from the dialog's own channel and turns them into the same call of
// handleStatus() as the session's notifications.
void ChangePasswordViewController::handleReply(const std::shared_ptr<Message>& message) {
    const bool change = message && message->type() == static_cast<std::int16_t>(MessageID::changePassword);
    const bool reject = message && message->type() == static_cast<std::int16_t>(MessageID::businessReject);
    // Anything else on the connection answers nothing.
    if ((!change && !reject) || !takeReply()) {
        return;
    }
    stopProgress();
    // The text field is used only when the comment is missing; a comment that is present but empty
    // counts and gives an empty text.
    const QString text = QString::fromStdString(
        getString(*message, FieldID::comment).value_or(getString(*message, FieldID::text).value_or("")));
    if (change) {
        const auto status = getInt8(*message, FieldID::changePasswordStatus);
        const auto minimum = getInt32(*message, FieldID::minPasswordLength);
        const auto maximum = getInt32(*message, FieldID::maxPasswordLength);
        // A reply without a status becomes -1, which is no known code and so ends as a refusal.
        // Missing lengths stay empty instead of becoming 0, which would be shown as a real limit.
        handleStatus(status ? *status : -1, minimum ? std::optional<std::int64_t>(*minimum) : std::nullopt,
                     maximum ? std::optional<std::int64_t>(*maximum) : std::nullopt, text);
        return;
    }
    const auto code = getInt16(*message, FieldID::errorCode);
    const std::int64_t status = code ? *code : -1;
    // Without this test a reject with code 0 would reach showSuccess() and one with code 1 would
    // open the verification alert.
    if (status == 0 || status == 1) {
        unknownStatus(status, text);
        return;
    }
    handleStatus(status, std::nullopt, std::nullopt, text);
}

// A status without a meaning here (none at all included) is a failure: the
// console names it and the user reads the server's text or a plain refusal.
void ChangePasswordViewController::unknownStatus(std::int64_t status, const QString& serverText) {
    console(std::string(isChangePasswordVC ? ": - unknown password modify error status - "
                                           : ": - unknown trading password modify error status - ") +
            std::to_string(status));
    // The fields are not emptied here, unlike after the refusals that handleStatus() knows.
    showPopover(serverText.isEmpty()
                    ? localizedText("changePassword.failed",
                                    "The server refused the change: the password was not changed")
                    : serverText,
                *currentPasswordField);
}

// The line is appended directly after the closing bracket, so callers begin it with their own
// separator. A copy is kept in consoleLines_ besides the output.
void ChangePasswordViewController::console(const std::string& line) {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    const std::string text = std::string("<ChangePasswordViewController: ") + address + ">" + line;
    consoleLines_.push_back(text);
    std::cout << text << std::endl;
}

// Turns a status into what the user sees. 0 closes the dialog with a success alert, 1 asks for a
// verification code, and known refusals show a popover and empty the fields. Unknown codes go to
// unknownStatus(). The lengths are optional because only some answers carry them.
void ChangePasswordViewController::handleStatus(std::int64_t status, std::optional<std::int64_t> minLength,
                                                std::optional<std::int64_t> maxLength,
                                                const QString& serverText) {
    if (!isKnownChangeStatus(status)) {
        unknownStatus(status, serverText);
        return;
    }
    if (status == 0) {
        showSuccess();
        return;
    }
    // Returns without emptying the fields, since confirming the verification sends the same
    // passwords again.
    if (status == 1) {
        showVerification();
        return;
    }
    // Known codes without a text of their own: the server's text is shown if there is one, and the
    // code is written to the console.
    if (status == 201 || status == 338) {
        const std::string line = "UNKNOWN ERROR CODE - " + std::to_string(status);
        consoleLines_.push_back(line);
        std::cout << line << std::endl;
        showPopover(serverText.isEmpty()
                        ? localizedText("changePassword.failed",
                                        "The server refused the change: the password was not changed")
                        : serverText,
                    *currentPasswordField);
        emptyFields();
        return;
    }
    // Takes back earlier marks, so that after this answer only the field named by the matching row
    // is red.
    for (FocusSecureTextField* field : {currentPasswordField, newPasswordField, confirmPasswordField}) {
        restyle(*field, false);
    }
    for (const StatusRow& row : kStatusRows) {
        if (row.code != status) {
            continue;
        }
        FocusSecureTextField* at = row.at == 1 ? newPasswordField : currentPasswordField;
        QString text = localizedText(row.key, row.english);
        static const std::optional<std::int64_t> noLength;
        // Picks the number the text needs. With minimum 8 and maximum 20, code 3 uses 8 and code
        // 12 uses 20; code 13 uses none, even though the answer had both.
        const std::optional<std::int64_t>& length = row.argument == 1   ? minLength
                                                    : row.argument == 2 ? maxLength
                                                                        : noLength;
        // A length the row needs and the answer lacks: the rule without it.
        if (row.argument != 0 && !length.has_value()) {
            // The new password is marked whatever the row says. Code 12 without a maximum thus
            // turns the field red, although its row asks for no mark.
            markRed(*newPasswordField);
            showPopover(serverText.isEmpty()
                            ? localizedText("changePassword.rulesNotMet",
                                            "The new password does not meet the server's password rules")
                            : serverText,
                        *newPasswordField);
            break;
        }
        if (row.red == 0) {
            markRed(*currentPasswordField);
        } else if (row.red == 1) {
            markRed(*newPasswordField);
        }
        // Empty for a row without an argument, so its text is shown as it stands.
        if (length) {
            text = formatted(text, QString::number(*length));
        }
        showPopover(text, *at);
        break;
    }
    // Reached after both ways out of the loop: after a refusal the user types all three entries
    // again.
    emptyFields();
}

void ChangePasswordViewController::emptyFields() {
    for (FocusSecureTextField* field : {currentPasswordField, newPasswordField, confirmPasswordField}) {
        field->clear();
    }
}

// At login time there is no session to end, only the dialog's own channel. Otherwise the panel's
// connection is asked to disconnect, if it offers that.
void ChangePasswordViewController::disconnectSession() {
    if (userID) {
        if (channel_) {
            channel_->close();
        }
        return;
    }
    if (panelContext().connection.disconnect) {
        panelContext().connection.disconnect();
    }
}

// Empties the fields, tells the owner, ends the session for a login password and only then opens
// the alert and closes the dialog. What the alert needs later must be copied before the dialog
// goes.
void ChangePasswordViewController::showSuccess() {
    const QString message =
        isChangePasswordVC ? localizedText("tradingPassword.passwordChanged", "The password was changed")
                           : localizedText("PASSWORD_CHANGED_SUCCESS", "The trading password was changed");
    emptyFields();
    if (closeCallback) {
        closeCallback();
    }
    // A changed trading password leaves the session running.
    if (isChangePasswordVC) {
        disconnectSession();
        if (userID && loginTime && loginTime->emptySavedPassword) {
            loginTime->emptySavedPassword();
        }
    }
    // Created without the dialog as parent, so it stays open when closeWindow() below takes the
    // dialog away; it deletes itself on closing.
    auto* box = new Alert(AlertStyle::alertStyle, panelContext().alertEnvironment);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("ChangePasswordSuccessAlert"));
    box->setProperty("alertId", 4557);
    box->yesButtonTitle = localizedText("general.button.Ok", "OK");
    box->setMessage(message);
    if (box->noButton) {
        box->noButton->hide();
    }
    successAlert = box;
    const bool loginMode = isChangePasswordVC;
    // Copied out of the dialog because the alert is answered later, when the dialog may no longer
    // exist. The callback therefore captures these values and not this.
    std::function<SessionStatus()> status = panelContext().connection.status;
    std::function<void()> logout = logoutByUser;
    // Over the main or the login window, without waiting: the answer handling
    // that opened it goes on.
    box->present(nullptr, [loginMode, status, logout] {
        // The status is asked when the alert is answered, not when it opens, so a session that was
        // started meanwhile prevents the logout. Without a status function the session counts as
        // empty.
        const SessionStatus now = status ? status() : SessionStatus::empty;
        if (loginMode && now == SessionStatus::empty && logout) {
            logout();
        }
    });
    closeWindow();
}

// Opens the alert for the additional code. Confirming it repeats the change with the code.
void ChangePasswordViewController::showVerification() {
    auto* box = new Alert(AlertStyle::securityFieldStyle, panelContext().alertEnvironment, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("ChangePasswordVerificationAlert"));
    box->windowTitle = localizedText("additional_verification_title", "Additional verification");
    if (panelContext().connection.verificationDescription) {
        if (const auto description = panelContext().connection.verificationDescription()) {
            box->placeholder = QString::fromStdString(*description);
        }
    }
    if (box->passwordTextField) {
        box->passwordTextField->setObjectName(QStringLiteral("AuthenticationMethodPasswordField"));
    }
    if (box->yesButton) {
        box->yesButton->setObjectName(QStringLiteral("AuthenticationMethodOkBtn"));
    }
    QPointer<ChangePasswordViewController> self(this);
    // Set before present(), so the block is in place as soon as the alert can be closed. The
    // destructor removes it again.
    box->closeBlock = [self] {
        if (self) {
            self->disconnectSession();
        }
    };
    // sendLoginPasswordChange() finds the code through this pointer, so it has to be set before
    // the alert can be confirmed.
    avAlert = box;
    box->present(this, [self] {
        if (!self) {
            return;
        }
        // Sent before avAlert is cleared, as the code is read from the alert's field. Clearing
        // afterwards keeps a later save() from sending the old code.
        self->sendLoginPasswordChange();
        self->avAlert.clear();
    });
}

// Runs closeCallback itself and leaves the closing to closeWindow(), as showSuccess() does.
void ChangePasswordViewController::cancel() {
    if (closeCallback) {
        closeCallback();
    }
    closeWindow();
}

// Closes the dialog, or the window around it, without running closeCallback; callers have already
// done so.
void ChangePasswordViewController::closeWindow() {
    if (showedPopover) {
        showedPopover->close();
    }
    // Shown from the main window the dialog is the content of a window of
    // its own: that window goes with it (it then takes the dialog along).
    QWidget* frame = window();
    if (frame != this) {
        frame->close();
        return;
    }
    // Tells closeEvent() that the callback has run, so it is not called a second time.
    closing_ = true;
    close();
}

// Also covers a close that did not come from closeWindow(), such as the window's own close button:
// closing_ is then false and the callback runs here.
void ChangePasswordViewController::closeEvent(QCloseEvent* event) {
    if (!closing_ && closeCallback) {
        closeCallback();
    }
    // Reset so that a dialog shown and closed again reports the next close as well.
    closing_ = false;
    if (showedPopover) {
        showedPopover->close();
    }
    BaseViewController::closeEvent(event);
}

} // namespace quantelo
