#pragma once

#include "controls/inputs/FocusTextFieldState.h"
#include "login/ChangePasswordViewController.h"
#include "login/FocusSecureTextField.h"
#include "login/KXLoginButtonState.h"
#include "platform/NotificationCenter.h"
#include "protocol/ServerSetting.h"
#include "protocol/UserParams.h"
#include "session/connection/SessionStatus.h"
#include "theme/branding/SelectedConnection.h"

#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QKeyEvent;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace quantelo {

// The style of the login window's small tool buttons (settings, close).
QString loginToolButtonStyle();

class Alert;
class AlertEnvironment;
class EventStringValidator;
class FocusTextField;
class HyperlinkButton;
class KXLoginButton;
class KXBrandingSettings;
class LocalizationSettings;
class PasswordRecoveryViewController;
class RecoveryRequest;
class KXPopUpButton;
class LoginMessageView;
class SpinningProgressIndicator;
class UserDefaults;

// The login form's view of one stored login record: what it shows and what
// it writes back. `id` tells records apart (another connection's record is
// another id).
struct LoginFormRecord {
    LoginFormRecord(std::uint64_t idArg = 0, std::optional<std::string> customerNoArg = std::nullopt,
                    std::optional<std::string> loginArg = std::nullopt,
                    std::optional<std::string> passwordArg = std::nullopt, bool savePasswordArg = false);
    // Every copy wipes the password's characters as it goes; one moved from
    // or assigned over leaves none of the former password's characters.
    LoginFormRecord(const LoginFormRecord& other) = default;
    LoginFormRecord(LoginFormRecord&& other);
    LoginFormRecord& operator=(const LoginFormRecord& other);
    LoginFormRecord& operator=(LoginFormRecord&& other);
    ~LoginFormRecord();

    std::uint64_t id = 0;
    std::optional<std::string> customerNo;
    std::optional<std::string> login;
    std::optional<std::string> password;
    bool savePassword = false;
};

// What the login screen reaches outside itself. Each member may be left empty:
// the step that needs it then does nothing (the connection editor and the
// password recovery arrive later, the main window through the shell's factory).
struct LoginServices {
    // The session's centre: the form follows the session's and the stored
    // logins' news on it and posts its own there. Left as made, a centre of
    // the form's own (a test's).
    std::shared_ptr<NotificationCenter> notifications = std::make_shared<NotificationCenter>();

    // --- Stored logins ---
    // The active record, if any.
    std::function<std::optional<LoginFormRecord>()> activeRecord;
    // Writes the record's texts and flag into the active record (same id).
    std::function<void(const LoginFormRecord&)> updateActiveRecord;
    // Saves the stored logins.
    std::function<void()> save;
    // The active record's logon starts (true) or ends (false): a password not
    // to be saved is kept in memory only meanwhile.
    std::function<void(bool running)> setLogonRunning;
    // The logon with the active record's password succeeded: with "save
    // password" ticked, the next save keeps that password (and only then).
    std::function<void()> logonSucceeded;
    // Asks whether a saved password can be kept (the secret store answers);
    // `done` runs on the main thread.
    std::function<void(std::function<void(bool available)> done)> checkPasswordStore;
    // Makes the record of the alias active (created when missing); posts
    // "ACTIVE_AUTH_DATA_CHANGED".
    std::function<void(const std::string& alias)> selectRecord;

    // --- Connections and the session ---
    // The connections offered (the branding's list).
    std::function<std::vector<ServerSetting>()> connections;
    // The session takes the selected connection's branding.
    std::function<void()> applySelectedConnection;
    // Connects the session to the selected connection with the parameters;
    // answers the refusal's message when the logon was not started.
    std::function<std::optional<std::string>(const UserParams&)> connect;
    std::function<SessionStatus()> sessionStatus;
    // How the session words a refused logon (the attempt number); none:
    // every preference off.
    std::shared_ptr<const LocalizationSettings> wording;
    // What the form's boxes play, write and open over (the run's); none:
    // nothing is played or written and a box opens over the form or on its
    // own.
    std::shared_ptr<AlertEnvironment> alertEnvironment;
    // Ends the logon or the session without a reason.
    std::function<void()> disconnect;
    std::function<void(const std::string& code)> sendVerification;
    std::function<std::optional<std::string>()> verificationDescription;
    // The user accepted the certificate of the last refused connection.
    std::function<void()> acceptCertificate;
    // The broker needs customer numbers.
    std::function<bool()> customerNumberMode;
    std::function<ExtResource()> externalAuthentication;
    std::function<std::string()> installationID;
    // The stored initial instruments, handed to the session before a logon.
    std::function<void()> loadInitialInstruments;
    std::function<bool()> showPasswordRecover;
    std::function<bool()> showDemoAccount;
    std::function<std::string()> demoRegistrationURL;
    std::function<std::string()> passwordRecoverURL;

