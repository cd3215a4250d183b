// The login form over recorded services: its layout by connections, the
// checks of the fields, the login road's start and cancel, the texts in the
// strip, the user change that closes the main window and the automatic login.

#include "login/LoginViewController.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/HyperlinkButton.h"
#include "controls/inputs/FocusTextField.h"
#include "controls/inputs/KXPopUpButton.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "login/KXLoginButton.h"
#include "login/LoginMessageView.h"
#include "platform/BundleResources.h"
#include "platform/UserDefaults.h"
#include "session/connection/ApiLogoutReasons.h"
#include "session/connection/SessionNotification.h"
#include "support/Patience.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "support/freedblocks/LongSecret.h"
#include "support/freedblocks/RecordWipeChecks.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// What the form asked of the world, and the world it sees.
struct RecordedLoginWorld {
    // Read by the form through a service, so a test that wants another list sets it before making
    // the form.
    std::vector<ServerSetting> connections;
    // By the connection's alias. Indexing with [] creates an empty record for an alias not seen
    // before.
    std::map<std::string, LoginFormRecord> records;
    // The alias whose record is the active one. While it is empty or names no record, the form is
    // told there is none.
    std::string active;
    // The services move it to connecting and back to empty; the other values are set by the tests,
    // which play the session.
    SessionStatus status = SessionStatus::empty;
    std::vector<UserParams> connects;
    std::vector<std::string> codes;
    // What the connection answers instead of starting a logon.
    std::optional<std::string> refusal;
    int disconnects = 0;
    int saves = 0;
    int mainWindowsClosed = 0;
    int mainWindowsOpened = 0;
    bool customerNumbers = false;
    // Whether the secret store can keep a password, and how often it was asked.
    bool passwordStore = true;
    int storeChecks = 0;
};

// Builds the form over services that record each request in world and answer from it. A test sets
// world up, makes the form, acts on it, and plays the session's part by changing world.status and
// posting on the shared centre.
class LoginViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::testApplication();
        world.connections = {connection("Demo")};
    }
    void TearDown() override {
        // The form holds pointers to world and defaults, and the defaults file lies in the folder,
        // so the form goes first.
        form.reset();
        std::filesystem::remove_all(folder);
    }

    // The alias names the record and the second text is what the pop-up offers: "B" is chosen as
    // "B servers" and makes "B" the active alias.
    static ServerSetting connection(const std::string& alias) {
        return ServerSetting(alias, alias + " servers", "127.0.0.1:1", true, "", "", false, std::nullopt);
    }

    LoginServices services() {
        LoginServices s;
        // A pointer to the member, not a copy. Tests that assign a fresh RecordedLoginWorld to
        // world keep its address, so services handed out earlier stay valid and see the new
        // values.
        RecordedLoginWorld* w = &world;
        s.notifications = center;
        s.defaults = &defaults;
        s.connections = [w] { return w->connections; };
        s.activeRecord = [w]() -> std::optional<LoginFormRecord> {
            // Looks the record up with find, so that merely asking does not create one.
            const auto found = w->records.find(w->active);
            return found == w->records.end() ? std::nullopt : std::optional<LoginFormRecord>(found->second);
        };
        // Files the record under the alias active at the moment of the call, adding it if there
        // was none.
        s.updateActiveRecord = [w](const LoginFormRecord& record) { w->records[w->active] = record; };
        s.save = [w] { ++w->saves; };
        // Creates the record if it is missing and posts last, so a listener that asks for the
        // active record on this notice already gets the new one. The id comes from the alias, so
        // choosing a connection again gives the same id.
        s.selectRecord = [w, center = center](const std::string& alias) {
            w->active = alias;
            LoginFormRecord& record = w->records[alias];
            record.id = std::hash<std::string>()(alias);
            center->post(LoginViewController::kActiveAuthDataChanged);
        };
        // The status becomes connecting even when a refusal is set, so the form has to go by the
        // answer and not by the status to know that no logon runs.
        s.connect = [w](const UserParams& params) -> std::optional<std::string> {
            w->connects.push_back(params);
            w->status = SessionStatus::connecting;
            return w->refusal;
        };
        s.sessionStatus = [w] { return w->status; };
        s.sendVerification = [w](const std::string& code) { w->codes.push_back(code); };
        s.disconnect = [w] {
            ++w->disconnects;
            w->status = SessionStatus::empty;
        };
        s.customerNumberMode = [w] { return w->customerNumbers; };
        // Answers before it returns, so a test can read the outcome of a tick straight after the
        // key.
        s.checkPasswordStore = [w](std::function<void(bool)> done) {
            ++w->storeChecks;
            done(w->passwordStore);
        };
        s.saveAndCloseMainWindow = [w] { ++w->mainWindowsClosed; };
        s.openMainWindow = [w] { ++w->mainWindowsOpened; };
        return s;
    }

    LoginViewController& makeForm() {
        // The new form is built before the assignment destroys the old one, so for that moment
        // both are on the same centre and world. A reference from an earlier call is dead once
        // this returns.
        form = std::make_unique<LoginViewController>(services());
        form->resize(360, 420);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return *form;
    }

    // Sets the texts without key events; tests about the keys type into the focused field
    // themselves.
    void type(const QString& login, const QString& password) {
        form->loginField->setText(login);
        form->passwordField->setText(password);
    }

    // Ends the attempt as the session would; an empty optional is a stop without a reason. The
    // form has handled it by the time this returns, so callers check at once.
    void fail(const std::optional<std::string>& text) {
        center->post(Notification(SessionNotification::connectionStop(), text));
    }

    // The session's centre the form is handed.
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    // Declared before defaults, whose path is built from it at initialisation.
    std::filesystem::path folder = test::makeTempDir("quantelo-login-form");
    UserDefaults defaults{(folder / "defaults.json").string()};
    RecordedLoginWorld world;
    // Last of the members, so it is destroyed before everything its services point to.
    std::unique_ptr<LoginViewController> form;
};

