/*
 * Runs a password recovery in two steps in one form, the check box choosing the step. A press of
 * the recover button goes through recoverAction to sendRequest, which makes a new request, numbers
 * it and starts the reply timer. Either the reply or the time-out ends the wait by setting
 * awaitedStep_ to 0, so the other then does nothing. handleRecoveryReply turns the status into a
 * message, and a success moves the form from step 1 to step 2 or, after step 2, empties the
 * secrets and closes the window.
 */
#include "login/PasswordRecoveryViewController.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/buttons/QLButton.h"
#include "controls/inputs/FocusTextField.h"
#include "controls/inputs/TypedSecret.h"
#include "login/FocusSecureTextField.h"
#include "login/LocalizedFormat.h"
#include "login/RecoveryRequest.h"
#include "platform/QueueAffinity.h"
#include "protocol/ServerInfo.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <iostream>

namespace quantelo {

namespace {

// Ties a server status to its text; argument tells showRecoveryError which value, if any, to put
// into that text.
struct RecoveryErrorRow {
    std::int64_t status;
    const char* key;
    const char* english;
    // 0: none, 1: minimum length, 2: maximum length, 3: the e-mail text.
    int argument;
};

// Covers 1 to 13. Status 0 is success and never looked up, and 28, 201, 338 and 339 are handled
// before the table is searched. A new status needs a row here and a place in
// isKnownRecoveryStatus, else it is shown as status 8.
constexpr RecoveryErrorRow kRecoveryErrors[] = {
    {1, "Need verification Password", "An additional verification is needed", 0},
    {2, "authentication.wrong.code", "Wrong verification code", 0},
    {3, "tradingPassword.noneAndMinLength", "The password needs at least %d characters", 1},
    {4, "tradingPassword.registerAndMinLength",
     "The password needs upper- and lower-case letters and at least %d characters", 1},
    {5, "tradingPassword.specialAndMinLength",
     "The password needs a special character and at least %d characters", 1},
    {6, "alert_user_blocked_after_brutforce_without_unlocking",
     "The user is blocked after too many failed logins and is not unlocked automatically", 0},
    {7, "tradingPassword.passwordIsNotValid", "The password is wrong", 0},
    {8, "WRONG_RECOVERY_KEY", "The recovery key is wrong", 0},
    {9, "br_CHPWD_ERROR_NEW_PWD_NUST_DE_DIFFERENT_FROM_OLD_ONE",
     "The new password must differ from the current one", 0},
    {10, "INVALID_EMAIL_FOR_THIS_USER", "The e-mail address %@ does not belong to this user", 3},
    {11, "changePassword.wrongLogin", "The login is unknown", 0},
    {12, "password.maxLength", "The password may have at most %d characters", 2},
    {13, "password.isTooCommon", "The password is too common", 0},
};

// Tells the statuses that are handled by their own number from the rest: 13 and 28 are known, 14
// and -1 are not.
bool isKnownRecoveryStatus(std::int64_t status) {
    return (status >= 0 && status <= 13) || status == 28 || status == 201 || status == 338 || status == 339;
}

// Keeps the enabled flag, the state and the background in step. The background is a plain member,
// so the repaint is asked for here.
void setFieldLook(FocusTextField& field, bool enabled) {
    field.setEnabled(enabled);
    field.setState(enabled ? FocusTextFieldState::normal : FocusTextFieldState::disabled);
    field.backgroundColor =
        enabled ? Colors::shared().buttonBackground() : Colors::shared().disabledColorForRecovery();
    field.update();
}

// A caption goes grey, and inactive, with the field of the step not in use.
void setCaptionColour(QLabel& label, const QColor& colour, bool active = true) {
    label.setEnabled(active);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

} // namespace

PasswordRecoveryViewController::PasswordRecoveryViewController(PasswordRecoveryServices services,
                                                               QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    assertOnMainThread();
    setObjectName(QStringLiteral("PasswordRecoveryViewController"));
    // Comes first because the rest of the constructor uses the widgets: setting the login below
    // already fires textChanged, which reads the check box and the recover button.
    buildViews();
    replyTimer_ = new QTimer(this);
    replyTimer_->setSingleShot(true);
    connect(replyTimer_, &QTimer::timeout, this, [this] { replyTimedOut(); });
    if (services_.activeLogin) {
        loginTextField->setText(QString::fromStdString(services_.activeLogin().value_or(std::string())));
    }
    checkBox->setChecked(false);
    recoverButton->setEnabled(false);
    applyColors();
    updateMode();
    updateRecoverButton();
    // A theme change repeats updateMode as well, because the field backgrounds and caption colours
    // depend on both the theme and the step.
    ThemeFollower::follow(*this, [this] {
        applyColors();
        updateMode();
        updateRecoverButton();
    });
}

PasswordRecoveryViewController::~PasswordRecoveryViewController() = default;

void PasswordRecoveryViewController::buildViews() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* form = new QWidget(this);
    auto* grid = new QGridLayout(form);
    grid->setContentsMargins(20, 20, 20, 12);
    grid->setVerticalSpacing(8);
    int row = 0;
    // Adds one caption and field as the next grid row. The label is a reference to the member
    // pointer, so the caption made here is stored in the class.
    const auto add = [&](QLabel*& label, FocusTextField* field, const char* key, const char* english,
                         const char* name) {
        label = new QLabel(localizedText(key, english), form);
        field->setObjectName(QString::fromLatin1(name));
        field->setMinimumSize(220, 24);
        field->cornerRadius = 2;
        field->focusColor = QColor::fromRgbF(0.176f, 0.514f, 0.894f, 1.0f);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
        // Every edit judges the button again. No field may be given text inside buildViews, since
        // the button does not exist until further down.
        connect(field, &QLineEdit::textChanged, this, [this] { updateRecoverButton(); });
    };
    loginTextField = new FocusTextField(form);
    add(loginLabel, loginTextField, "changePassword.login", "Login", "RecoveryLoginField");
    emailTextField = new FocusTextField(form);
    add(emailLabel, emailTextField, "changePassword.email", "E-mail", "RecoveryEmailField");
    checkBox = new QCheckBox(localizedText("changePassword.iHaveKey", "I have a recovery key"), form);
    checkBox->setObjectName(QStringLiteral("RecoveryHaveKeyCheckBox"));
    // The box takes a row of its own, below the fields of step 1 and above those used only in step
    // 2.
    grid->addWidget(checkBox, row++, 1);
    connect(checkBox, &QCheckBox::toggled, this, [this] { updateMode(); });
    keyTextField = new FocusTextField(form);
    add(keyLabel, keyTextField, "changePassword.key", "Recovery key", "RecoveryKeyField");
    newPasswordTextField = new FocusSecureTextField(form);
    add(newPasswordLabel, newPasswordTextField, "changePassword.newPassword", "New password",
        "RecoveryNewPasswordField");
    confirmTextField = new FocusSecureTextField(form);
    add(confirmLabel, confirmTextField, "changePassword.confirm", "Confirm", "RecoveryConfirmField");
    outer->addWidget(form, 1);

