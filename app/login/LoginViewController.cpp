/*
 * Runs the login form: it builds the controls, copies what is typed into the active login record,
 * starts and cancels logon attempts, and shows session events on the button, the fields and the
 * message strip. The world outside is reached through a struct of callbacks and a notification
 * centre. login() is both start and cancel: it stores the fields, then either ends a busy session
 * or adds the attempt's observers, locks the inputs and connects. The outcome then arrives as a
 * notification: a finished transfer, a stop, a request for a code or a refused certificate.
 * Failures unlock the form through endAttempt(), while success leaves it locked under the
 * connected title.
 */
#include "login/LoginViewController.h"

#include "cache/StoreNotification.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/HyperlinkButton.h"
#include "controls/buttons/QLButton.h"
#include "controls/inputs/EventStringValidator.h"
#include "controls/inputs/FocusTextField.h"
#include "controls/inputs/KXPopUpButton.h"
#include "controls/inputs/PlaceholderAttributes.h"
#include "controls/inputs/TypedSecret.h"
#include "controls/views/Font.h"
#include "controls/views/SpinningProgressIndicator.h"
#include "controls/web/HtmlLinkPolicy.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/text/WipeSecret.h"
#include "login/KXLoginButton.h"
#include "login/LoginMessageView.h"
#include "login/PasswordRecoveryViewController.h"
#include "platform/QueueAffinity.h"
#include "platform/UserDefaults.h"
#include "platform/WindowPlacement.h"
#include "protocol/LocalizationSettings.h"
#include "protocol/LocalizationUtils.h"
#include "session/connection/SessionNotification.h"
#include "theme/Colors.h"
#include "workspace/PanelContext.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

namespace quantelo {

namespace {

// The form's texts in English: what a key shows when the string tables lack it.
struct LoginText {
    std::string_view key;
    std::string_view english;
};
constexpr LoginText kLoginTexts[] = {
    {"login.customerNoFieldPlaceholder", "Customer number"},
    {"login.loginFieldPlaceholder", "Login"},
    {"login.passwordFieldPlaceholder", "Password"},
    {"login.emptyCustomerNoFieldError", "Enter your customer number"},
    {"login.emptyLoginFieldError", "Enter your login"},
    {"login.emptyPasswordFieldError", "Enter your password"},
    {"login.savePassword", "Save password"},
    {"login.defaultText", "Log in"},
    {"login.cancel", "Cancel"},
    {"login.connected", "Connected"},
    {"login.registration", "Open a demo account"},
    {"Login.Recover", "Forgot password?"},
    {"Login.Settings", "Connection settings"},
    {"login.passwordNotKept", "The password was not saved: no keyring is available on this computer."},
    {"login.passwordMustBeChanged", "Password expired: change it with your broker"},
    {"login.connectionLost", "The connection to the server was lost"},
    {"alert.title.Confirmation", "Confirmation"},
    {"general.button.Ok", "OK"},
    {"connection.alert.SslCertWarning", "The server's certificate could not be verified. Connect anyway and "
                                        "trust this certificate for this server?"},
    {"event_message_min_app_version", "This version of the terminal is no longer supported. Please install "
                                      "version %@ or later."},
    {"additional_verification_title", "Additional verification"},
    {"authentication_method_SMS", "Code from the SMS"},
    {"authentication_method_OTP", "One-time password"},
    {"authentication_method_password", "Password"},
    {"authentication_method_ZOLT", "Token code"},
};

// Walks the table from the top and compares keys exactly, with regard to case. A key without an
// entry is looked up with an empty English text.
QString loginText(std::string_view key) {
    std::string_view english;
    for (const LoginText& text : kLoginTexts) {
        if (text.key == key) {
            english = text.english;
            break;
        }
    }
    return QString::fromStdString(LanguageSwitch::localizedString(key, english));
}

} // namespace

// The form's small tool buttons (settings, close): a bare glyph in the
// form's text colour, without the menu arrow.
QString loginToolButtonStyle() {
    return QStringLiteral("QToolButton { color: %1; border: none; font-size: 16px; padding: 2px; }"
                          "QToolButton:hover { color: %2; }"
                          "QToolButton::menu-indicator { image: none; width: 0px; }")
        .arg(Colors::shared().textFieldTextColor().name(), Colors::shared().placeHolderTextColor().name());
}

namespace {

// The typed sequences that open the connection editor (13 characters each).
constexpr const char* kConnectionEditorSequence = "qlconnections";
constexpr const char* kConnectionEditorSequence2 = "QLCONNECTIONS";

// The error placeholders' colour.
// On a light form a darker red, so the error stays readable (4.5:1).
bool isLightForm() { return Colors::shared().loginViewBackgroundColor().lightnessF() > 0.5; }
// Decided at each call from the form's present background, so the colour follows a change of theme
// the next time an error or the strip is coloured.
QColor loginErrorPlaceholderColor() {
    return isLightForm() ? QColor(0xC6, 0x28, 0x28) : QColor::fromRgbF(0.98f, 0.36f, 0.35f, 1.0f);
}
QColor loginFocusColor() { return QColor::fromRgbF(0.176f, 0.514f, 0.894f, 1.0f); }

// An error placeholder differs from the ordinary one in both text and colour, so the two are
// always set together; setting the text alone would leave the former colour in place.
void setPlaceholder(FocusTextField& field, const QString& text, const QColor& color) {
    field.setPlaceholderText(text);
    setPlaceholderAttributes(field, color);
}

std::string fieldText(const FocusTextField& field) { return field.text().toStdString(); }

// Escape pressed in the verification box's code field cancels the box, also
// when the window system has not made the box the active window yet.
class VerificationKeys final : public QObject {
public:
    // The box is the filter's parent, so Qt deletes the filter with it and the caller need not
    // keep a pointer.
    explicit VerificationKeys(Alert& box) : QObject(&box), box_(&box) {}