// A destroyed, a moved-from and an assigned-over copy of a record leave none
// of the password's characters, in the record or in a block it freed.
TEST(LoginFormRecordTest, DestroyedMovedFromAndAssignedOverCopiesLeaveNoneOfThePassword) {
    // The checks get two functions: one makes a record holding a given password, the other shows
    // the password inside a record. The second returns a view and not a string, as a copied string
    // would put the password into one more block of memory. A record without a password gives an
    // empty view.
    test::RecordWipeChecks<LoginFormRecord>{[](const std::string& password) {
                                                return LoginFormRecord{7, "C-1", "demo", password, false};
                                            },
                                            [](const LoginFormRecord& record) {
                                                return record.password ? std::string_view(*record.password)
                                                                       : std::string_view();
                                            }}
        .run();
}

TEST_F(LoginViewControllerTest, OneOrTwoConnectionsLayTheFormOut) {
    struct Case {
        int connections;
        bool customerNumbers;
        bool popUpShown;
        int spacing;
    };
    // One connection without customer numbers needs no extra row and gets the wide spacing of 18.
    // A second connection brings the pop-up, customer numbers bring their own field, and either
    // one narrows the spacing to 6.
    for (const Case c : {Case{1, false, false, 18}, Case{2, false, true, 6}, Case{1, true, false, 6}}) {
        world.connections.clear();
        for (int i = 0; i < c.connections; ++i) {
            world.connections.push_back(connection("Connection " + std::to_string(i)));
        }
        world.customerNumbers = c.customerNumbers;
        LoginViewController& f = makeForm();
        // isVisible is true only when the parents are shown as well, which makeForm has seen to.
        EXPECT_EQ(f.connectionSelectPopUpButton->isVisible(), c.popUpShown) << c.connections;
        EXPECT_EQ(f.stackSpacing(), c.spacing) << c.connections;
        EXPECT_EQ(f.customerNoView->isVisible(), c.customerNumbers);
        // The pop-up is filled even when it is hidden: with one connection it still counts 1.
        EXPECT_EQ(f.connectionSelectPopUpButton->count(), c.connections);
    }
}