    // --- The application ---
    std::function<bool()> isAppVersionSupported;
    std::function<std::optional<std::string>()> appShortVersion;
    // Opens the main window with the restored workspace.
    std::function<void()> openMainWindow;
    // Saves and closes the open main window.
    std::function<void()> saveAndCloseMainWindow;
    // What follows a finished transfer: settings, main menu, the welcome sound.
    std::function<void()> transferFinished;
    std::function<void()> openConnectionEditor;
    std::function<void()> openPasswordRecovery;
    // Slides the demo-account form over the login form (no registration
    // address configured).
    std::function<void()> openDemoAccountForm;
    // The road of a password change the server demands at logon (its own
    // channel); unset: the form only says the password has expired.
    std::function<std::shared_ptr<PasswordChangeChannel>()> makePasswordChangeChannel;
    // A request of the password recovery window (opened when no recovery
    // address is configured and openPasswordRecovery is unset).
    std::function<std::shared_ptr<RecoveryRequest>()> makeRecoveryRequest;
    // Opens an address in the default browser.
    std::function<void(const std::string& url)> openURL;
    std::function<void()> quitApplication;
    // Whether a panel is slid over the form (keys then belong to it).
    std::function<bool()> isPanelShown;

    UserDefaults* defaults = nullptr;
    // The branding's connection list the connection editor changes; none:
    // no editor opens.
    KXBrandingSettings* branding = nullptr;
    // Forgets the saved login password of a connection alias that is gone.
    std::function<void(const std::string& alias)> forgetLogin;
};

// The login form: connection, customer number, login, password, the keep-
// password check box, the login button and the message strip. It checks the
// fields, keeps them in the active stored login, asks for the connection and
// follows the session through its notifications until the transfer has
// finished (the main window opens) or a failure text, a certificate question,
// a verification request or a cancel brings the form back. Main thread only.
class LoginViewController : public QWidget, public FocusSecureTextFieldDelegate {
    Q_OBJECT
public:
    static constexpr const char* kSelectedServerIndexKey = quantelo::kSelectedServerIndexKey;
    static constexpr const char* kAutoLoginKey = "autoLogin";
    static constexpr const char* kActiveAuthDataChanged = "ACTIVE_AUTH_DATA_CHANGED";
    static constexpr const char* kLoginScreenOpened = "loginScreenOpened";

    explicit LoginViewController(LoginServices services, QWidget* parent = nullptr);
    ~LoginViewController() override;

    // --- Outlets ---
    QWidget* loginView = nullptr;
    QWidget* customerNoView = nullptr;
    FocusTextField* customerNoField = nullptr;
    FocusTextField* loginField = nullptr;
    FocusSecureTextField* passwordField = nullptr;
    QCheckBox* shouldSavePassword = nullptr;
    KXLoginButton* loginButton = nullptr;
    KXPopUpButton* connectionSelectPopUpButton = nullptr;
    SpinningProgressIndicator* progressIndicator = nullptr;
    QWidget* loginStackView = nullptr;
    QWidget* pwdContainer = nullptr;
    HyperlinkButton* recoverButton = nullptr;
    HyperlinkButton* registrationButton = nullptr;
    // The settings button and its menu: the connection editor, and the
    // demo-account form where the branding offers it.
    QToolButton* settingsButton = nullptr;
    QMenu* settingsMenu = nullptr;
    QAction* connectionSettingsItem = nullptr;
    QAction* demoAccountItem = nullptr;
    LoginMessageView* messageView = nullptr;
    // The open verification box.
    QPointer<Alert> alert;

    bool mainWindowActive = false;
    bool isTryLogin = false;
    bool isTryAutologin = false;
    std::string lastLoginName;