    // Returning true stops the key here, so it does not travel on and cancel the box a second
    // time. With the box hidden or gone, Escape takes its normal way.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            box_ && box_->isVisible()) {
            box_->cancelAction();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<Alert> box_;
};

} // namespace

LoginFormRecord::LoginFormRecord(std::uint64_t idArg, std::optional<std::string> customerNoArg,
                                 std::optional<std::string> loginArg, std::optional<std::string> passwordArg,
                                 bool savePasswordArg)
    : id(idArg), customerNo(std::move(customerNoArg)), login(std::move(loginArg)),
      password(std::move(passwordArg)), savePassword(savePasswordArg) {}

// The password is copied, not moved: a short one lives in the string itself,
// and a move would leave its characters in the source.
LoginFormRecord::LoginFormRecord(LoginFormRecord&& other)
    : id(other.id), customerNo(std::move(other.customerNo)), login(std::move(other.login)),
      password(other.password), savePassword(other.savePassword) {
    // The source gives up its password on a move, so a caller that still needs it has to copy the
    // record.
    wipeSecret(other.password);
}

// Makes a copy and moves it in, so the wiping of the former password is written in one place, the
// move assignment. If copying throws, this record is still untouched.
LoginFormRecord& LoginFormRecord::operator=(const LoginFormRecord& other) {
    if (this != &other) {
        LoginFormRecord copy(other);
        *this = std::move(copy);
    }
    return *this;
}

LoginFormRecord& LoginFormRecord::operator=(LoginFormRecord&& other) {
    // Needed for more than speed: assigning a record to itself would wipe the password before it
    // is read.
    if (this != &other) {
        id = other.id;
        customerNo = std::move(other.customerNo);
        login = std::move(other.login);
        // Assigned in place, the former characters past a shorter password,
        // or in a block given up for a longer one, would stay.
        wipeSecret(password);
        password = other.password;
        wipeSecret(other.password);
        savePassword = other.savePassword;
    }
    return *this;
}

// This runs for short-lived copies too, such as those activeRecord() hands out, so each record
// wipes the password it holds itself.
LoginFormRecord::~LoginFormRecord() { wipeSecret(password); }

// The order of the steps matters. setupViews() creates the controls that the later steps use and,
// at its end, selects the record of the stored server; only after that can activeRecord() supply
// the right values for the fields.
LoginViewController::LoginViewController(LoginServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    setupViews();
    if (services_.applySelectedConnection) {
        services_.applySelectedConnection();
    }
    configureTextField(*customerNoField);
    configureTextField(*loginField);
    configureTextField(*passwordField);
    passwordField->setSecureDelegate(this);
    for (FocusTextField* field : {customerNoField, loginField, static_cast<FocusTextField*>(passwordField)}) {
        // Lets eventFilter() see the fields' keys first, since the form's own key handlers get
        // only what a field passes on.
        field->installEventFilter(this);
    }
    loginButton->onLogin = [this] { login(); };
    setButton("login.defaultText", KXLoginButtonState::readyToConnect);
    addPermanentObservers();
    reloadConnections();
    if (const auto record = activeRecord()) {
        fillFields(*record);
    }
    const auto openEditor = [this] {
        if (services_.openConnectionEditor) {
            services_.openConnectionEditor();
        }
    };
    // Both validators run the same action and are fed by handleKeyRelease().
    validator_ =
        std::make_unique<EventStringValidator>(QString::fromLatin1(kConnectionEditorSequence), openEditor);
    validator2_ =
        std::make_unique<EventStringValidator>(QString::fromLatin1(kConnectionEditorSequence2), openEditor);
    // Kept with the permanent observers because this notice must be heard whether or not an
    // attempt is running.
    permanentObservers_.push_back(observe(services_.notifications,
                                          SessionNotification::notificationChangePassword(),
                                          [this](const Notification& notification) {
                                              assertOnMainThread();
                                              std::optional<std::int64_t> userId;
                                              // A notice without an id of this type leaves it
                                              // empty, and passwordMustBeChanged() then shows a
                                              // message instead of the dialog.
                                              if (const auto* id = notification.objectAs<std::int64_t>()) {
                                                  userId = *id;
                                              }
                                              passwordMustBeChanged(userId);
                                          }));
}

// Defined where EventStringValidator is a complete type, which std::unique_ptr needs in order to
// delete the validators.
LoginViewController::~LoginViewController() = default;

void LoginViewController::setupViews() {
    setObjectName(QStringLiteral("LoginViewController"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    loginView = new QWidget(this);
    loginView->setObjectName(QStringLiteral("loginView"));
    loginView->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one object, so the fill and the rounded corners do not cascade to
    // the controls inside it.
    loginView->setStyleSheet(QStringLiteral("#loginView { background-color: %1; border-radius: 5px; }")
                                 .arg(Colors::shared().loginViewBackgroundColor().name(QColor::HexArgb)));
    auto* form = new QVBoxLayout(loginView);
    form->setContentsMargins(24, 24, 24, 16);
    form->setSpacing(10);
    outer->addWidget(loginView);

    loginStackView = new QWidget(loginView);
    stackLayout_ = new QVBoxLayout(loginStackView);
    stackLayout_->setContentsMargins(0, 0, 0, 0);

    connectionSelectPopUpButton = new KXPopUpButton(loginStackView);
    connectionSelectPopUpButton->setObjectName(QStringLiteral("LoginConnectionPopUp"));
    // activated is sent for a choice made by the user and not for changes from code, so refilling
    // the list in reloadConnections() does not switch the connection.
    connect(connectionSelectPopUpButton, &QComboBox::activated, this,
            [this](int index) { changeConnection(connectionSelectPopUpButton->itemText(index)); });
    stackLayout_->addWidget(connectionSelectPopUpButton);

    const QFont fieldFont = Font::face(Font::regularFaceName(), 13);
    // The field gets a container of its own, so updateLayout() can show or hide the whole row at
    // once.
    customerNoView = new QWidget(loginStackView);
    auto* customerRow = new QHBoxLayout(customerNoView);
    customerRow->setContentsMargins(0, 0, 0, 0);
    customerNoField = new FocusTextField(customerNoView);
    customerNoField->setObjectName(QStringLiteral("LoginCustomerNoField"));
    customerRow->addWidget(customerNoField);
    stackLayout_->addWidget(customerNoView);

    loginField = new FocusTextField(loginStackView);
    loginField->setObjectName(QStringLiteral("LoginLoginField"));
    stackLayout_->addWidget(loginField);

    pwdContainer = new QWidget(loginStackView);
    auto* passwordRow = new QHBoxLayout(pwdContainer);
    passwordRow->setContentsMargins(0, 0, 0, 0);
    passwordField = new FocusSecureTextField(pwdContainer);
    passwordField->setObjectName(QStringLiteral("LoginPasswordField"));
    passwordRow->addWidget(passwordField);
    stackLayout_->addWidget(pwdContainer);
    // The cast gives the braced list a single element type; with a FocusSecureTextField pointer
    // among the others, deduction would fail.
    for (FocusTextField* field : {customerNoField, loginField, static_cast<FocusTextField*>(passwordField)}) {
        field->setFont(fieldFont);
        field->setMinimumHeight(30);
    }

    shouldSavePassword = new QCheckBox(loginText("login.savePassword"), loginStackView);
    shouldSavePassword->setObjectName(QStringLiteral("LoginSavePassword"));
    shouldSavePassword->setFont(fieldFont);
    // toggled is sent for changes from code as well, which is why fillFields() and the password
    // store check block the signal around setChecked().
    connect(shouldSavePassword, &QCheckBox::toggled, this, &LoginViewController::savePasswordChanged);
    stackLayout_->addWidget(shouldSavePassword);
    form->addWidget(loginStackView);

    loginButton = new KXLoginButton(loginView);
    form->addWidget(loginButton);

    progressIndicator = new SpinningProgressIndicator(Colors::shared().textFieldTextColor(), loginView);
    progressIndicator->setFixedSize(20, 20);
    progressIndicator->hide();
    form->addWidget(progressIndicator, 0, Qt::AlignHCenter);

    auto* links = new QHBoxLayout();
    recoverButton = new HyperlinkButton(loginView);
    // hyperlinkClicked() tells the links apart by this identifier, so the text must stay the same
    // in both places.
    recoverButton->setIdentifier(QStringLiteral("LoginRecoverLink"));
    registrationButton = new HyperlinkButton(loginView);
    registrationButton->setIdentifier(QStringLiteral("LoginRegistrationLink"));
    for (HyperlinkButton* link : {recoverButton, registrationButton}) {
        link->onClick = [this](HyperlinkButton& clicked) { hyperlinkClicked(clicked); };
        links->addWidget(link);
    }
    // The form's settings: the connection editor and the demo-account form.
    settingsMenu = new QMenu(loginView);
    connectionSettingsItem = settingsMenu->addAction(loginText("Login.Settings"));
    connectionSettingsItem->setObjectName(QStringLiteral("LoginConnectionSettingsItem"));
    connect(connectionSettingsItem, &QAction::triggered, this, [this] {
        if (services_.openConnectionEditor) {
            services_.openConnectionEditor();
        }
    });
    demoAccountItem = settingsMenu->addAction(loginText("login.registration"));
    demoAccountItem->setObjectName(QStringLiteral("LoginDemoAccountItem"));
    connect(demoAccountItem, &QAction::triggered, this, [this] {
        if (services_.openDemoAccountForm) {
            services_.openDemoAccountForm();
        }
    });
    settingsButton = new QToolButton(loginView);
    settingsButton->setObjectName(QStringLiteral("LoginSettingsButton"));
    settingsButton->setText(QString::fromUtf8("\u2699"));
    settingsButton->setToolTip(loginText("Login.Settings"));
    settingsButton->setAccessibleName(loginText("Login.Settings"));
    settingsButton->setAutoRaise(true);
    settingsButton->setStyleSheet(loginToolButtonStyle());
    // The button has no action of its own: a press opens the menu at once.
    settingsButton->setPopupMode(QToolButton::InstantPopup);
    settingsButton->setMenu(settingsMenu);
    links->addStretch(1);
    links->addWidget(settingsButton);
    form->addLayout(links);
    form->addStretch(1);

    // The strip lives inside the form, and it and the progress keep their
    // room while hidden: a failure text never moves the form.
    messageView = new LoginMessageView(loginView);
    messageView->setMinimumHeight(24);
    loginButton->messageView = messageView;
    // Inserted at the indicator's index, so the strip lies between the button and the progress
    // indicator although it is created last.
    form->insertWidget(form->indexOf(progressIndicator), messageView);
    for (QWidget* transient :
         {static_cast<QWidget*>(messageView), static_cast<QWidget*>(progressIndicator)}) {
        QSizePolicy policy = transient->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        transient->setSizePolicy(policy);
    }

    // Done here so that the right record is already active when the constructor fills the fields.
    // Without connections nothing is selected, and the empty list is not indexed.
    if (services_.selectRecord) {
        const std::vector<ServerSetting> list = connections();
        if (!list.empty()) {
            services_.selectRecord(list[static_cast<std::size_t>(selectedIndex(list.size()))].alias);
        }
    }
}

// Frame widths and colours are set once here, whereas the fill and the text colour are taken again
// by applyColors() each time the form appears.
void LoginViewController::configureTextField(FocusTextField& field) {
    const Colors& colors = Colors::shared();
    field.cornerRadius = 3.0;
    field.borderColor = colors.loginBorderColor();
    field.focusColor = loginFocusColor();
    field.errorColor = QColor(Qt::red);
    field.borderWidth = 1.0;
    field.focusBorderWidth = 1.5;
    field.errorBorderWidth = 1.0;
    setPlaceholderAttributes(field, colors.placeHolderTextColor());
}

// The handlers touch widgets, so each one asserts that its notice arrived on the main thread. The
// branding observer has a member of its own because removeLoginObservers() drops it while the
// others stay.
void LoginViewController::addPermanentObservers() {
    const auto& center = services_.notifications;
    permanentObservers_.push_back(
        observe(center, SessionNotification::connectionStatusDidChanged(), [this](const Notification& n) {
            assertOnMainThread();
            sessionStatusChanged(n);
        }));
    permanentObservers_.push_back(observe(center, kActiveAuthDataChanged, [this](const Notification&) {
        assertOnMainThread();
        // Refilling replaces whatever stands in the fields, including text that was typed but not
        // yet stored.
        if (const auto record = activeRecord()) {
            fillFields(*record);
        }
    }));
    brandingObserver_ =
        observe(center, SessionNotification::notificationBrandingReceived(), [this](const Notification&) {
            assertOnMainThread();
            updateLinks();
        });
    accountUpdateObserver_ = observe(center, StoreNotification::accountUpdate(), [this](const Notification&) {
        assertOnMainThread();
        accountUpdated();
    });
}

// The observers of one login attempt, added as one set.
void LoginViewController::addLoginObservers() {
    // Starting from an empty set keeps a repeated attempt from handling one notice twice. The
    // first call also puts the idle transfer observer in place.
    removeLoginObservers();
    const auto& center = services_.notifications;
    loginObservers_.push_back(
        observe(center, SessionNotification::didFinishTransfer(), [this](const Notification& n) {
            assertOnMainThread();
            authorizationSucceeded(n);
        }));
    loginObservers_.push_back(
        observe(center, SessionNotification::connectionStop(), [this](const Notification& n) {
            assertOnMainThread();
            connectionFailed(n);
        }));
    loginObservers_.push_back(
        observe(center, SessionNotification::connectionVerificationProcess(), [this](const Notification& n) {
            assertOnMainThread();
            showVerification(n);
        }));
    loginObservers_.push_back(
        observe(center, SessionNotification::connectionSslCertificateFail(), [this](const Notification&) {
            assertOnMainThread();
            showCertificateWarning();
        }));
}

// Ends the attempt's observers; a later transfer (a reconnect) is followed by
// the idle handler. The branding is no longer followed after the first time.
void LoginViewController::removeLoginObservers() {
    loginObservers_.clear();
    // The flag lets this happen once in the form's life, however many attempts end; otherwise each
    // end would replace the idle observer with a new one.
    if (!idleTransferObserved_) {
        idleTransferObserved_ = true;
        idleTransferObserver_ = observe(services_.notifications, SessionNotification::didFinishTransfer(),
                                        [this](const Notification&) {
                                            assertOnMainThread();
                                            transferFinishedWhileIdle();
                                        });
    }
    brandingObserver_.reset();
}

std::vector<ServerSetting> LoginViewController::connections() const {
    return services_.connections ? services_.connections() : std::vector<ServerSetting>{};
}

// The stored index may be missing or may come from a longer list, so it is resolved against the
// present count. The result is used directly as an index, so callers first make sure that the list
// is not empty.
int LoginViewController::selectedIndex(std::size_t count) const {
    const std::optional<std::int64_t> stored =
        services_.defaults ? services_.defaults->integerForKey(kSelectedServerIndexKey) : std::nullopt;
    return static_cast<int>(selectedConnectionIndex(stored, count));
}

std::optional<ServerSetting> LoginViewController::selectedConnection() const {
    const std::vector<ServerSetting> list = connections();
    if (list.empty()) {
        return std::nullopt;
    }
    return list[static_cast<std::size_t>(selectedIndex(list.size()))];
}

// Clearing comes first, so the store that follows writes an empty password into the active record
// and the old one is not filled in again from there.
void LoginViewController::emptySavedPassword() {
    passwordField->clear();
    storeFieldsInActiveAuthData();
}

bool LoginViewController::customerNumberMode() const {
    return services_.customerNumberMode && services_.customerNumberMode();
}

// Rebuilds the pop-up from the current list and restores the stored choice. The fields are
// disabled during the rebuild and are enabled again whatever their state was before, so this also
// unlocks a locked form's fields.
void LoginViewController::reloadConnections() {
    customerNoField->setEnabled(false);
    loginField->setEnabled(false);
    passwordField->setEnabled(false);
    connectionSelectPopUpButton->clear();
    const std::vector<ServerSetting> list = connections();
    for (const ServerSetting& setting : list) {
        connectionSelectPopUpButton->addItem(QString::fromStdString(setting.serverName));
    }
    if (!list.empty()) {
        connectionSelectPopUpButton->selectItemAtIndex(selectedIndex(list.size()));
    }
    // With one connection or none there is nothing to choose, so the pop-up is hidden.
    connectionSelectPopUpButton->setVisible(list.size() >= 2);
    customerNoField->setEnabled(true);
    loginField->setEnabled(true);
    passwordField->setEnabled(true);
    updateLayout();
}

// The wide spacing is for the short form, where neither the pop-up nor the customer number row
// shows. One connection without customer numbers gives 18; two connections, or one with customer
// numbers, give 6.
int LoginViewController::stackSpacing() const {
    return connections().size() <= 1 && !customerNumberMode() ? 18 : 6;
}

void LoginViewController::updateLayout() {
    stackLayout_->setSpacing(stackSpacing());
    customerNoView->setVisible(customerNumberMode());
}

// An unset callback hides its link, since the test for it comes first. The demo account has two
// ways in, the link and the menu item, and both follow the same answer.
void LoginViewController::updateLinks() {
    recoverButton->setVisible(services_.showPasswordRecover && services_.showPasswordRecover());
    registrationButton->setVisible(services_.showDemoAccount && services_.showDemoAccount());
    demoAccountItem->setVisible(services_.showDemoAccount && services_.showDemoAccount());
}

// The texts take the theme's text colour on the form's own background: the
// fields' fill, the check box's label and the failure strip.
void LoginViewController::applyColors() {
    const Colors& colors = Colors::shared();
    const QColor text = colors.textFieldTextColor();
    for (FocusTextField* field : {customerNoField, loginField, static_cast<FocusTextField*>(passwordField)}) {
        field->backgroundColor = colors.loginViewBackgroundColor();
        QPalette palette = field->palette();
        palette.setColor(QPalette::Text, text);
        // The field paints its own fill from backgroundColor; an opaque base would cover it.
        palette.setColor(QPalette::Base, Qt::transparent);
        field->setPalette(palette);
        // The form's style sheet would have the edit paint the style's own
        // (white) panel over the field's fill and frame.
        field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; }")
                                 .arg(text.name(QColor::HexArgb)));
        field->update();
    }
    QPalette boxPalette = shouldSavePassword->palette();
    boxPalette.setColor(QPalette::WindowText, text);
    boxPalette.setColor(QPalette::Text, text);
    boxPalette.setColor(QPalette::Base, colors.loginViewBackgroundColor());
    shouldSavePassword->setPalette(boxPalette);
    // From here on the strip uses this red, chosen for a light or dark form, instead of the
    // palette's error colour.
    messageView->setTextColor(loginErrorPlaceholderColor());
}

// setTitle() uses the state only to pick a colour, so the state is recorded here as well. Going
// through this method keeps the title and the state in step.
void LoginViewController::setButton(const char* key, KXLoginButtonState state) {
    loginButton->setTitle(loginText(key), state);
    loginButton->state = state;
}

void LoginViewController::setLogonRunning(bool running) {
    if (services_.setLogonRunning) {
        services_.setLogonRunning(running);
    }
}

// Without a source the session counts as empty: login() then starts an attempt instead of
// cancelling one, and auto-login is allowed.
SessionStatus LoginViewController::sessionStatus() const {
    return services_.sessionStatus ? services_.sessionStatus() : SessionStatus::empty;
}

// The caller gets a copy. A change to it has no effect until it is handed back through
// updateActiveRecord.
std::optional<LoginFormRecord> LoginViewController::activeRecord() const {
    return services_.activeRecord ? services_.activeRecord() : std::nullopt;
}

// Puts the form back only. Disconnecting and removing the attempt's observers is left to the
// caller, because not all endings need both.
void LoginViewController::endAttempt() {
    setLogonRunning(false);
    setControlsEnabled(true);
    setButton("login.defaultText", KXLoginButtonState::readyToConnect);
}

// The complete cancel: the session is dropped, the attempt's observers go, and then the form is
// unlocked. Used when the connection may still be up, as after a refused certificate or a
// cancelled code request.
void LoginViewController::abandonAttempt() {
    if (services_.disconnect) {
        services_.disconnect();
    }
    removeLoginObservers();
    endAttempt();
}

// Runs at each show, so the button, colours and placeholders are brought up to date whenever the
// form comes back.
void LoginViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    viewWillAppear();
    viewDidAppear();
}