TEST_F(LoginViewControllerTest, SelectedIndexOutsideTheListIsTheFirst) {
    world.connections = {connection("A"), connection("B")};
    // Two connections allow the indices 0 and 1, so the stored 5 has to fall back to 0, which is
    // "A". It is stored before the form is made, since the form picks its connection while being
    // set up.
    defaults.setInteger(5, LoginViewController::kSelectedServerIndexKey);
    LoginViewController& f = makeForm();
    EXPECT_EQ(world.active, "A");
    EXPECT_EQ(f.connectionSelectPopUpButton->currentIndex(), 0);

    // Choosing the other connection selects its record and remembers the index.
    f.changeConnection(QStringLiteral("B servers"));
    EXPECT_EQ(world.active, "B");
    // "B servers" stands second in the list, so the index kept for next time is 1, replacing the
    // 5.
    EXPECT_EQ(defaults.integerForKey(LoginViewController::kSelectedServerIndexKey), 1);
}

TEST_F(LoginViewControllerTest, EmptyFieldsShowRedPlaceholdersAndConnectNothing) {
    LoginViewController& f = makeForm();
    // No record holds a login here, so both fields are empty when the check runs.
    f.login();
    EXPECT_TRUE(world.connects.empty());
    for (FocusTextField* field : {f.loginField, static_cast<FocusTextField*>(f.passwordField)}) {
        // Both fields are marked in one go; the check does not stop at the first empty one.
        EXPECT_EQ(field->state(), FocusTextFieldState::error);
        // Compared through rgb(), which cuts both sides to eight bits a channel, here 250, 92 and
        // 89. Comparing the colours themselves would also compare the finer values QColor keeps.
        EXPECT_EQ(field->palette().color(QPalette::PlaceholderText).rgb(),
                  QColor::fromRgbF(0.98f, 0.36f, 0.35f).rgb());
    }
    EXPECT_NE(f.loginField->placeholderText(), f.passwordField->placeholderText());
    EXPECT_EQ(f.loginButton->state, KXLoginButtonState::readyToConnect);
    // Missing input is told in the fields alone; the strip is left to refusals and failures.
    EXPECT_TRUE(f.messageView->isHidden());

    // Typing the login back leaves the empty password in its error look.
    f.loginField->setText(QStringLiteral("demo"));
    f.showFieldErrors(false);
    EXPECT_EQ(f.loginField->state(), FocusTextFieldState::normal);
    EXPECT_EQ(f.passwordField->state(), FocusTextFieldState::error);
}

TEST_F(LoginViewControllerTest, LoginConnectsAndReturnWhileConnectingCancels) {
    LoginViewController& f = makeForm();
    type(QStringLiteral("demo"), QStringLiteral("secret"));
    f.login();
    // An ASSERT, because the next lines index the list and must not run when it is empty.
    ASSERT_EQ(world.connects.size(), 1u);
    EXPECT_EQ(world.connects[0].login, "demo");
    EXPECT_EQ(world.connects[0].password, "secret");
    EXPECT_EQ(f.loginButton->state, KXLoginButtonState::connecting);
    EXPECT_FALSE(f.loginField->isEnabled());
    // The login is written to the connection's record as soon as the logon starts, not after it
    // succeeds.
    EXPECT_EQ(world.records["Demo"].login, "demo");

    // Return while connecting: a cancel, not a second logon.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f, Qt::Key_Return);
    // The fields are disabled while connecting and cannot keep the focus, so the key went to
    // whatever widget had it, or to the form when none did.
    EXPECT_EQ(world.connects.size(), 1u);
    EXPECT_EQ(world.disconnects, 1);
    EXPECT_TRUE(f.loginField->isEnabled());

    // The cancelled attempt's observers are gone: a late stop shows nothing.
    fail(std::string("late"));
    EXPECT_TRUE(f.messageView->isHidden());
}