    auto* plate = new QWidget(this);
    plate->setObjectName(QStringLiteral("RecoveryButtonsPlate"));
    plate->setAutoFillBackground(true);
    ThemeFollower::keepColor(*plate, QPalette::Window, ColorEntry::buttonsPlateColor);
    auto* buttons = new QHBoxLayout(plate);
    buttons->setContentsMargins(20, 10, 20, 10);
    buttons->addStretch(1);
    cancelButton = new QLButton(localizedText("tradingPassword.cancel", "Cancel"), plate);
    cancelButton->setObjectName(QStringLiteral("RecoveryCancelButton"));
    recoverButton = new QLButton(localizedText("changePassword.recover", "Recover"), plate);
    recoverButton->setObjectName(QStringLiteral("RecoveryRecoverButton"));
    for (QLButton* button : {cancelButton, recoverButton}) {
        button->setMinimumSize(90, 26);
        buttons->addWidget(button);
    }
    outer->addWidget(plate);
    connect(recoverButton, &QAbstractButton::clicked, this, [this] { recoverAction(); });
    connect(cancelButton, &QAbstractButton::clicked, this, [this] { close(); });
    resize(380, 300);
}

// Sets the colours that are the same in both steps; the field backgrounds are left to
// setFieldLook.
void PasswordRecoveryViewController::applyColors() {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Colors::shared().passworkRecoveryBackgroundColor());
    setPalette(palette);
    // The casts give the list one element type, which the loop over a braced list needs.
    for (FocusTextField* field :
         {loginTextField, emailTextField, keyTextField, static_cast<FocusTextField*>(newPasswordTextField),
          static_cast<FocusTextField*>(confirmTextField)}) {
        field->borderColor = Colors::shared().borderForRecovery();
        field->disabledColor = Colors::shared().disabledBorderColor();
        QPalette fieldPalette = field->palette();
        fieldPalette.setColor(QPalette::Text, Colors::shared().textFieldTextColor());
        field->setPalette(fieldPalette);
    }
}