void LoginViewController::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Minimising the window sends a hide event too, but the widget still counts as visible then.
    // In that case nothing is stored and a running attempt keeps its observers.
    if (!isVisible()) {
        storeFieldsInActiveAuthData();
        removeLoginObservers();
    }
}

void LoginViewController::viewWillAppear() {
    const SessionStatus status = sessionStatus();
    switch (status) {
    case SessionStatus::ready: setButton("login.connected", KXLoginButtonState::connected); break;
    case SessionStatus::connecting:
    case SessionStatus::reconnecting: setButton("login.cancel", KXLoginButtonState::loading); break;
    default: setButton("login.defaultText", KXLoginButtonState::readyToConnect); break;
    }
    applyColors();
    showFieldErrors(false);
    // accountUpdated() turns the button to Cancel only while this is set, so a form that has just
    // appeared does not react to updates from earlier attempts.
    isTryLogin = false;
    updateLayout();
}

void LoginViewController::viewDidAppear() {
    recoverButton->setTitle(loginText("Login.Recover"));
    registrationButton->setTitle(loginText("login.registration"));
    updateLinks();
    // A remembered login: the password is what is left to type.
    if (loginField->isEnabled()) {
        (loginField->text().isEmpty() ? static_cast<QWidget*>(loginField) : passwordField)->setFocus();
    }
    tryAutoLogin();
    // Read after tryAutoLogin(), whose login may find another user and clear the flag through
    // closeMainWindowIfUserChanged().
    if (mainWindowActive) {
        services_.notifications->post(kLoginScreenOpened);
    }
}

