#pragma once

#include "login/FocusSecureTextField.h"
#include "platform/NotificationCenter.h"
#include "protocol/ServerSetting.h"
#include "workspace/panel/BaseViewController.h"

#include <QPointer>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QTimer;

namespace quantelo {

class Alert;
class ErrorPopover;
class Message;
class PasswordChangeChannel;
class ProgressIndicatorQLButton;
class QLButton;

// What a change made before a logon (the server demanded it) needs: the
// chosen connection, a channel of its own and the stored login to empty
// once the password has changed.
struct LoginTimePasswordChange {
    std::function<std::optional<ServerSetting>()> selectedConnection;
    std::function<std::shared_ptr<PasswordChangeChannel>()> makeChannel;
    // The access token of the session's server, when it holds one.
    std::function<std::optional<std::string>()> accessToken;
    // Empties the saved password of the login that changed it.
    std::function<void()> emptySavedPassword;
};

// The dialog that changes the login password or the trading password: the
// current password, the new one and its confirmation, checked, sent, and the
// server's answer shown at the field it concerns, as an additional
// verification or as a success box. Logged in it goes through the context's
// requests; for a change the server demands at logon (userID set) it opens
// its own TLS connection to the chosen connection's first address. Main
// thread only.
class ChangePasswordViewController : public BaseViewController, public FocusSecureTextFieldDelegate {
public:
    ChangePasswordViewController(const PanelContext& context, bool loginPasswordMode,
                                 QWidget* parent = nullptr);
    ~ChangePasswordViewController() override;
    QUANTELO_PROPERTY_HOLDER(ChangePasswordViewController)
    // The dialog has no settings of its own.
    DynPropertyList getProperties() override { return {}; }

    // --- Outlets ---
    // Why the dialog opened, above the fields; hidden when nobody asked.
    QLabel* reasonLabel = nullptr;
    QLabel* lblCurrentPassword = nullptr;
    QLabel* lblNewPassword = nullptr;
    QLabel* lblConfirmPassword = nullptr;
    FocusSecureTextField* currentPasswordField = nullptr;
    FocusSecureTextField* newPasswordField = nullptr;
    FocusSecureTextField* confirmPasswordField = nullptr;
    QLButton* btnCancel = nullptr;
    ProgressIndicatorQLButton* btnSave = nullptr;
    QWidget* buttonsPlate = nullptr;

    const bool isChangePasswordVC;
    QPointer<ErrorPopover> showedPopover;
    bool highlightEmptyFields = false;
    // Set for the change the server demands at logon.
    std::optional<std::int64_t> userID;
    std::optional<LoginTimePasswordChange> loginTime;
    std::function<void()> closeCallback;
    // After the success box's OK with the session gone: the login form.
    std::function<void()> logoutByUser;
    QPointer<Alert> avAlert;
    QPointer<Alert> successAlert;
    // How long a sent change waits for its answer before the dialog says that
    // none came (a later answer is then ignored).
    std::chrono::milliseconds replyTimeout{std::chrono::seconds(20)};

    // Says above the fields why the dialog opened (an empty text hides it).
    void showReason(const QString& text);

    // --- Actions ---
    void save();
    void cancel();
    // The answers: a notification's or the own connection's.
    void processChangingResponse(const Notification& notification);
    void handleReply(const std::shared_ptr<Message>& message);
    void handleConnectionFailure(const QString& reason);
    // The answer's status with its optional lengths, and the server's text
    // that came with it (shown when the status has no text of its own).
    void handleStatus(std::int64_t status, std::optional<std::int64_t> minLength,
                      std::optional<std::int64_t> maxLength, const QString& serverText = {});
    // A change was sent and its answer has not come yet.
    bool isAwaitingReply() const { return replyState_ == ReplyState::awaiting; }

    // The text of the error popover shown, empty when none.
    QString popoverText() const;
    QWidget* popoverField() const { return popoverField_; }
    // What went to the console, for tests.
    const std::vector<std::string>& consoleLines() const { return consoleLines_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void focusSecureTextFieldDidFocus(FocusSecureTextField& field) override;
    void focusSecureTextFieldDidEndEditing(FocusSecureTextField& field) override;
    void focusSecureTextFieldDidChangeText(FocusSecureTextField& field) override;

    void buildViews();
    void applyColors();
    void restyle(FocusSecureTextField& field, bool highlight);
    void markRed(FocusSecureTextField& field);
    void showPopover(const QString& message, FocusSecureTextField& field);
    void sendLoginPasswordChange();
    void sendLoginTimeChange(const std::optional<std::string>& verification);
    void stopProgress();
    void showSuccess();
    void showVerification();
    void disconnectSession();
    // Closes the window the dialog is shown in, the dialog's own or the one
    // it is the content of.
    void closeWindow();
    void emptyFields();
    void console(const std::string& line);
    void unknownStatus(std::int64_t status, const QString& serverText);
    void refuse(const QString& message);
    // The answer of the change in flight is taken once: false for a second
    // answer or one after the time-out.
    bool takeReply();
    void awaitReply();
    void replyTimedOut();

    std::shared_ptr<PasswordChangeChannel> channel_;
    QPointer<QWidget> popoverField_;
    std::vector<std::string> consoleLines_;
    std::vector<ObserverRegistration> observers_;
    bool closing_ = false;
    // none: nothing sent yet (an answer is still taken), awaiting: a change
    // is in flight, answered: its answer came or its time ran out.
    enum class ReplyState { none, awaiting, answered };
    ReplyState replyState_ = ReplyState::none;
    QTimer* replyTimer_ = nullptr;
};

} // namespace quantelo