// Fits the form to the chosen step: step 2 opens the key and both password fields and shuts the
// e-mail field. The login field stays open in both, since both requests send it.
void PasswordRecoveryViewController::updateMode() {
    const bool step2 = checkBox->isChecked();
    // In step 2 the button starts disabled and is enabled again further down only if all three
    // fields hold text.
    if (step2) {
        recoverButton->setEnabled(false);
    }
    for (FocusTextField* field : {keyTextField, static_cast<FocusTextField*>(newPasswordTextField),
                                  static_cast<FocusTextField*>(confirmTextField)}) {
        setFieldLook(*field, step2);
    }
    setFieldLook(*emailTextField, !step2);
    const QColor text = Colors::shared().textFieldTextColor();
    const QColor grey(Qt::lightGray);
    setCaptionColour(*keyLabel, step2 ? text : grey, step2);
    setCaptionColour(*newPasswordLabel, step2 ? text : grey, step2);
    setCaptionColour(*confirmLabel, step2 ? text : grey, step2);
    setCaptionColour(*loginLabel, text);
    setCaptionColour(*emailLabel, step2 ? grey : text, !step2);
    recoverButton->setText(step2 ? localizedText("changePassword.change", "Change")
                                 : localizedText("changePassword.recover", "Recover"));
    if (emailTextField->text().isEmpty() && !step2) {
        recoverButton->setEnabled(false);
    }
    if (step2 && !keyTextField->text().isEmpty() && !newPasswordTextField->text().isEmpty() &&
        !confirmTextField->text().isEmpty()) {
        recoverButton->setEnabled(true);
    }
    // In step 1 the shared rule has the last word, as it asks for the login besides the e-mail
    // address.
    if (!step2) {
        updateRecoverButton();
    }
}

// Looks only at whether the fields of the current step are filled. Two different passwords still
// enable the button; recoverAction compares them after the press.
void PasswordRecoveryViewController::updateRecoverButton() {
    if (checkBox->isChecked()) {
        recoverButton->setEnabled(!keyTextField->text().isEmpty() && !confirmTextField->text().isEmpty() &&
                                  !newPasswordTextField->text().isEmpty());
    } else {
        recoverButton->setEnabled(!loginTextField->text().isEmpty() && !emailTextField->text().isEmpty());
    }
}

void PasswordRecoveryViewController::message(const QString& text) {
    lastMessage_ = text;
    if (services_.showMessage) {
        services_.showMessage(text);
    }
}