// The customer number is required only in the mode that shows its row; otherwise the hidden field
// may be empty without blocking the logon.
bool LoginViewController::isInputComplete() const {
    if (loginField->text().isEmpty() || passwordField->text().isEmpty()) {
        return false;
    }
    return !customerNumberMode() || !customerNoField->text().isEmpty();
}

// Decides whether login() cancels instead of starting, and whether Escape does anything at all.
bool LoginViewController::isSessionBusy() const {
    const SessionStatus status = sessionStatus();
    return status == SessionStatus::connecting || status == SessionStatus::ready ||
           status == SessionStatus::prepareReconnect;
}

void LoginViewController::setFieldError(FocusTextField& field, const char* errorKey) {
    setPlaceholder(field, loginText(errorKey), loginErrorPlaceholderColor());
    field.setState(FocusTextFieldState::error);
}

// An empty field gets its normal placeholder back but keeps its frame; resetFieldStates() is the
// method that clears the frames regardless of content.
void LoginViewController::restoreField(FocusTextField& field, const char* placeholderKey) {
    if (!field.text().isEmpty()) {
        field.setState(FocusTextFieldState::normal);
    }
    setPlaceholder(field, loginText(placeholderKey), Colors::shared().placeHolderTextColor());
}

// The two modes are not mirror images. With true, the empty fields turn to errors and the filled
// ones are left alone; with false, all three fields go through restoreField().
void LoginViewController::showFieldErrors(bool show) {
    if (show) {
        if (customerNumberMode() && customerNoField->text().isEmpty()) {
            setFieldError(*customerNoField, "login.emptyCustomerNoFieldError");
        }
        if (loginField->text().isEmpty()) {
            setFieldError(*loginField, "login.emptyLoginFieldError");
        }
        if (passwordField->text().isEmpty()) {
            setFieldError(*passwordField, "login.emptyPasswordFieldError");
        }
        return;
    }
    restoreField(*customerNoField, "login.customerNoFieldPlaceholder");
    restoreField(*loginField, "login.loginFieldPlaceholder");
    restoreField(*passwordField, "login.passwordFieldPlaceholder");
}