// A 500-character password typed and sent by Return, then a verification
// code as long typed in the box the session asks for and sent by its
// Return: each reaches the session whole, and no block freed meanwhile
// holds eight bytes of either, in UTF-8 or in UTF-16.
TEST_F(LoginViewControllerTest, TheLogonAndItsCodeFreeNoBlockHoldingWhatWasTyped) {
    const QString password = test::longSecret(500, 1);
    const QString code = test::longSecret(500, 2);
    const test::HeldForms forms({password, code});
    // With a login remembered the form puts the focus into the password field, which the ASSERT
    // below relies on before any key is typed.
    world.records["Demo"].login = "demo";
    LoginViewController& f = makeForm();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_EQ(QApplication::focusWidget(), f.passwordField);
    test::typeKeys(f.passwordField, password);
    ASSERT_EQ(f.passwordField->text(), password);
    // Watches the blocks freed while Return is handled. The typing is done by then and lies
    // outside this watch.
    const test::FreedWhile logon =
        test::freedWhile(forms, [&] { QTest::keyClick(f.passwordField, Qt::Key_Return); });
    ASSERT_EQ(world.connects.size(), 1u);
    EXPECT_EQ(world.connects[0].password, password.toStdString());
    EXPECT_EQ(logon.holding, 0u) << "the logon: of " << logon.freed << " blocks freed";

    // The status is changed before the notice, in the order the session would do it, so a handler
    // that reads it finds the verification pending.
    world.status = SessionStatus::verificationPassword;
    center->post(Notification(SessionNotification::connectionVerificationProcess(), std::int8_t{1}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.alert && f.alert->isVisible(); },
                                static_cast<int>(test::patience(std::chrono::milliseconds(2000)).count())));
    // A QPointer turns null when the box is deleted, which is what the wait below looks for. A box
    // that was only hidden would still hold the code.
    const QPointer<Alert> box = f.alert;
    QLineEdit* const field = box->passwordTextField;
    ASSERT_NE(field, nullptr);
    box->activateWindow();
    field->setFocus();
    // Keys sent to a hidden or disabled field would be lost, and the test would fail far from the
    // cause.
    ASSERT_TRUE(field->isVisible() && field->isEnabled());
    test::typeKeys(field, code);
    // The box goes with its field, the code's characters with it.
    const test::FreedWhile sent = test::freedWhile(forms, [&] {
        // Return and the wait for the box's deletion share one watch, so the blocks freed with the
        // field are examined too.
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !box; }, static_cast<int>(test::patience(std::chrono::milliseconds(2000)).count())));
    });
    EXPECT_EQ(world.codes, std::vector<std::string>{code.toStdString()});
    // When the watch saw no block freed, finding none that holds the secret proves nothing, so the
    // test is reported as skipped instead of passed. What the session received has been checked by
    // then.
    if (logon.freed == 0) {
        GTEST_SKIP() << "this build's allocation shows the watch no block";
    }
    EXPECT_EQ(sent.holding, 0u) << "the code: of " << sent.freed << " blocks freed";
}