void PasswordRecoveryViewController::recoverAction() {
    const bool step2 = checkBox->isChecked();
    // Compared before anything is sent, so a mistyped confirmation costs no request and leaves the
    // fields as they are.
    if (step2 && newPasswordTextField->text() != confirmTextField->text()) {
        message(localizedText("changePassword.newPasswordAndConfimAreNotConcurred",
                              "The new password and its confirmation differ"));
        return;
    }
    sendRequest(step2 ? 2 : 1);
}

void PasswordRecoveryViewController::sendRequest(int step) {
    // A missing callback counts as no chosen connection, so both cases end in the same message.
    const std::optional<ServerSetting> connection =
        services_.selectedConnection ? services_.selectedConnection() : std::nullopt;
    if (!connection || !services_.makeRequest) {
        message(localizedText("changePassword.noConnection",
                              "No connection is chosen: the password was not changed"));
        return;
    }
    // The login, the e-mail address, the key and the password travel over TLS only.
    if (!connection->serverSsl) {
        message(localizedText("login.alert.connectionNotSecure",
                              "This connection is not encrypted: the terminal does not log in over it."));
        return;
    }
    const ServerInfo server(connection->serverUrl, true, {});
    request_ = services_.makeRequest();
    // The reply below keeps this number. After two presses the requests have 1 and 2; an answer to
    // the first finds requestSerial_ at 2 and is dropped.
    const std::uint64_t serial = ++requestSerial_;
    // Nothing is awaited until the new request has started. If it cannot start, the step stays 0
    // and the timer stays stopped.
    awaitedStep_ = 0;
    replyTimer_->stop();
    QPointer<PasswordRecoveryViewController> self(this);
    // The window is held weakly, as the reply may outlive it. The step is kept by value because
    // the user can toggle the check box while the answer is on its way.
    const RecoveryRequest::Reply reply = [self, step, serial](std::shared_ptr<Message> answer) {
        // The answer of an older request, a second answer or one after the
        // time-out answers nothing.
        if (!self || !answer || answer->type() != static_cast<std::int16_t>(MessageID::recoveryChangeResp) ||
            serial != self->requestSerial_ || self->awaitedStep_ == 0) {
            return;
        }
        // Ended before the answer is handled, so a second answer finds 0 and the time-out cannot
        // follow a result.
        self->awaitedStep_ = 0;
        self->replyTimer_->stop();
        self->handleRecoveryReply(step, answer);
    };
    bool started = false;
    if (step == 1) {
        started = request_->recover(loginTextField->text().toStdString(),
                                    emailTextField->text().toStdString(), server, reply);
    } else {
        // Both secrets live to the end of this branch, so they outlast the call that is given
        // their text.
        const TypedSecret key(keyTextField->text());
        const TypedSecret password(newPasswordTextField->text());
        started = request_->change(key.utf8(), loginTextField->text().toStdString(), password.utf8(), server,
                                   reply);
    }
    if (!started) {
        message(localizedText("changePassword.connectionFailed",
                              "The server could not be reached: the password was not changed"));
        return;
    }
    // Set only after the start. A reply called from inside recover() or change() would still find
    // 0 and be dropped, so replies have to come later.
    awaitedStep_ = step;
    // The timer takes milliseconds as an int: the default of 20 seconds becomes 20000.
    replyTimer_->start(static_cast<int>(replyTimeout.count()));
}

void PasswordRecoveryViewController::replyTimedOut() {
    if (awaitedStep_ == 0) {
        return;
    }
    // Zeroed because the serial still matches until the next press: the step alone makes a late
    // answer count for nothing.
    awaitedStep_ = 0;
    request_.reset();
    message(
        localizedText("changePassword.recoveryNoAnswer", "The server did not answer the recovery request"));
}

void PasswordRecoveryViewController::showFailure(const QString& serverText) {
    message(serverText.isEmpty()
                ? localizedText("changePassword.recoveryFailed", "The server refused the recovery request")
                : serverText);
}