void LoginViewController::resetFieldStates() {
    customerNoField->setState(FocusTextFieldState::normal);
    loginField->setState(FocusTextFieldState::normal);
    passwordField->setState(FocusTextFieldState::normal);
}

// Locking the inputs and showing the progress are one step. The login button is not among the
// controls disabled here, so Cancel can still be clicked during an attempt.
void LoginViewController::setControlsEnabled(bool enabled) {
    customerNoField->setEnabled(enabled);
    loginField->setEnabled(enabled);
    passwordField->setEnabled(enabled);
    shouldSavePassword->setEnabled(enabled);
    connectionSelectPopUpButton->setEnabled(enabled);
    if (enabled) {
        progressIndicator->stopAnimation();
        progressIndicator->hide();
    } else {
        progressIndicator->show();
        progressIndicator->startAnimation();
    }
}

bool LoginViewController::hideMessage() {
    // isHidden() asks for the strip's own flag. isVisible() would also be false while the form is
    // off the screen, and an old message would then survive until the form is shown again.
    if (messageView->isHidden()) {
        return false;
    }
    messageView->hide();
    // Hiding a message also resets the button, so a caller that wants another title has to set it
    // afterwards.
    setButton("login.defaultText", KXLoginButtonState::readyToConnect);
    return true;
}

void LoginViewController::storeFieldsInActiveAuthData() {
    if (auto record = activeRecord(); record && services_.updateActiveRecord) {
        // An empty field is stored as an empty text, not as an absent value.
        record->customerNo = fieldText(*customerNoField);
        record->login = fieldText(*loginField);
        TypedSecret(passwordField->text()).moveInto(record->password);
        services_.updateActiveRecord(*record);
    }
    // Runs even without an active record, so other pending changes are saved as well.
    if (services_.save) {
        services_.save();
    }
}

void LoginViewController::fillFields(const LoginFormRecord& record) {
    customerNoField->setText(QString::fromStdString(record.customerNo.value_or(std::string())));
    loginField->setText(QString::fromStdString(record.login.value_or(std::string())));
    // When the record is not marked to save its password, the field stays empty even if the record
    // still holds one.
    passwordField->setText(
        record.savePassword ? QString::fromStdString(record.password.value_or(std::string())) : QString());
    // Without this, ticking the box from a record would run savePasswordChanged(), which writes
    // the record back and asks for the password store.
    const QSignalBlocker blocker(shouldSavePassword);
    shouldSavePassword->setChecked(record.savePassword);
}

// The choice is recorded at once, before the store is asked, because the answer may come later.
// Unticking needs no store and ends after the record is updated.
void LoginViewController::savePasswordChanged(bool checked) {
    if (auto record = activeRecord(); record && services_.updateActiveRecord) {
        record->savePassword = checked;
        services_.updateActiveRecord(*record);
    }
    if (!checked || !services_.checkPasswordStore) {
        return;
    }
    // Without a secret store nothing can be kept (and never in clear): the
    // box goes back and the form says so.
    QPointer<LoginViewController> self(this);
    services_.checkPasswordStore([self](bool available) {
        // Nothing is left to do when the form has gone, the store is there, or the user has
        // unticked the box while the question was open.
        if (!self || available || !self->shouldSavePassword->isChecked()) {
            return;
        }
        {
            // The signal is held back and the handler is called by hand below. That call records
            // the unticked choice and returns before asking the store again, so there is no loop.
            const QSignalBlocker blocker(self->shouldSavePassword);
            self->shouldSavePassword->setChecked(false);
        }
        self->savePasswordChanged(false);
        self->messageView->show(loginText("login.passwordNotKept"));
    });
}

// One difference is enough to count as another user: the customer number where it is used, the
// login name, the password or the record's id. An absent customer number or password in the record
// counts as a difference too.
void LoginViewController::closeMainWindowIfUserChanged(const LoginFormRecord& record) {
    bool changed = false;
    if (customerNumberMode() && (!record.customerNo || *record.customerNo != fieldText(*customerNoField))) {
        changed = true;
    }
    if (fieldText(*loginField) != lastLoginName) {
        changed = true;
    }
    const TypedSecret typed(passwordField->text());
    if (!record.password || *record.password != typed.utf8()) {
        changed = true;
    }
    // Empty until an attempt has had a record, so on the first logon the id alone cannot count as
    // a change.
    if (lastAuthData_ && *lastAuthData_ != record.id) {
        changed = true;
    }
    if (changed) {
        if (services_.saveAndCloseMainWindow) {
            services_.saveAndCloseMainWindow();
        }
        // Has to be cleared with the window: while it is set, authorizationSucceeded() takes the
        // window as open and does not ask for a new one.
        mainWindowActive = false;
    }
}

// The one entry for the button, Return, Escape, auto-login and a confirmed certificate. The steps
// are ordered from refusing to acting: an unsupported version stops it first, then the fields are
// stored, then a busy session is cancelled, then missing input stops it, and only then does an
// attempt begin. Since storing comes early, typed values are kept even when the press turns out to
// be a cancel.
void LoginViewController::login() {
    if (services_.isAppVersionSupported && !services_.isAppVersionSupported()) {
        showMinimalVersionAlert();
        return;
    }
    storeFieldsInActiveAuthData();
    showFieldErrors(true);
    isTryLogin = true;
    // For complete input this passes false and restores the normal placeholders; otherwise it
    // repeats the marking of the empty fields.
    showFieldErrors(!isInputComplete());

    // A busy session makes this press a cancel. That is why Return pressed during a logon ends it,
    // even when a field has been left empty.
    if (isSessionBusy()) {
        if (services_.disconnect) {
            services_.disconnect();
        }
        removeLoginObservers();
        endAttempt();
        hideMessage();
        return;
    }
    if (!isInputComplete()) {
        hideMessage();
        return;
    }

    // The last failure goes before the button turns to Cancel (hiding it
    // resets the button).
    hideMessage();
    // The observers are in place before connect is called, so an answer that comes at once is
    // still heard.
    addLoginObservers();
    setButton("login.cancel", KXLoginButtonState::connecting);
    setControlsEnabled(false);
    std::optional<LoginFormRecord> record = activeRecord();
    if (record) {
        setLogonRunning(true);
        // Called before the two "last" members are overwritten below, because it compares the
        // typed user with that of the previous attempt.
        closeMainWindowIfUserChanged(*record);
        record->customerNo = fieldText(*customerNoField);
        record->login = fieldText(*loginField);
        TypedSecret(passwordField->text()).moveInto(record->password);
        if (services_.updateActiveRecord) {
            services_.updateActiveRecord(*record);
        }
        lastLoginName = fieldText(*loginField);
    }
    if (services_.loadInitialInstruments) {
        services_.loadInitialInstruments();
    }
    if (record) {
        lastAuthData_ = record->id;
    }

    // Both optionals are tested because they are dereferenced for the parameters below.
    if (record && record->login && record->password && services_.connect) {
        const std::optional<ServerSetting> connection = selectedConnection();
        const std::string brandingKey = connection ? connection->brandingKey : std::string();
        UserParams params(
            *record->login, *record->password, std::nullopt, std::nullopt, brandingKey, record->customerNo,
            services_.externalAuthentication ? services_.externalAuthentication() : ExtResource::NONE,
            std::nullopt, services_.installationID ? services_.installationID() : std::string());
        // A returned text means that the attempt was refused on the spot, so no notice is awaited
        // and everything set up above is undone here. No text means that it is under way and the
        // observers will hear how it ends.
        if (const std::optional<std::string> refusal = services_.connect(params)) {
            removeLoginObservers();
            endAttempt();
            messageView->show(QString::fromStdString(*refusal));
            loginButton->errorMessage = QString::fromStdString(*refusal);
            return;
        }
    }
}