// The keys go where the window system sends them: to the focused widget.
TEST_F(LoginViewControllerTest, KeysInTheFocusedFieldLogInAndCancel) {
    struct Case {
        const char* remembered; // the stored login, if any
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // In the third row nothing is remembered, so "demo" goes into the login field and the
        // password stays empty. In the fourth the login is there but no password is typed. Neither
        // may connect.
        const char* typed; // typed into the focused field
        bool connects;
    };
    for (const Case c : {Case{"demo", Qt::Key_Return, Qt::NoModifier, "secret", true},
                         Case{"demo", Qt::Key_Enter, Qt::KeypadModifier, "secret", true},
                         Case{"", Qt::Key_Return, Qt::NoModifier, "demo", false},
                         Case{"demo", Qt::Key_Return, Qt::NoModifier, "", false}}) {
        // Clears the counts and records of the row before. The previous form is still alive here,
        // and its services keep pointing at this same object.
        world = RecordedLoginWorld{};
        world.connections = {connection("Demo")};
        // For the rows without a login this stores an empty text, not an absent one; the form has
        // to treat it as nothing remembered.
        world.records["Demo"].login = c.remembered;
        LoginViewController& f = makeForm();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        // A remembered login leaves the password to type.
        QWidget* focused = QApplication::focusWidget();
        EXPECT_EQ(focused, *c.remembered ? static_cast<QWidget*>(f.passwordField) : f.loginField)
            << c.remembered;
        ASSERT_NE(focused, nullptr);
        QTest::keyClicks(focused, QString::fromLatin1(c.typed));
        // The second row sends Enter with the keypad modifier, as the numeric keypad does, and it
        // has to work like Return.
        QTest::keyClick(focused, c.key, c.modifiers);
        EXPECT_EQ(world.connects.size(), c.connects ? 1u : 0u) << c.remembered << "/" << c.typed;
        if (!c.connects) {
            // Incomplete: the empty field shows its error instead.
            EXPECT_TRUE(f.loginField->state() == FocusTextFieldState::error ||
                        f.passwordField->state() == FocusTextFieldState::error);
            // Nothing was started, so there is no password to compare and no logon to cancel.
            continue;
        }
        EXPECT_EQ(world.connects[0].password, c.typed);
        EXPECT_EQ(f.loginButton->state, KXLoginButtonState::connecting);
        // Escape cancels the running logon wherever the focus went.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f, Qt::Key_Escape);
        EXPECT_EQ(world.disconnects, 1);
        // One disconnect and a ready form: Escape cancels just as Return does while connecting.
        EXPECT_EQ(f.loginButton->state, KXLoginButtonState::readyToConnect);
        EXPECT_TRUE(f.passwordField->isEnabled());
    }
}

// Ticking "save password": a store that answers keeps the tick; without one
// the box goes back and the form says the password is not kept.
TEST_F(LoginViewControllerTest, SavePasswordWithoutAKeyringIsUntickedAndSaysSo) {
    for (const bool available : {true, false}) {
        world = RecordedLoginWorld{};
        world.connections = {connection("Demo")};
        world.passwordStore = available;
        LoginViewController& f = makeForm();
        f.shouldSavePassword->setFocus();
        // Space ticks the focused box as a user would, so the form's handler runs.
        QTest::keyClick(f.shouldSavePassword, Qt::Key_Space);
        // Exactly one question, also when the store fails: taking the tick back must not count as
        // another change and ask again.
        EXPECT_EQ(world.storeChecks, 1);
        // The expected value is the store's answer itself: with a store the box is ticked, the
        // record says save and the strip is hidden; without one all three are the other way round.
        EXPECT_EQ(f.shouldSavePassword->isChecked(), available);
        EXPECT_EQ(world.records["Demo"].savePassword, available);
        EXPECT_EQ(f.messageView->isHidden(), available);
        if (!available) {
            // The strip may cut a long text, and then the tooltip holds the whole of it, so either
            // place will do.
            EXPECT_TRUE(f.messageView->toolTip().contains(QStringLiteral("not saved")) ||
                        f.messageView->messageText()->text().contains(QStringLiteral("not saved")));
        }
    }
}

TEST_F(LoginViewControllerTest, ARefusedConnectionShowsWhyAndLeavesTheFormReady) {
    LoginViewController& f = makeForm();
    // Set after the form is made: the service reads the refusal at each logon, not when it is
    // built.
    world.refusal = "This connection is not encrypted.";
    type(QStringLiteral("demo"), QStringLiteral("secret"));
    f.login();
    // The form did ask once; the refusal is the answer to that call and not a check of its own.
    ASSERT_EQ(world.connects.size(), 1u);
    EXPECT_FALSE(f.messageView->isHidden());
    EXPECT_EQ(f.loginButton->errorMessage, QStringLiteral("This connection is not encrypted."));
    EXPECT_EQ(f.loginButton->state, KXLoginButtonState::readyToConnect);
    EXPECT_TRUE(f.loginField->isEnabled());
    // No logon runs: a stop reported later shows nothing more.
    f.hideMessage();
    // The strip was emptied just before, so if it showed again the late stop would be the cause.
    fail(std::string("late"));
    EXPECT_TRUE(f.messageView->isHidden());
}