// Public, so it checks the message itself and does not rely on the checks made in sendRequest's
// reply.
void PasswordRecoveryViewController::handleRecoveryReply(int step, const std::shared_ptr<Message>& message) {
    if (!message || message->type() != static_cast<std::int16_t>(MessageID::recoveryChangeResp)) {
        return;
    }
    const auto raw = getInt8(*message, FieldID::changePasswordStatus);
    // No status is no success: the server's text, else a plain refusal.
    if (!raw) {
        // The text field comes first, then the comment; if both are missing, the empty string
        // makes showFailure use its general refusal.
        showFailure(QString::fromStdString(
            getString(*message, FieldID::text).value_or(getString(*message, FieldID::comment).value_or(""))));
        return;
    }
    std::int64_t status = *raw;
    if (!isKnownRecoveryStatus(status)) {
        // A status outside the known set is treated as 8: a reply with 14 shows the text about the
        // recovery key.
        status = 8;
    }
    const auto minimum = getInt32(*message, FieldID::minPasswordLength);
    const auto maximum = getInt32(*message, FieldID::maxPasswordLength);
    // A length rule without its length: the rule without a number.
    const bool needsMinimum = status == 3 || status == 4 || status == 5;
    // Status 4 without a minimum, for example, ends here, so no text can ask for "at least 0
    // characters". The zeros passed below therefore stand only for lengths that the status does
    // not use.
    if ((needsMinimum && !minimum) || (status == 12 && !maximum)) {
        this->message(localizedText("changePassword.rulesNotMet",
                                    "The new password does not meet the server's password rules"));
        return;
    }
    if (status != 0) {
        showRecoveryError(status, minimum.value_or(0), maximum.value_or(0));
        return;
    }
    if (step == 1) {
        checkBox->setChecked(true);
        // Ticking the box calls updateMode by its signal only if the box was clear; this call
        // covers a box that was already ticked.
        updateMode();
        // Disabled even if the fields of step 2 already hold text; the next edit of a field judges
        // it again.
        recoverButton->setEnabled(false);
        // The parameter hides the method of the same name, hence this-> here.
        this->message(localizedText("SUCCESS_MESSAGE", "A recovery key was sent to your e-mail address"));
        return;
    }
    // Only a success empties these; after a refusal they keep their text, so the user can correct
    // it and try again.
    newPasswordTextField->clear();
    confirmTextField->clear();
    keyTextField->clear();
    // The password has just been replaced, so a saved one would no longer fit the login.
    if (services_.emptySavedPassword) {
        services_.emptySavedPassword();
    }
    // Closed first: the box then opens over the login form, not over the
    // window that goes.
    close();
    this->message(localizedText("tradingPassword.passwordChanged", "The password was changed"));
}

void PasswordRecoveryViewController::showRecoveryError(std::int64_t status, std::int64_t minLength,
                                                       std::int64_t maxLength) {
    // These statuses are known but have no text of their own. Status 28 writes "UNKNOWN ERROR CODE
    // - 28" to standard output and to outputLines_, while the user sees the general refusal.
    if (status == 28 || status == 201 || status == 338 || status == 339) {
        const std::string line = "UNKNOWN ERROR CODE - " + std::to_string(status);
        outputLines_.push_back(line);
        std::cout << line << std::endl;
        showFailure({});
        return;
    }
    // A status without a row would show nothing. After the mapping in handleRecoveryReply only 1
    // to 13 get this far, and each has its row.
    for (const RecoveryErrorRow& row : kRecoveryErrors) {
        if (row.status != status) {
            continue;
        }
        QString text = localizedText(row.key, row.english);
        // With status 3 and a minimum of 8, the row's argument is 1, so "8" is the value put into
        // the text.
        if (row.argument == 1) {
            text = formatted(text, QString::number(minLength));
        } else if (row.argument == 2) {
            text = formatted(text, QString::number(maxLength));
        } else if (row.argument == 3) {
            // The address is read from the field when the answer is shown, not from the request
            // that was sent.
            text = formatted(text, emailTextField->text());
        }
        message(text);
        return;
    }
}

} // namespace quantelo