void LoginViewController::authorizationSucceeded(const Notification& notification) {
    // A transfer that finishes while the main window is still open, as after a reconnect, skips
    // this block, so no second window opens and no message is shown.
    if (!mainWindowActive) {
        mainWindowActive = true;
        if (notification.userInfo) {
            const auto found = notification.userInfo->find(SessionNotification::messageUserInfo);
            if (found != notification.userInfo->end()) {
                // The pointer form of any_cast gives null for a value of another type instead of
                // throwing.
                if (const auto* text = std::any_cast<std::string>(&found->second)) {
                    messageView->show(QString::fromStdString(*text));
                }
            }
        }
        if (services_.openMainWindow) {
            services_.openMainWindow();
        }
    }
    // The password the server accepted is the one a ticked "save password"
    // keeps; none typed before is ever stored.
    if (services_.logonSucceeded) {
        services_.logonSucceeded();
    }
    // Runs while the field still holds the accepted password, ahead of the wipe below.
    storeFieldsInActiveAuthData();
    setLogonRunning(false);
    // The typed password has served its logon: unless it is to be saved, the
    // field lets it go, undo history and all.
    if (!shouldSavePassword->isChecked()) {
        passwordField->wipe();
    }
    // The form lives inside a login window, which is closed here; a form that is itself the
    // top-level widget stays open.
    if (QWidget* top = window(); top && top != this) {
        top->close();
    }
    setButton("login.connected", KXLoginButtonState::connected);
    // The progress is stopped directly and not through setControlsEnabled(true), since the inputs
    // must stay locked while connected. sessionStatusChanged() unlocks them when the session
    // becomes empty.
    progressIndicator->stopAnimation();
    progressIndicator->hide();
    if (services_.transferFinished) {
        services_.transferFinished();
    }
    services_.notifications->post(SessionNotification::tradingLockStatusChanged());
    services_.notifications->post(std::string("BROKER_MAIL"));
}

void LoginViewController::transferFinishedWhileIdle() {
    setButton("login.connected", KXLoginButtonState::connected);
    if (const auto record = activeRecord()) {
        passwordField->setText(QString::fromStdString(record->password.value_or(std::string())));
    }
    // Locking the inputs also starts the progress indicator, so it is stopped and hidden straight
    // afterwards; the other order would leave it spinning.
    setControlsEnabled(false);
    progressIndicator->stopAnimation();
    progressIndicator->hide();
}

// Unwraps a server text that is a JSON object with a text under "message" and returns other input
// unchanged. {"message":"Locked"} gives Locked, while plain words, an array or a numeric message
// come back as they were.
std::string LoginViewController::extractMessage(const std::string& text) {
    // The last argument turns exceptions off: text that is not JSON, the normal case for plain
    // wording, gives a discarded value that fails the object test.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_object()) {
        const auto found = parsed.find("message");
        if (found != parsed.end() && found->is_string()) {
            return found->get<std::string>();
        }
    }
    return text;
}

void LoginViewController::connectionFailed(const Notification& notification) {
    const SessionStatus status = sessionStatus();
    // A stop that arrives in this status leaves the form and the attempt as they are.
    if (status == SessionStatus::verificationPassword) {
        return;
    }
    // A view into the notification's own text, valid only while the notification is.
    std::optional<std::string_view> reply;
    // The text may come as an optional or as a plain string. An empty optional fails both tests
    // and leaves the reply unset.
    if (const auto* message = notification.objectAs<std::optional<std::string>>(); message && *message) {
        reply = **message;
    } else if (const auto* plain = notification.objectAs<std::string>()) {
        reply = *plain;
    }
    const QString text = QString::fromStdString(
        extractMessage(LocalizationUtils::loginFailureText(reply, wordingOrDefaults(services_.wording))));
    if (!text.isEmpty()) {
        messageView->show(text);
    }
    endAttempt();
    // Assigned even when empty, so the text of an earlier failure does not outlive this one.
    loginButton->errorMessage = text;
}