TEST_F(LoginViewControllerTest, FailureTextInTheStrip) {
    struct Case {
        std::optional<std::string> reply;
        QString shown;
    };
    // Only a JSON object with a message is unwrapped. Plain text, an object without a message and
    // an array that merely contains the word are shown as they came.
    const std::vector<Case> cases{
        {std::string(R"({"message": "Your account is locked."})"), QStringLiteral("Your account is locked.")},
        {std::string("Attempts left: 2"), QStringLiteral("Attempts left: 2")},
        {std::string(R"({"code": "215"})"), QStringLiteral(R"({"code": "215"})")},
        {std::string(R"(["message"])"), QStringLiteral(R"(["message"])")},
    };
    LoginViewController& f = makeForm();
    for (const Case& c : cases) {
        type(QStringLiteral("demo"), QStringLiteral("demo"));
        world.status = SessionStatus::empty;
        f.login();
        // The logon set the status to connecting; a stop comes from a session that has already
        // ended.
        world.status = SessionStatus::empty;
        fail(c.reply);
        EXPECT_FALSE(f.messageView->isHidden()) << c.shown.toStdString();
        EXPECT_EQ(f.loginButton->errorMessage, c.shown);
        // The label may show a shortened text. The tooltip is set only in that case and then has
        // it all, so the pair always yields the full message.
        EXPECT_EQ(f.messageView->toolTip().isEmpty() ? f.messageView->messageText()->text()
                                                     : f.messageView->toolTip(),
                  c.shown);
        EXPECT_EQ(f.loginButton->state, KXLoginButtonState::readyToConnect);
        EXPECT_TRUE(f.loginField->isEnabled());
    }

    // While the session waits for a verification code a stop leaves the form.
    type(QStringLiteral("demo"), QStringLiteral("demo"));
    f.login();
    f.hideMessage();
    world.status = SessionStatus::verificationPassword;
    fail(std::string("ignored"));
    EXPECT_TRUE(f.messageView->isHidden());
    // The attempt is still running, so the fields stay locked while the code is awaited.
    EXPECT_FALSE(f.loginField->isEnabled());
}