    // --- Actions ---
    // The login road: connect, or cancel while the session is busy.
    void login();
    void savePasswordChanged(bool checked);
    void changeConnection(const QString& title);
    void hyperlinkClicked(const HyperlinkButton& link);
    // Copies the fields into the active record and saves.
    void storeFieldsInActiveAuthData();
    // Reads the connection list again (after the connection editor).
    void reloadConnections();

    // --- State ---
    bool isInputComplete() const;
    bool isSessionBusy() const;
    void showFieldErrors(bool show);
    void resetFieldStates();
    void setControlsEnabled(bool enabled);
    // Hides a shown message (true) and resets the button; false otherwise.
    bool hideMessage();
    // The stack's spacing: 18 with at most one connection and no customer
    // numbers, else 6.
    int stackSpacing() const;
    // A JSON object's "message" text, or the text itself.
    static std::string extractMessage(const std::string& text);

    // --- Session notifications (also called by tests) ---
    void authorizationSucceeded(const Notification& notification);
    void transferFinishedWhileIdle();
    void connectionFailed(const Notification& notification);
    void accountUpdated();
    // The server demands a new password for the user: the password dialog
    // opens (or, without its road, the form says so).
    void passwordMustBeChanged(std::optional<std::int64_t> userId = std::nullopt);
    // Opens the password recovery window over the chosen connection.
    void openPasswordRecovery();
    QPointer<PasswordRecoveryViewController> recoveryWindow;
    // The open password dialog of a demanded change.
    QPointer<ChangePasswordViewController> changePasswordDialog;
    // The session under the main window ended: the form is ready and says why.
    void showConnectionLost(const QString& reason);
    // The stop that followed was the user's own logout: nothing was lost.
    void clearConnectionLost();
    void sessionStatusChanged(const Notification& notification);
    void showCertificateWarning();
    void showVerification(const Notification& notification);

    // What happens on the first show and on every show.
    void viewWillAppear();
    void viewDidAppear();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusSecureTextFieldDidFocus(FocusSecureTextField& field) override;
    void focusSecureTextFieldDidEndEditing(FocusSecureTextField& field) override;
    void focusSecureTextFieldDidChangeText(FocusSecureTextField& field) override;

    // The form's keys, pressed on the form or in one of its fields; true
    // when the press was the form's.
    bool handleKeyPress(QKeyEvent& event);
    void handleKeyRelease(QKeyEvent& event);
    void setupViews();
    void configureTextField(FocusTextField& field);
    void addPermanentObservers();
    void addLoginObservers();
    void removeLoginObservers();
    void updateLayout();
    void updateLinks();
    void applyColors();
    void fillFields(const LoginFormRecord& record);
    void closeMainWindowIfUserChanged(const LoginFormRecord& record);
    void tryAutoLogin();
    void showMinimalVersionAlert();
    void setButton(const char* key, KXLoginButtonState state);
    void setLogonRunning(bool running);
    // The session's status; empty without the service.
    SessionStatus sessionStatus() const;
    // The saved record of the chosen connection; none without the service.
    std::optional<LoginFormRecord> activeRecord() const;
    // The attempt is over: the form is ready for the next one.
    void endAttempt();
    // Drops the connection and the attempt's observers, then ends the attempt.
    void abandonAttempt();
    // The chosen connection's index among `count` (the list already fetched).
    int selectedIndex(std::size_t count) const;
    // The chosen connection; none when the list is empty.
    std::optional<ServerSetting> selectedConnection() const;
    // Forgets the saved password (after a change made it the old one).
    void emptySavedPassword();
    std::vector<ServerSetting> connections() const;
    bool customerNumberMode() const;
    void setFieldError(FocusTextField& field, const char* errorKey);
    void restoreField(FocusTextField& field, const char* placeholderKey);

    LoginServices services_;
    QVBoxLayout* stackLayout_ = nullptr;
    std::unique_ptr<EventStringValidator> validator_;
    std::unique_ptr<EventStringValidator> validator2_;
    std::optional<std::uint64_t> lastAuthData_;
    bool appeared_ = false;
    bool idleTransferObserved_ = false;

    std::vector<ObserverRegistration> permanentObservers_;
    ObserverRegistration brandingObserver_;
    ObserverRegistration idleTransferObserver_;
    ObserverRegistration accountUpdateObserver_;
    std::vector<ObserverRegistration> loginObservers_;
};

} // namespace quantelo