// The server logged the user on with a password that must be changed, and
// the session logged itself out. Until the form can change the password it
// says so, and is ready for the next logon.
void LoginViewController::passwordMustBeChanged(std::optional<std::int64_t> userId) {
    removeLoginObservers();
    endAttempt();
    // The dialog needs both the user's id and a way to reach the server. If either is missing, the
    // form only states that the password has expired.
    if (!userId || !services_.makePasswordChangeChannel) {
        const QString text = loginText("login.passwordMustBeChanged");
        messageView->show(text);
        loginButton->errorMessage = text;
        return;
    }
    // The old dialog's closeCallback clears the same member, so it is closed before the new
    // pointer is stored. Closed later, it would make the form forget the new dialog.
    if (changePasswordDialog) {
        changePasswordDialog->close();
    }
    // Before a logon there is no panel context: the dialog hears the
    // session's answer on the form's centre.
    PanelContext context;
    context.notifications = services_.notifications;
    auto* dialog = new ChangePasswordViewController(context, true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->userID = userId;
    // The callbacks below are kept by the dialog and run after this method has returned, so they
    // hold a guarded pointer and do nothing once the form is gone.
    QPointer<LoginViewController> self(this);
    LoginTimePasswordChange road;
    road.selectedConnection = [self]() -> std::optional<ServerSetting> {
        return self ? self->selectedConnection() : std::nullopt;
    };
    road.makeChannel = services_.makePasswordChangeChannel;
    // The saved password is the old one: it goes.
    road.emptySavedPassword = [self] {
        if (self) {
            self->emptySavedPassword();
        }
    };
    dialog->loginTime = std::move(road);
    dialog->closeCallback = [self] {
        if (self) {
            self->changePasswordDialog.clear();
        }
    };
    changePasswordDialog = dialog;
    dialog->showReason(loginText("changePassword.expired"));
    WindowPlacement::centre(*dialog, window());
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void LoginViewController::showConnectionLost(const QString& reason) {
    removeLoginObservers();
    endAttempt();
    // A reason given by the caller wins; an empty one falls back to the form's own wording.
    const QString text = reason.isEmpty() ? loginText("login.connectionLost") : reason;
    messageView->show(text);
    loginButton->errorMessage = text;
}

// Unlike hideMessage(), this leaves the button's title and state alone, so it can be used while a
// logon is running.
void LoginViewController::clearConnectionLost() {
    messageView->hide();
    loginButton->errorMessage.clear();
}

// Moves the button of a running attempt from connecting to loading: the title is still Cancel, but
// its colour changes. Updates outside an attempt change nothing.
void LoginViewController::accountUpdated() {
    const SessionStatus status = sessionStatus();
    if (status == SessionStatus::connecting && isTryLogin) {
        setButton("login.cancel", KXLoginButtonState::loading);
    }
}

// Only the fall to an empty session is handled; a notice with another status or another kind of
// object is ignored.
void LoginViewController::sessionStatusChanged(const Notification& notification) {
    const auto* status = notification.objectAs<SessionStatus>();
    if (!status || *status != SessionStatus::empty) {
        return;
    }
    setButton("login.defaultText", KXLoginButtonState::readyToConnect);
    // The field goes back to what the record may keep: the saved password, or nothing when it is
    // not to be saved.
    if (const auto record = activeRecord()) {
        passwordField->setText(record->savePassword
                                   ? QString::fromStdString(record->password.value_or(std::string()))
                                   : QString());
    }
    setControlsEnabled(true);
}

// The certificate of the server was refused: the connection is dropped and
// the user is asked. Ok confirms exactly that host and certificate, then logs
// on again; Cancel leaves the form as it is.
void LoginViewController::showCertificateWarning() {
    // The session ends before the question is asked, so no connection stays open while the user
    // decides. This is also why Ok has to start a new logon and cannot resume the old one.
    abandonAttempt();
    auto* box = new Alert(AlertStyle::customStyle, services_.alertEnvironment, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("LoginCertificateAlert"));
    box->setMessage(loginText("connection.alert.SslCertWarning"));
    box->windowTitle = loginText("alert.title.Confirmation");
    box->yesButtonTitle = loginText("general.button.Ok");
    box->noButtonTitle = loginText("login.cancel");
    QPointer<LoginViewController> self(this);
    // The box waits for the user while the ended attempt empties a password
    // not to be saved: Ok logs on with the one that was typed.
    // A copy of its own: the field overwrites the characters it lets go.
    const QString shown = passwordField->text();
    // Held by shared pointer because either outcome of the box may use it, and whichever runs
    // wipes this one copy.
    auto typed = std::make_shared<QString>(shown.constData(), shown.size());
    const auto wipeTyped = [typed] {
        typed->fill(QChar(u'\0'));
        typed->clear();
    };
    box->present(
        this,
        [self, typed, wipeTyped] {
            if (self) {
                if (self->services_.acceptCertificate) {
                    self->services_.acceptCertificate();
                }
                // Only an empty field gets the kept password back; one that was typed or filled in
                // since then is used as it stands.
                if (self->passwordField->text().isEmpty()) {
                    self->passwordField->setText(*typed);
                }
                self->login();
            }
            wipeTyped();
        },
        wipeTyped);
}

void LoginViewController::showVerification(const Notification& notification) {
    int type = 0;
    // The raw type is accepted in three integer widths, the wider ones being narrowed to one byte.
    // A 3 sent as 64 bits picks the password placeholder, a -1 shows no box, and an unknown
    // payload leaves 0, which is in range and opens the box.
    if (const auto* raw = notification.objectAs<std::int8_t>()) {
        type = *raw;
    } else if (const auto* wide = notification.objectAs<std::int64_t>()) {
        type = static_cast<std::int8_t>(*wide);
    } else if (const auto* plain = notification.objectAs<int>()) {
        type = static_cast<std::int8_t>(*plain);
    }
    // Types outside the known eight show nothing; the logon waits for cancel.
    if (type < 0 || type >= 8) {
        return;
    }
    auto* box = new Alert(AlertStyle::securityFieldStyle, services_.alertEnvironment, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("LoginVerificationAlert"));
    alert = box;
    box->windowTitle = loginText("additional_verification_title");
    box->setTitle(
        QString::fromStdString(LocalizationUtils::verificationText(static_cast<VerificationType>(type))));
    // Types 1, 3 and 4 have wordings of their own and the rest share the one-time password text; a
    // description from the session replaces either.
    QString placeholder = type == 1   ? loginText("authentication_method_SMS")
                          : type == 3 ? loginText("authentication_method_password")
                          : type == 4 ? loginText("authentication_method_ZOLT")
                                      : loginText("authentication_method_OTP");
    if (services_.verificationDescription) {
        if (const auto description = services_.verificationDescription()) {
            placeholder = QString::fromStdString(*description);
        }
    }
    box->placeholder = placeholder;
    box->yesButtonTitle = loginText("general.button.Ok");
    box->noButtonTitle = loginText("login.cancel");
    QPointer<LoginViewController> self(this);
    // Closing the box, its Cancel and Escape all end the attempt.
    const auto cancel = [self] {
        if (self) {
            self->abandonAttempt();
        }
    };
    box->closeBlock = cancel;
    // The box deletes itself on close, so the callbacks below check it before touching its
    // controls.
    QPointer<Alert> guarded(box);
    if (box->yesButton) {
        box->yesButton->setObjectName(QStringLiteral("AuthenticationMethodOkBtn"));
    }
    if (box->passwordTextField) {
        box->passwordTextField->setObjectName(QStringLiteral("AuthenticationMethodPasswordField"));
        box->passwordTextField->installEventFilter(new VerificationKeys(*box));
        // Ok is the box's default: Return in the code field sends the code.
        connect(box->passwordTextField, &QLineEdit::returnPressed, box, [guarded] {
            // Return respects a disabled Ok button, so it cannot send what a click could not.
            if (guarded && guarded->yesButton && guarded->yesButton->isEnabled()) {
                guarded->okAction();
            }
        });
    }
    box->present(
        this,
        [self, guarded] {
            // Ok does not end the attempt: its observers stay in place to hear whether the server
            // takes the code.
            if (!self || !guarded || !guarded->passwordTextField) {
                return;
            }
            if (self->services_.sendVerification) {
                const TypedSecret code(guarded->passwordTextField->text());
                self->services_.sendVerification(code.utf8());
            }
        },
        cancel);
}

void LoginViewController::showMinimalVersionAlert() {
    const std::optional<std::string> version =
        services_.appShortVersion ? services_.appShortVersion() : std::nullopt;
    // The message cannot be completed without a version, so no box appears then.
    if (!version) {
        return;
    }
    auto* box = new Alert(AlertStyle::customStyle, services_.alertEnvironment, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QString format = loginText("event_message_min_app_version");
    box->setMessage(format.replace(QStringLiteral("%@"), QString::fromStdString(*version)));
    box->windowTitle = loginText("alert.title.Confirmation");
    box->yesButtonTitle = loginText("general.button.Ok");
    box->noButtonTitle = loginText("login.cancel");
    QPointer<LoginViewController> self(this);
    // Ok only closes: there is no application store to send the user to.
    box->present(this, {}, [self] {
        // Cancel quits the application here, whereas Ok leaves the login form open.
        if (self && self->services_.quitApplication) {
            self->services_.quitApplication();
        }
    });
}

// Acts at most once for each form. The flag is set at the first appearance even when auto-login is
// off or the session is busy, so coming back to the form later does not log the user in again.
void LoginViewController::tryAutoLogin() {
    const bool autoLogin = services_.defaults && services_.defaults->boolForKey(kAutoLoginKey);
    const SessionStatus status = sessionStatus();
    if (autoLogin && status == SessionStatus::empty && !isTryAutologin) {
        isTryAutologin = true;
        login();
        // login() marks empty fields and sets the attempt flag as it does for a user's press.
        // These steps take that back, so an automatic attempt with a field missing greets the user
        // without errors.
        resetFieldStates();
        showFieldErrors(false);
        isTryLogin = false;
    }
    isTryAutologin = true;
}

void LoginViewController::changeConnection(const QString& title) {
    const std::vector<ServerSetting> list = connections();
    const auto found = std::find_if(list.begin(), list.end(), [&title](const ServerSetting& setting) {
        return QString::fromStdString(setting.serverName) == title;
    });
    // The list is read afresh and may have changed since the pop-up was filled; a title that is no
    // longer in it changes nothing.
    if (found == list.end()) {
        return;
    }
    // Stored while the record of the former connection is still active. After selectRecord the
    // typed values would land in the record of the new one.
    storeFieldsInActiveAuthData();
    showFieldErrors(false);
    isTryLogin = false;
    if (services_.defaults) {
        // The distance from the start is the position that selectedIndex() reads back later.
        services_.defaults->setInteger(found - list.begin(), kSelectedServerIndexKey);
    }
    if (services_.selectRecord) {
        services_.selectRecord(found->alias);
    }
    if (services_.applySelectedConnection) {
        services_.applySelectedConnection();
    }
    updateLayout();
    resetFieldStates();
}

// Registration and recovery addresses open only as http or https.
void LoginViewController::openPasswordRecovery() {
    if (!services_.makeRecoveryRequest) {
        return;
    }
    // A second request brings the open window forward instead of adding another.
    if (recoveryWindow) {
        recoveryWindow->raise();
        recoveryWindow->activateWindow();
        return;
    }
    QPointer<LoginViewController> self(this);
    PasswordRecoveryServices services;
    services.activeLogin = [self]() -> std::optional<std::string> {
        const auto record = self ? self->activeRecord() : std::nullopt;
        return record ? record->login : std::nullopt;
    };
    services.selectedConnection = [self]() -> std::optional<ServerSetting> {
        return self ? self->selectedConnection() : std::nullopt;
    };
    services.makeRequest = services_.makeRecoveryRequest;
    services.emptySavedPassword = [self] {
        if (self) {
            self->emptySavedPassword();
        }
    };
    // The environment is captured by value, so a message can still be shown after the form has
    // gone; the box then has no widget to stand over.
    services.showMessage = [self, boxes = services_.alertEnvironment](const QString& text) {
        auto* box = new Alert(AlertStyle::alertStyle, boxes);
        box->setObjectName(QStringLiteral("RecoveryMessageAlert"));
        box->setMessage(text);
        if (box->noButton) {
            box->noButton->hide();
        }
        // Over the recovery window while it is open (it is modal itself),
        // else over the login form.
        QWidget* over = nullptr;
        if (self && self->recoveryWindow && self->recoveryWindow->isVisible()) {
            over = self->recoveryWindow;
        } else if (self) {
            over = self;
        }
        box->present(over);
    };
    auto* window = new PasswordRecoveryViewController(std::move(services));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    recoveryWindow = window;
    window->show();
}

void LoginViewController::hyperlinkClicked(const HyperlinkButton& link) {
    // Stored first because the recovery window asks the active record for the login, not the
    // field, and should see what has just been typed.
    storeFieldsInActiveAuthData();
    if (link.identifier().isEmpty()) {
        return;
    }
    // Tells whether the address was handed on for opening, so each link can fall back to a form
    // when it was not.
    const auto openWebAddress = [this](const std::string& text) {
        const auto url = HtmlLinkPolicy::outsideAddress(QUrl(QString::fromStdString(text), QUrl::StrictMode));
        if (!url || !services_.openURL) {
            return false;
        }
        services_.openURL(url->toString().toStdString());
        return true;
    };
    if (link.identifier() == QLatin1String("LoginRecoverLink")) {
        // Three ways in order of preference: the web address, the callback for a recovery window,
        // and the window built by this form.
        const std::string address =
            services_.passwordRecoverURL ? services_.passwordRecoverURL() : std::string();
        if (!openWebAddress(address)) {
            if (services_.openPasswordRecovery) {
                services_.openPasswordRecovery();
            } else {
                openPasswordRecovery();
            }
        }
        return;
    }
    // Whatever is not the recovery link is treated as registration. The form opens only when the
    // web address did not, since && skips the rest after a success.
    if (!openWebAddress(services_.demoRegistrationURL ? services_.demoRegistrationURL() : std::string()) &&
        services_.openDemoAccountForm) {
        services_.openDemoAccountForm();
    }
}

// Return or Enter logs in (or cancels a running logon), Escape cancels a
// running logon: pressed in a field or on the form itself. The fields pass
// neither key on, so the form watches them as well.
bool LoginViewController::handleKeyPress(QKeyEvent& event) {
    // While a panel is shown the form leaves the keys alone; otherwise a Return meant for the
    // panel would also start a logon.
    if (services_.isPanelShown && services_.isPanelShown()) {
        return false;
    }
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        // Repeats are swallowed without acting. login() switches between start and cancel, so a
        // key held down would otherwise start and stop the logon in turn.
        if (!event.isAutoRepeat()) {
            login();
        }
        return true;
    }
    // With a busy session login() takes its cancel branch. In an idle form Escape is not consumed
    // and goes its normal way.
    if (event.key() == Qt::Key_Escape && isSessionBusy()) {
        login();
        return true;
    }
    return false;
}

// Releases reach this from the fields through eventFilter() and from the form through
// keyReleaseEvent(), so a sequence can be typed with the focus in either.
void LoginViewController::handleKeyRelease(QKeyEvent& event) {
    if (services_.isPanelShown && services_.isPanelShown()) {
        return;
    }
    validator_->handleKeyEvent(event);
    validator2_->handleKeyEvent(event);
}

bool LoginViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == customerNoField || watched == loginField || watched == passwordField) {
        // A press that was handled stops here and does not reach the field. Releases are only
        // looked at and continue to it.
        if (event->type() == QEvent::KeyPress && handleKeyPress(*static_cast<QKeyEvent*>(event))) {
            return true;
        }
        if (event->type() == QEvent::KeyRelease) {
            handleKeyRelease(*static_cast<QKeyEvent*>(event));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LoginViewController::keyPressEvent(QKeyEvent* event) {
    if (handleKeyPress(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LoginViewController::keyReleaseEvent(QKeyEvent* event) {
    QWidget::keyReleaseEvent(event);
    handleKeyRelease(*event);
}

// Turning to the password field restores the placeholders of all three fields, not just its own.
void LoginViewController::focusSecureTextFieldDidFocus(FocusSecureTextField&) { showFieldErrors(false); }

void LoginViewController::focusSecureTextFieldDidEndEditing(FocusSecureTextField&) {}

// Typing after a failure removes the old message and, through hideMessage(), gives the button its
// normal title back.
void LoginViewController::focusSecureTextFieldDidChangeText(FocusSecureTextField&) { hideMessage(); }

} // namespace quantelo