// Every reason the library hands the form on a failed or ended logon is a
// sentence of the application's string tables in every display language,
// never the key it was looked up by.
TEST_F(LoginViewControllerTest, EveryLogoutReasonShowsASentenceNotItsKey) {
    struct LogoutCase {
        std::int64_t code;
        std::string text;
        bool showAttempt;
        // What must not turn up in the text shown: a key appears there when no sentence was found
        // for it.
        std::string key;
    };
    // Rows 4 and 8, counted from 0, are used again by index at the end of the test, so a new row
    // belongs at the end or those indices must move. Rows 4 and 5 share one server text and differ
    // only in showAttempt, which selects another key. In the last row the key is itself an English
    // sentence, so the form has to show different words even in English.
    const std::vector<LogoutCase> logouts{
        {0, "", true, "SESSION_WAS_CLOSED_BY_SERVER"},
        {2, "", true, "WRONG_EMAIL_VERIFICATION"},
        {3, "User/password combination is not valid.", true, "screen.login.WRONG_LOGIN_OR_PASSWORD"},
        {3, "Verification password not valid.", true, "authentication.wrong.code"},
        {3, "User/password combination for user demo is not valid. Attempts left: 2", true,
         "br_LOGIN_PASSWORD_NOT_VALID_ATTEMPT"},
        {3, "User/password combination for user demo is not valid. Attempts left: 2", false,
         "br_LOGIN_PASSWORD_NOT_VALID"},
        {5, "not json", true, "alert_user_blocked"},
        {5, R"({"code":"214"})", true, "alert_user_blocked"},
        {5, R"({"code":"215","minutes":"30"})", true, "alert_user_blocked_after_brutforce"},
        {5, R"({"code":"195"})", true, "alert_user_blocked_after_brutforce_without_unlocking"},
        {8, "", true, "screen.login.WRONG_LOGIN_OR_PASSWORD"},
        {9, "", true, "screen.login.WRONG_LOGIN_OR_PASSWORD"},
        {10, "", true, "application_is_not_allowed_for_user"},
        {7, "User is locked after brute force!", true, "br_USER_LOCKED_AFTER_BRUTE_FORSE"},
        {6, "", true, "LOGIN_MULTICONNECTION_POLICY_ERROR"},
        {11, "Token object by accessTokenValue not found", true, "SESSION_WAS_CLOSED_BY_SERVER"},
        {11, "Session was closed by server", true, "Session was closed by server"},
    };
    // The session's own reasons for ending a logon.
    const std::vector<std::string> stops{"SERVER_TIMEOUT", "connection.alert.unableToConnect",
                                         "connection.alert.nointernet", "connection.alert.sslPinning",
                                         "br_access_token_invalidate"};

    // SetUp does not point to the shipped string tables, and this test is about their contents.
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    LoginViewController& f = makeForm();
    // Runs a whole attempt for each reason, as a stop counts only while one is under way. It
    // returns the button's error text, which is never shortened as the strip's may be.
    const auto shownFor = [&](const std::string& reason) {
        type(QStringLiteral("demo"), QStringLiteral("demo"));
        world.status = SessionStatus::empty;
        f.login();
        world.status = SessionStatus::empty;
        fail(reason);
        return f.loginButton->errorMessage.toStdString();
    };
    for (const AppLocale language : AppLocale::allCases()) {
        // Chosen before the reasons are made, since the calls below look their sentences up in the
        // language set at that moment.
        AppLocale::setLanguage(language);
        const std::string_view code = language.resourceCode();
        for (const LogoutCase& c : logouts) {
            const std::string shown = shownFor(logoutReason(c.code, c.text, c.showAttempt).reason);
            EXPECT_FALSE(shown.empty()) << code << " " << c.key;
            EXPECT_EQ(shown.find(c.key), std::string::npos) << code << " " << shown;
        }
        for (const std::string& key : stops) {
            const std::string shown = shownFor(localized(key));
            EXPECT_FALSE(shown.empty()) << code << " " << key;
            EXPECT_EQ(shown.find(key), std::string::npos) << code << " " << shown;
        }
    }
    // The language is set for the whole process, so it goes back to English for the two checks
    // below and for later tests.
    AppLocale::setLanguage(AppLocale::English);
    // The server's figures stay in the sentence.
    EXPECT_NE(shownFor(logoutReason(3, logouts[4].text, true).reason).find(" 2"), std::string::npos);
    // Row 8 carries "minutes":"30", so the blocked account's sentence has to contain 30.
    EXPECT_NE(shownFor(logoutReason(5, logouts[8].text, true).reason).find("30"), std::string::npos);
}

TEST_F(LoginViewControllerTest, NewLoginNameClosesTheMainWindowChangedPasswordDoesNot) {
    LoginViewController& f = makeForm();
    // A whole session in one call: logon, ready, end of the transfer, then back to empty, so that
    // the next call can start another. The transfer's end is what brings up the main window.
    const auto logOnAs = [&](const QString& login, const QString& password) {
        type(login, password);
        world.status = SessionStatus::empty;
        f.login();
        world.status = SessionStatus::ready;
        center->post(SessionNotification::didFinishTransfer());
        world.status = SessionStatus::empty;
        center->post(Notification(SessionNotification::connectionStatusDidChanged(), SessionStatus::empty));
    };
    logOnAs(QStringLiteral("demo"), QStringLiteral("one"));
    EXPECT_EQ(world.mainWindowsOpened, 1);
    EXPECT_TRUE(f.mainWindowActive);
    // Kept as a base, so the test says how the count changes and does not fix whether the very
    // first logon asks for a close.
    const int closedAtFirst = world.mainWindowsClosed;

    logOnAs(QStringLiteral("demo"), QStringLiteral("two"));
    // Same login, other password: nothing is closed, and the window count stays at 1 because the
    // open window is used on.
    EXPECT_EQ(world.mainWindowsClosed, closedAtFirst);
    EXPECT_EQ(world.mainWindowsOpened, 1);

    logOnAs(QStringLiteral("other"), QStringLiteral("two"));
    // Another login closes the first user's window once and opens a second one.
    EXPECT_EQ(world.mainWindowsClosed, closedAtFirst + 1);
    EXPECT_EQ(world.mainWindowsOpened, 2);
    EXPECT_GT(world.saves, 0);
}

