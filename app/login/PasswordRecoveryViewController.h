#pragma once

#include "protocol/ServerSetting.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QTimer;

namespace quantelo {

class FocusSecureTextField;
class FocusTextField;
class Message;
class QLButton;
class RecoveryRequest;

// What the recovery window reaches outside itself.
struct PasswordRecoveryServices {
    // The active stored login's login, if any.
    std::function<std::optional<std::string>()> activeLogin;
    // The connection chosen on the login screen.
    std::function<std::optional<ServerSetting>()> selectedConnection;
    // A request of its own for each press of the recover button.
    std::function<std::shared_ptr<RecoveryRequest>()> makeRequest;
    // Empties the saved password of the active login (a new one was set).
    std::function<void()> emptySavedPassword;
    // Shows a message box; unset: the message is only kept (tests).
    std::function<void(const QString&)> showMessage;
};

// The window in which a user who cannot log in obtains a recovery key
// (step 1: login and e-mail) and sets a new password with it (step 2: key,
// new password, confirmation). Each request goes over a TLS connection of its
// own to the chosen connection's first address; a reply is judged by the step
// whose request it answers. Main thread only.
class PasswordRecoveryViewController : public QWidget {
public:
    explicit PasswordRecoveryViewController(PasswordRecoveryServices services, QWidget* parent = nullptr);
    ~PasswordRecoveryViewController() override;

    FocusTextField* loginTextField = nullptr;
    FocusTextField* emailTextField = nullptr;
    FocusTextField* keyTextField = nullptr;
    FocusSecureTextField* newPasswordTextField = nullptr;
    FocusSecureTextField* confirmTextField = nullptr;
    QLButton* recoverButton = nullptr;
    QLButton* cancelButton = nullptr;
    QCheckBox* checkBox = nullptr;
    QLabel* loginLabel = nullptr;
    QLabel* emailLabel = nullptr;
    QLabel* keyLabel = nullptr;
    QLabel* newPasswordLabel = nullptr;
    QLabel* confirmLabel = nullptr;
    // How long a request waits for its answer before the window says that
    // none came (a later answer is then ignored).
    std::chrono::milliseconds replyTimeout{std::chrono::seconds(20)};

    void updateMode();
    void updateRecoverButton();
    void recoverAction();
    // The reply of a request of `step` (1 or 2).
    void handleRecoveryReply(int step, const std::shared_ptr<Message>& message);
    void showRecoveryError(std::int64_t status, std::int64_t minLength, std::int64_t maxLength);

    // The step whose request waits for its answer, 0 when none does.
    int awaitedStep() const { return awaitedStep_; }
    // The last message shown, and what went to standard output.
    const QString& lastMessage() const { return lastMessage_; }
    const std::vector<std::string>& outputLines() const { return outputLines_; }

private:
    void buildViews();
    void applyColors();
    void message(const QString& text);
    void sendRequest(int step);
    void replyTimedOut();
    // The server's refusal without a text of the window's own.
    void showFailure(const QString& serverText);

    PasswordRecoveryServices services_;
    std::shared_ptr<RecoveryRequest> request_;
    // Each request's number; only the answer of the last one, once, counts.
    std::uint64_t requestSerial_ = 0;
    int awaitedStep_ = 0;
    QTimer* replyTimer_ = nullptr;
    QString lastMessage_;
    std::vector<std::string> outputLines_;
};

} // namespace quantelo