// The registration and recovery addresses open only as http or https; a
// recovery address that does not opens the recovery window instead.
TEST_F(LoginViewControllerTest, LinksOpenOnlyWebAddresses) {
    // The services below refer to these locals, while the form lives until TearDown, so its links
    // may be used only inside this test body.
    std::string address;
    std::vector<std::string> opened;
    int recoveryWindows = 0;
    // Starts from the usual services and adds the links' own, which is why the form is built here
    // directly and not by makeForm. It need not be shown, as the handler is called without a
    // click.
    LoginServices s = services();
    s.demoRegistrationURL = [&address] { return address; };
    s.passwordRecoverURL = [&address] { return address; };
    s.openURL = [&opened](const std::string& url) { opened.push_back(url); };
    s.openPasswordRecovery = [&recoveryWindows] { ++recoveryWindows; };
    form = std::make_unique<LoginViewController>(std::move(s));
    struct Case {
        const char* address;
        bool opens;
    };
    // "HTTP" in capitals must pass, so the scheme is compared without regard to case. An address
    // without a scheme is refused even if a browser would accept it.
    for (const Case c : {Case{"https://broker.example/register", true}, Case{"HTTP://broker.example", true},
                         Case{"broker.example/register", false}, Case{"javascript:alert(1)", false},
                         Case{"file:///etc/passwd", false}, Case{"", false}}) {
        address = c.address;
        for (HyperlinkButton* link : {form->registrationButton, form->recoverButton}) {
            opened.clear();
            recoveryWindows = 0;
            form->hyperlinkClicked(*link);
            EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.address;
            const bool recovery = link == form->recoverButton;
            // With a web address neither link opens the window. With "javascript:alert(1)" the
            // recovery link opens it once, and the registration link does nothing at all.
            EXPECT_EQ(recoveryWindows, recovery && !c.opens ? 1 : 0) << c.address;
        }
    }
}

TEST_F(LoginViewControllerTest, AutomaticLoginOnceOnlyWithTheFlagAndAnEmptySession) {
    struct Case {
        bool flag;
        SessionStatus status;
        std::size_t connects;
    };
    // Only the first row has both the flag and an empty session. The second lacks the flag, and in
    // the third a session is already ready.
    for (const Case c : {Case{true, SessionStatus::empty, 1}, Case{false, SessionStatus::empty, 0},
                         Case{true, SessionStatus::ready, 0}}) {
        world.connects.clear();
        world.status = c.status;
        defaults.setBool(c.flag, LoginViewController::kAutoLoginKey);
        // A complete stored logon, so a row that does not connect is held back by the flag or the
        // status and not by a missing field. The id is the one selectRecord gives the alias
        // "Demo".
        world.records["Demo"] =
            LoginFormRecord{std::hash<std::string>()("Demo"), std::nullopt, "demo", "demo", true};
        LoginViewController& f = makeForm();
        // The automatic logon has been sent by the time makeForm returns, as part of showing the
        // form.
        EXPECT_EQ(world.connects.size(), c.connects) << c.flag << " " << int(c.status);
        // Shown again: never a second automatic login.
        world.status = SessionStatus::empty;
        // The status was emptied just before, so it cannot be what prevents a second attempt in
        // this round.
        f.hide();
        f.show();
        QApplication::processEvents();
        EXPECT_EQ(world.connects.size(), c.connects);
        // True in all three rows, also where nothing connected: it marks that the one chance was
        // used, not that a logon ran.
        EXPECT_TRUE(f.isTryAutologin);
    }
}

} // namespace
} // namespace quantelo
