// End to end: the login form over the shell's login services logs on to the
// simulated platform: the demo login opens the main window and plays the
// welcome sound, a refused login shows the server's text, a stopped platform
// the unreachable text, a certificate question waits for Ok, a verification
// code goes out and the logon completes, and a cancel gives the form back.

#include "shell/LoginRoad.h"

#include "ShellTestSupport.h"
#include "cache/DataCache.h"
#include "codec/transport/AsyncSocketSettings.h"
#include "codec/wire/MessageID.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/ProgressIndicatorQLButton.h"
#include "controls/inputs/FocusTextField.h"
#include "controls/inputs/KXPopUpButton.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "login/AuthDataManager.h"
#include "login/ChangePasswordViewController.h"
#include "login/ConnectionsViewController.h"
#include "login/FocusSecureTextField.h"
#include "login/KXLoginButton.h"
#include "login/LoginMessageView.h"
#include "login/LoginViewController.h"
#include "login/PasswordRecoveryViewController.h"
#include "login/TradingPasswordViewController.h"
#include "platform/BundleResources.h"
#include "platform/KeychainWrapper.h"
#include "platform/NotificationCenter.h"
#include "platform/WindowPlacement.h"
#include "platform/XdgPaths.h"
#include "session/Session.h"
#include "session/connection/SessionNotification.h"
#include "settings/ISoundPlayer.h"
#include "settings/SoundManager.h"
#include "shell/ApplicationRoot.h"
#include "sim/MessageMatch.h"
#include "sim/SimControls.h"
#include "support/LoopbackServer.h"
#include "support/Patience.h"
#include "support/SimulatorFixture.h"
#include "support/TestPki.h"
#include "support/TestSession.h"
#include "theme/branding/KXBrandingSettings.h"
#include <QCheckBox>
#include <QLabel>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

class LoginRoadRecordingPlayer final : public ISoundPlayer {
public:
    void play(const std::string& resource) override { played.push_back(resource); }
    std::vector<std::string> played;
};

class LoginRoadSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::shellApplication();
        // The shipped string table: the texts the user reads.
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        SimulatorFixture::SetUp();
        // The product's silences and deadline, longer by the test time
        // factor: on a loaded machine a healthy platform's answer to a logon
        // may be held back longer than the product allows, and the connection
        // check would end the logon with its own words in place of the
        // platform's.
        savedTimings_ = test::session().timings();
        SessionTimings timings = savedTimings_;
        const SessionTimings shipped;
        timings.connectionTimeout = shipped.connectionTimeout * test::timeFactor();
        timings.logonDeadline = test::patience(shipped.logonDeadline);
        test::session().setTimings(timings);
        AsyncSocketSettings::reset();
        savedConnections_ = KXBrandingSettings::shared().serverSettings;
        SoundManager::shared().setPlayer(player_);
    }

    void TearDown() override {
        // The message boxes the user would have dismissed.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<Alert*>(widget) && widget->isVisible()) {
                widget->close();
            }
        }
        form_.reset();
        root_.reset();
        test::session().stop(std::nullopt);
        waitFor([] { return test::session().sessionStatus() == SessionStatus::empty; });
        test::session().setTimings(savedTimings_);
        SimulatorFixture::TearDown();
        KXBrandingSettings::shared().serverSettings = savedConnections_;
        AsyncSocketSettings::reset();
        SoundManager::shared().setPlayer(nullptr);
    }

    // The form over the shell's services, pointed at the running simulator.
    LoginViewController& openForm() { return openForm(sim_->address(sim::SimRole::entryPoint)); }

    // The form over the shell's services, pointed at the entry address.
    LoginViewController& openForm(const std::string& entryAddress) {
        KXBrandingSettings::shared().serverSettings = {
            ServerSetting("Demo (local)", "Demo (local)", entryAddress, true, "", "", false, std::nullopt)};
        LoginRoadHooks hooks;
        hooks.openMainWindow = [this] { ++mainWindowsOpened_; };
        // The data folder, as the application's launch makes it: a save into
        // one that is not there is refused and told in a box of its own.
        std::filesystem::create_directories(sandbox_.data());
        root_.emplace(test::session(), ApplicationRoot::Options::composedElsewhere());
        LoginServices services = makeLoginServices(*root_, sandbox_.defaults(), std::move(hooks));
        services.installationID = [] { return std::string("login-road-test"); };
        services.isAppVersionSupported = [] { return true; };
        form_ = std::make_unique<LoginViewController>(std::move(services));
        form_->show();
        return *form_;
    }

    void logIn(const char* login, const char* password) {
        form_->loginField->setText(QString::fromLatin1(login));
        form_->passwordField->setText(QString::fromLatin1(password));
        form_->login();
    }

    bool stripShows() { return !form_->messageView->isHidden(); }

    test::ShellSandbox sandbox_;
    std::vector<ServerSetting> savedConnections_;
    SessionTimings savedTimings_;
    // The form's stored logins and initial instruments; goes after the form.
    std::optional<ApplicationRoot> root_;
    std::unique_ptr<LoginViewController> form_;
    int mainWindowsOpened_ = 0;
    std::shared_ptr<LoginRoadRecordingPlayer> player_ = std::make_shared<LoginRoadRecordingPlayer>();
};

// Whether any file under the folder holds the text's bytes.
bool folderHolds(const std::filesystem::path& folder, const std::string& text) {
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) {
            continue;
        }
        std::ifstream file(it->path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (bytes.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// No secret typed reached the captured output, a file of the data folder
// (logs, stores, settings) or the error log of the documents folder.
void expectNowhere(const test::ShellSandbox& sandbox, const std::string& output,
                   std::initializer_list<const char*> secrets) {
    for (const char* secret : secrets) {
        EXPECT_EQ(output.find(secret), std::string::npos) << secret;
        EXPECT_FALSE(folderHolds(sandbox.root(), secret)) << secret;
        EXPECT_FALSE(folderHolds(xdg::documentsFolder(), secret)) << secret;
    }
}

TEST_F(LoginRoadSimulatorTest, DemoLoginOpensTheMainWindowOthersShowTheServersText) {
    startSimulator(test::scenario("demo.json"));
    LoginViewController& form = openForm();

    logIn("demo", "demo");
    ASSERT_TRUE(waitFor([&] { return mainWindowsOpened_ == 1; }, 20s));
    EXPECT_EQ(player_->played, std::vector<std::string>{std::string(
                                   SoundManager::soundResource(SoundManager::ESoundType::wellcome))});
    EXPECT_EQ(form.loginButton->state, KXLoginButtonState::connected);
    EXPECT_EQ(test::session().sessionStatus(), SessionStatus::ready);
    test::session().stop(std::nullopt);
    ASSERT_TRUE(waitFor([] { return test::session().sessionStatus() == SessionStatus::empty; }));

    struct Case {
        const char* login;
        QString shown;
    };
    // The wrong password's reply arrives as the library's key of that refusal,
    // shown in the key's words.
    const QString refused = QStringLiteral("Invalid login or password. Attempts left: 2");
    for (const Case& c :
         {Case{"wrong", refused},
          Case{"locked", QStringLiteral("Your account is locked. Please contact support.")}}) {
        logIn(c.login, c.login);
        ASSERT_TRUE(waitFor([&] { return stripShows(); }, 20s)) << c.login;
        EXPECT_EQ(form.loginButton->errorMessage.toStdString(), c.shown.toStdString());
        EXPECT_TRUE(form.loginField->isEnabled());
        EXPECT_EQ(form.loginButton->state, KXLoginButtonState::readyToConnect);
    }

    // The platform gone: the strip names the failure, never nothing.
    sim_.reset();
    logIn("demo", "demo");
    ASSERT_TRUE(waitFor([&] { return stripShows(); }, 30s));
    EXPECT_FALSE(form.loginButton->errorMessage.isEmpty());
    EXPECT_EQ(mainWindowsOpened_, 1);
}

// "Save password" keeps only a password the platform accepted: one typed and
// stored with the form's fields (a connection change, a link), or refused,
// never reaches the keychain, nor overwrites the one kept.
TEST_F(LoginRoadSimulatorTest, OnlyAPasswordALogonAcceptedIsSaved) {
    startSimulator(test::scenario("demo.json"));
    LoginViewController& form = openForm();
    AuthDataManager& logins = root_->authData();
    const auto saved = [&]() -> std::optional<std::string> {
        logins.waitForKeychainWork();
        const std::shared_ptr<AuthData>& active = logins.activeAuthData();
        return active ? KeychainWrapper(active->keychainServiceName()).readString(AuthData::kPasswordKey)
                      : std::nullopt;
    };
    form.shouldSavePassword->setChecked(true);
    ASSERT_TRUE(waitFor([&] { return logins.activeAuthData() && logins.activeAuthData()->savePassword(); }));
    ASSERT_TRUE(form.shouldSavePassword->isChecked()) << "the in-memory keychain answers";
    // The store outlives a test program: an earlier run's password goes first.
    KeychainWrapper(logins.activeAuthData()->keychainServiceName()).removeItem(AuthData::kPasswordKey);

    form.loginField->setText(QStringLiteral("demo"));
    form.passwordField->setText(QStringLiteral("typed-never-sent"));
    form.storeFieldsInActiveAuthData();
    EXPECT_FALSE(saved());

    logIn("wrong", "wrong");
    ASSERT_TRUE(waitFor([&] { return stripShows(); }, 20s));
    EXPECT_FALSE(saved()) << "a refused password is not kept";

    logIn("demo", "demo");
    ASSERT_TRUE(waitFor([&] { return mainWindowsOpened_ == 1; }, 20s));
    EXPECT_EQ(saved(), "demo");

    form.passwordField->setText(QStringLiteral("typed-after"));
    form.storeFieldsInActiveAuthData();
    EXPECT_EQ(saved(), "demo");
}

TEST_F(LoginRoadSimulatorTest, VerificationCodeGoesOutAndTheLogonCompletes) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    startSimulator(test::scenario("demo.json"));
    LoginViewController& form = openForm();
    bool asked = false;
    // The box opens without waiting; the code is typed once it is up.
    const auto answerIfAsked = [&form, &asked] {
        if (Alert* box = form.alert; !asked && box && box->isVisible() && box->passwordTextField) {
            asked = true;
            box->passwordTextField->setText(QStringLiteral("424242"));
            box->okAction();
        }
    };
    logIn("sms", "sms");
    const bool loggedOn = waitFor(
        [&] {
            answerIfAsked();
            return mainWindowsOpened_ == 1;
        },
        30s);
    const std::string output =
        testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    ASSERT_TRUE(loggedOn);
    EXPECT_TRUE(asked);
    // The typed code went to the platform only.
    expectNowhere(sandbox_, output, {"424242"});
}

// A platform whose certificate nothing vouches for: the question comes, Cancel
// leaves the form, Ok confirms that certificate and logs on.
TEST_F(LoginRoadSimulatorTest, CertificateQuestionCancelStaysOkLogsOn) {
    sim_ = std::make_unique<sim::Simulator>(
        test::scenario("demo.json"),
        test::simulatorOptions(test::testPki().selfSignedCert, test::testPki().selfSignedKey));
    LoginViewController& form = openForm();
    bool confirm = false;
    int asked = 0;
    // The box opens without waiting; it is answered once the refused attempt
    // has ended, as a user would.
    const auto answerIfAsked = [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<Alert*>(widget);
            if (box && box->isVisible() && box->objectName() == QStringLiteral("LoginCertificateAlert") &&
                test::session().sessionStatus() == SessionStatus::empty) {
                ++asked;
                confirm ? box->okAction() : box->cancelAction();
                return;
            }
        }
    };

    logIn("demo", "demo");
    ASSERT_TRUE(waitFor(
        [&] {
            answerIfAsked();
            return asked == 1 && form.loginField->isEnabled();
        },
        20s));
    EXPECT_EQ(mainWindowsOpened_, 0);
    EXPECT_FALSE(AsyncSocketSettings::certificateWarningAccepted());

    confirm = true;
    logIn("demo", "demo");
    ASSERT_TRUE(waitFor(
        [&] {
            answerIfAsked();
            return mainWindowsOpened_ == 1;
        },
        30s))
        << "asked " << asked;
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(AsyncSocketSettings::certificateWarningAccepted());
}

TEST_F(LoginRoadSimulatorTest, CancelWhileConnectingGivesTheFormBack) {
    startSimulator(test::scenario("demo.json"));
    sim_->controls().setSilent(sim::SimRole::entryPoint, true);
    LoginViewController& form = openForm();
    logIn("demo", "demo");
    EXPECT_FALSE(form.loginField->isEnabled());
    ASSERT_TRUE(waitFor([] { return test::session().sessionStatus() == SessionStatus::connecting; }));
    form.login();
    // The button comes back with the session's empty status.
    ASSERT_TRUE(waitFor([&] {
        return test::session().sessionStatus() == SessionStatus::empty &&
               form.loginButton->state == KXLoginButtonState::readyToConnect;
    }));
    EXPECT_TRUE(form.loginField->isEnabled());
    EXPECT_EQ(form.loginButton->state, KXLoginButtonState::readyToConnect);
    EXPECT_EQ(mainWindowsOpened_, 0);
}

// Logons that cannot finish end with a text that says why: a server that is
// not there at once, a silent quote node after the connection check's timeout
// (naming that server, also in the error report), a password that must be
// changed with its own words; the form is ready again each time.
TEST_F(LoginRoadSimulatorTest, LogonsThatCannotFinishSayWhyAndGiveTheFormBack) {
    // The shipped string table: the texts the user reads.
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    AppLocale::setLanguage(AppLocale::English);
    SessionTimings timings = test::session().timings();
    const SessionTimings saved = timings;
    // Two seconds of silence, or longer by the test time factor: a loaded
    // machine may hold a healthy node's answers back that long.
    timings.connectionTimeout = 2.0 * test::timeFactor();
    timings.checkConnectTimerInterval = 250ms;
    test::session().setTimings(timings);
    struct Case {
        const char* name;
        const char* login;
        bool platform;     // the simulator runs
        bool quoteSilent;  // its quote node answers nothing
        const char* shown; // part of the strip's text
        std::chrono::seconds within;
        // A fault of the platform's beyond the silent quote node.
        std::function<void(sim::SimControls&)> fault = {};
        // With the session's own timings, not the connection check's short one.
        bool shippedTimings = false;
    };
    const auto logonReply = sim::MessageMatch::ofType(MessageID::logon);
    for (const Case& c :
         {Case{"no server", "demo", false, false, "could not be reached", 10s},
          Case{"silent quote node", "demo", true, true, "quote server did not answer", 20s},
          // It answered: reached, though its answer never came whole.
          Case{"logon reply cut mid-frame", "demo", true, false, "closed the connection", 10s,
               [&](sim::SimControls& controls) { controls.dropMidFrame(logonReply); }},
          // The entry point took the connection and the logon; its answer
          // comes half a minute later.
          Case{"entry point's answer late", "demo", true, false, "The server did not answer", 10s,
               [&](sim::SimControls& controls) { controls.delay(logonReply, 30s); }},
          // The trade node takes the logon, then says nothing.
          Case{"trade node silent after its logon", "demo", true, false, "trade server did not answer", 30s,
               [&](sim::SimControls& controls) { controls.silentAfter(sim::SimRole::tradeNode, logonReply); },
               true}}) {
        SCOPED_TRACE(c.name);
        startSimulator(test::scenario("demo.json"));
        sim_->controls().setSilent(sim::SimRole::quoteNode, c.quoteSilent);
        if (c.fault) {
            c.fault(sim_->controls());
        }
        SessionTimings used = c.shippedTimings ? saved : timings;
        if (!c.platform) {
            // A connection check that would never end: the strip can only
            // come from the refused connection, not from waiting it out.
            used.connectionTimeout = 24.0 * 3600;
        }
        test::session().setTimings(used);
        LoginViewController& form = openForm();
        if (!c.platform) {
            // The port was the platform's a moment ago: nothing listens there now.
            sim_.reset();
        }
        logIn(c.login, c.login);
        ASSERT_TRUE(waitFor([&] { return stripShows(); }, c.within)) << c.name;
        EXPECT_TRUE(form.loginButton->errorMessage.contains(QString::fromLatin1(c.shown)))
            << c.name << ": " << form.loginButton->errorMessage.toStdString();
        ASSERT_TRUE(waitFor([&] { return form.loginButton->state == KXLoginButtonState::readyToConnect; }))
            << c.name;
        EXPECT_TRUE(form.loginField->isEnabled()) << c.name;
        EXPECT_EQ(mainWindowsOpened_, 0) << c.name;
        if (c.quoteSilent) {
            EXPECT_NE(test::session().lastErrorReport().value_or("").find("quote server did not answer"),
                      std::string::npos)
                << test::session().lastErrorReport().value_or("");
        }
        test::session().stop(std::nullopt);
        ASSERT_TRUE(waitFor([] { return test::session().sessionStatus() == SessionStatus::empty; }));
        form_.reset();
        sim_.reset();
    }
    test::session().setTimings(saved);
}

// A peer at the entry address that is no platform's server: the text says
// what it did. One that answers with bytes no TLS server sends gave no secure
// connection, one that ends the connection at once closed it, one that takes
// the connection and says nothing did not answer, and a port nothing listens
// on could not be reached. Each ends the logon and gives the form back.
TEST_F(LoginRoadSimulatorTest, APeerThatIsNoServerIsReportedForWhatItDid) {
    AppLocale::setLanguage(AppLocale::English);
    struct Case {
        const char* name;
        std::function<void(test::LoopbackServer::Options&)> peer; // none: nothing listens
        const char* shown;
    };
    for (const Case& c :
         {Case{"garbage",
               [](test::LoopbackServer::Options& o) {
                   const std::string answer = "HTTP/1.1 400 Bad Request\r\n\r\n";
                   o.greeting.assign(answer.begin(), answer.end());
               },
               "No secure connection could be made with the server"},
          Case{"closes at once", [](test::LoopbackServer::Options& o) { o.closeAfterGreeting = true; },
               "The server closed the connection"},
          Case{"silent", [](test::LoopbackServer::Options& o) { o.silent = true; },
               "The server did not answer"},
          Case{"closed port", {}, "The server could not be reached"}}) {
        SCOPED_TRACE(c.name);
        test::LoopbackServer::Options options;
        options.echo = false;
        if (c.peer) {
            c.peer(options);
        }
        auto peer = std::make_unique<test::LoopbackServer>(options);
        const std::string address = "127.0.0.1:" + std::to_string(peer->port());
        if (!c.peer) {
            // The port was the peer's a moment ago: nothing listens there now.
            peer.reset();
        }
        LoginViewController& form = openForm(address);
        logIn("demo", "demo");
        ASSERT_TRUE(waitFor([&] { return stripShows(); }, 20s));
        EXPECT_TRUE(form.loginButton->errorMessage.startsWith(QString::fromLatin1(c.shown)))
            << form.loginButton->errorMessage.toStdString();
        ASSERT_TRUE(waitFor([&] { return form.loginButton->state == KXLoginButtonState::readyToConnect; }));
        EXPECT_TRUE(form.loginField->isEnabled());
        EXPECT_EQ(mainWindowsOpened_, 0);
        test::session().stop(std::nullopt);
        ASSERT_TRUE(waitFor([] { return test::session().sessionStatus() == SessionStatus::empty; }));
        form_.reset();
        root_.reset();
    }
}

// The demo platform whose nodes of the roles answer a logon with a logon
// reply and then send nothing more (no transfer, no end of one), while they
// go on answering pings. Each role with its connection mode.
sim::Scenario stalledLogonScenario(const std::vector<std::pair<const char*, int>>& roles) {
    return test::scenario("demo.json", [&](nlohmann::ordered_json& json) {
        for (const auto& [role, connectionMode] : roles) {
            nlohmann::ordered_json fields = json["nodeLogonReply"]["fields"];
            fields["sessionId"] = "SIM-STALLED";
            fields["userId"] = 7;
            fields["login"] = "demo";
            fields["connectionMode"] = connectionMode;
            nlohmann::ordered_json reply = nlohmann::ordered_json::object();
            reply["type"] = "logon";
            reply["fields"] = fields;
            nlohmann::ordered_json rule = nlohmann::ordered_json::object();
            rule["request"] = "logon";
            rule["role"] = role;
            rule["reply"] = reply;
            json["replies"].insert(json["replies"].begin(), rule);
        }
    });
}

// A node that answers its logon and then finishes nothing, while it answers
// every ping (the connection stays alive, so no silence ends the logon): the
// logon's deadline ends it with a text naming that server (the trade server
// when neither finished), also in the error report, and the form is ready
// again; the deadline counts from that logon's start, not from one cancelled
// half a deadline before it. The deadline is the session's own timing,
// shortened here.
TEST_F(LoginRoadSimulatorTest, ALogonWhoseNodeNeverFinishesEndsAtItsDeadlineNamingTheNode) {
    AppLocale::setLanguage(AppLocale::English);
    const SessionTimings saved = test::session().timings();
    SessionTimings timings = saved;
    // Room for the healthy node's transfer on a loaded machine.
    timings.logonDeadline = test::patience(3s);
    test::session().setTimings(timings);
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> stalled;
        const char* shown;
    };
    const Case cases[] = {
        {"trade", {{"trade", 3}}, "The trade server did not finish the logon in time"},
        {"quote", {{"quote", 1}}, "The quote server did not finish the logon in time"},
        {"both", {{"trade", 3}, {"quote", 1}}, "The trade server did not finish the logon in time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startSimulator(stalledLogonScenario(c.stalled));
        LoginViewController& form = openForm();
        // A logon cancelled a moment before takes its deadline with it.
        logIn("demo", "demo");
        ASSERT_TRUE(waitFor([] { return test::session().sessionStatus() == SessionStatus::connecting; }));
        form.login();
        ASSERT_TRUE(waitFor([&] {
            return test::session().sessionStatus() == SessionStatus::empty &&
                   form.loginButton->state == KXLoginButtonState::readyToConnect;
        }));
        // Half a deadline at every time factor: the cancelled logon's
        // deadline, were it kept, would pass half way through the next one.
        const auto resumed = std::chrono::steady_clock::now() + timings.logonDeadline / 2;
        waitFor([&] { return std::chrono::steady_clock::now() >= resumed; }, timings.logonDeadline);
        const auto started = std::chrono::steady_clock::now();
        logIn("demo", "demo");
        ASSERT_TRUE(waitFor([&] { return stripShows(); }, 20s));
        EXPECT_EQ(form.loginButton->errorMessage.toStdString(), c.shown);
        // At the deadline, counted from this logon's start: neither before
        // it nor long after.
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_GE(took, timings.logonDeadline);
        EXPECT_LT(took, timings.logonDeadline + test::patience(2s));
        ASSERT_TRUE(waitFor([&] { return form.loginButton->state == KXLoginButtonState::readyToConnect; }));
        EXPECT_TRUE(form.loginField->isEnabled());
        EXPECT_EQ(mainWindowsOpened_, 0);
        EXPECT_NE(test::session().lastErrorReport().value_or("").find(c.shown), std::string::npos)
            << test::session().lastErrorReport().value_or("");
        test::session().stop(std::nullopt);
        ASSERT_TRUE(waitFor([] { return test::session().sessionStatus() == SessionStatus::empty; }));
        form_.reset();
        sim_.reset();
    }

    // The deadline is not the user's: a verification code typed after it has
    // passed still logs on, and a logon that finished stays on past the
    // deadline of the logon the code started.
    timings.logonDeadline = test::patience(5s);
    test::session().setTimings(timings);
    startSimulator(test::scenario("demo.json"));
    LoginViewController& form = openForm();
    auto since = std::chrono::steady_clock::now();
    logIn("sms", "sms");
    const auto past = [&] { return std::chrono::steady_clock::now() - since > timings.logonDeadline + 1s; };
    ASSERT_TRUE(waitFor(
        [&] { return past() && form.alert && form.alert->isVisible() && form.alert->passwordTextField; },
        30s));
    EXPECT_EQ(test::session().sessionStatus(), SessionStatus::verificationPassword);
    EXPECT_FALSE(stripShows()) << form.loginButton->errorMessage.toStdString();
    form.alert->passwordTextField->setText(QStringLiteral("424242"));
    since = std::chrono::steady_clock::now();
    form.alert->okAction();
    ASSERT_TRUE(waitFor([&] { return mainWindowsOpened_ == 1; }, 30s))
        << form.loginButton->errorMessage.toStdString();
    ASSERT_TRUE(waitFor(past, 30s));
    EXPECT_EQ(test::session().sessionStatus(), SessionStatus::ready);
    test::session().setTimings(saved);
}

// A reconnect whose trade node answers the logon and then finishes nothing
// ends at the logon's deadline, counted from that attempt's start, and the
// session counts down and tries again (the user is not sent back to the
// login form); the platform, whole again, takes it back.
TEST_F(LoginRoadSimulatorTest, AReconnectThatStallsEndsAtItsDeadlineAndTriesAgain) {
    AppLocale::setLanguage(AppLocale::English);
    const SessionTimings saved = test::session().timings();
    SessionTimings timings = saved;
    timings.logonDeadline = test::patience(3s);
    timings.reconnectTimeout = 1s;
    timings.maxReconnectTimeout = 2s;
    test::session().setTimings(timings);
    // The platform keeps its addresses and its tokens over a restart.
    sim::SimulatorOptions options = test::simulatorOptions();
    options.tokenFile = sandbox_.root() / "sim-tokens.json";
    options.tokenScope = "demo";
    test::pinPortsBelowTheEphemeralRange(options);
    sim_ = std::make_unique<sim::Simulator>(test::scenario("demo.json"), options);
    openForm();
    logIn("demo", "demo");
    ASSERT_TRUE(waitFor(
        [&] { return mainWindowsOpened_ == 1 && test::session().sessionStatus() == SessionStatus::ready; },
        30s));

    std::vector<std::chrono::steady_clock::time_point> attempts;
    const auto attempted =
        observe(NotificationCenter::defaultCenter(), SessionNotification::connectionStartReconnect(),
                [&](const Notification&) { attempts.push_back(std::chrono::steady_clock::now()); });
    const auto report = [] { return test::session().lastErrorReport().value_or(""); };
    const std::string stalled = "failed: The trade server did not finish the logon in time";
    // Back at once, with a trade node that stalls every logon.
    sim_.reset();
    sim_ = std::make_unique<sim::Simulator>(stalledLogonScenario({{"trade", 3}}), options);
    ASSERT_TRUE(waitFor([&] { return report().find(stalled) != std::string::npos; }, 60s)) << report();
    ASSERT_FALSE(attempts.empty());
    // The attempt is seen starting a moment after it starts.
    EXPECT_GE(std::chrono::steady_clock::now() - attempts.back() + 250ms, timings.logonDeadline);
    EXPECT_LT(std::chrono::steady_clock::now() - attempts.back(), timings.logonDeadline + test::patience(2s));
    EXPECT_NE(test::session().sessionStatus(), SessionStatus::empty);

    // Whole again: the next attempt gets through, on the same main window.
    const std::size_t before = attempts.size();
    sim_.reset();
    sim_ = std::make_unique<sim::Simulator>(test::scenario("demo.json"), options);
    ASSERT_TRUE(waitFor(
        [&] { return attempts.size() > before && test::session().sessionStatus() == SessionStatus::ready; },
        60s))
        << report();
    EXPECT_EQ(mainWindowsOpened_, 1);
    test::session().setTimings(saved);
}

// The demo's "expired" login: the server demands a new password, the dialog
// opens, the wrong current password and a short one are refused at their
// fields, a good one is taken, and the login then logs on with it.
TEST_F(LoginRoadSimulatorTest, AnExpiredPasswordIsChangedInTheDialogAndThenLogsOn) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    startSimulator(test::scenario("demo.json"));
    LoginViewController& form = openForm();
    logIn("expired", "expired");
    ASSERT_TRUE(waitFor([&] { return !form.changePasswordDialog.isNull(); }, 20s))
        << form.loginButton->errorMessage.toStdString();
    QPointer<ChangePasswordViewController> dialog = form.changePasswordDialog;
    EXPECT_EQ(dialog->userID, 17);
    EXPECT_EQ(mainWindowsOpened_, 0);
    // It says why it opened, and opens over the login window.
    EXPECT_TRUE(dialog->reasonLabel->isVisible());
    EXPECT_EQ(dialog->reasonLabel->text(), "Your password has expired: choose a new one");
    // Over the login window, with its title bar on a screen.
    const QRect frame = dialog->frameGeometry();
    EXPECT_TRUE(frame.intersects(form.window()->frameGeometry()));
    EXPECT_EQ(WindowPlacement::keptOnScreens(frame, WindowPlacement::availableScreens()), frame);

    const auto attempt = [&](const char* current, const char* next) {
        dialog->currentPasswordField->setText(QString::fromLatin1(current));
        dialog->newPasswordField->setText(QString::fromLatin1(next));
        dialog->confirmPasswordField->setText(QString::fromLatin1(next));
        dialog->save();
        return waitFor([&] { return !dialog || !dialog->btnSave->isIndicating(); }, 10s);
    };
    ASSERT_TRUE(attempt("wrong-current", "long-enough-1"));
    EXPECT_EQ(dialog->popoverText(), "The password is wrong");
    EXPECT_EQ(dialog->currentPasswordField->state(), FocusTextFieldState::error);

    ASSERT_TRUE(attempt("expired", "short"));
    EXPECT_EQ(dialog->popoverText(), "The password needs at least 8 characters");
    EXPECT_EQ(dialog->newPasswordField->state(), FocusTextFieldState::error);

    ASSERT_TRUE(attempt("expired", "long-enough-1"));
    const auto successBox = []() -> Alert* {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QStringLiteral("ChangePasswordSuccessAlert") && widget->isVisible()) {
                return qobject_cast<Alert*>(widget);
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(waitFor([&] { return successBox() != nullptr; }, 10s));
    EXPECT_EQ(successBox()->message, "The password was changed");
    successBox()->okAction();
    EXPECT_TRUE(form.changePasswordDialog.isNull()) << "the dialog closed";

    // The new password logs on to the end: the user's own account arrives,
    // the session is ready and the main window opens; no new password is
    // demanded. (The user owned no account, and the logon failed with
    // "Unable to connect to the server".)
    logIn("expired", "long-enough-1");
    ASSERT_TRUE(waitFor([&] { return test::session().sessionStatus() == SessionStatus::ready; }, 20s))
        << form.loginButton->errorMessage.toStdString();
    EXPECT_TRUE(test::session().dataCache()->accountsDictionary.valueForKey(1701).has_value());
    EXPECT_FALSE(test::session().dataCache()->accountsDictionary.valueForKey(1001).has_value())
        << "the demo user's account is not the expired user's";
    EXPECT_TRUE(waitFor([&] { return mainWindowsOpened_ == 1; }, 10s));
    EXPECT_TRUE(form.changePasswordDialog.isNull());
    EXPECT_FALSE(form.loginButton->errorMessage.contains(QStringLiteral("not valid")));
    EXPECT_FALSE(form.loginButton->errorMessage.contains(QStringLiteral("Unable to connect")));

    // No password typed reached a file, a log or the console.
    const std::string output =
        testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    expectNowhere(sandbox_, output, {"long-enough-1", "wrong-current"});
}

// Logged on, the demo user changes the password from the Account menu's
// dialog: the trade connection answers (it ended the connection, and the
// dialog said after its time-out that no answer came).
TEST_F(LoginRoadSimulatorTest, ALoggedOnUserChangesThePasswordOverTheTradeConnection) {
    startSimulator(test::scenario("demo.json"));
    openForm();
    logIn("demo", "demo");
    ASSERT_TRUE(waitFor([&] { return mainWindowsOpened_ == 1; }, 20s));
    ASSERT_TRUE(waitFor([&] { return test::session().dataCache()->mainUsersAccount() != nullptr; }, 10s));

    ChangePasswordViewController dialog(root_->panelContext(), true);
    dialog.show();
    dialog.currentPasswordField->setText(QStringLiteral("demo"));
    dialog.newPasswordField->setText(QStringLiteral("long-enough-2"));
    dialog.confirmPasswordField->setText(QStringLiteral("long-enough-2"));
    dialog.save();
    const auto successBox = []() -> Alert* {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QStringLiteral("ChangePasswordSuccessAlert") && widget->isVisible()) {
                return qobject_cast<Alert*>(widget);
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(waitFor([&] { return successBox() != nullptr; }, 10s)) << dialog.popoverText().toStdString();
    EXPECT_EQ(successBox()->message, "The password was changed");
    successBox()->okAction();

    // The platform took it: the new password logs on.
    ASSERT_TRUE(waitFor([&] { return test::session().sessionStatus() != SessionStatus::ready; }, 10s));
    logIn("demo", "long-enough-2");
    EXPECT_TRUE(waitFor([&] { return test::session().sessionStatus() == SessionStatus::ready; }, 20s))
        << form_->loginButton->errorMessage.toStdString();
}

// The demo user recovers the password: a wrong e-mail address and a wrong
// key are refused, the e-mailed key with a new password is taken, and the
// new password logs on.
TEST_F(LoginRoadSimulatorTest, TheDemoUserRecoversThePasswordAndLogsOnWithTheNewOne) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    startSimulator(test::scenario("demo.json"));
    LoginViewController& form = openForm();
    form.openPasswordRecovery();
    QPointer<PasswordRecoveryViewController> window = form.recoveryWindow;
    ASSERT_TRUE(window);
    const auto answered = [&](const QString before) {
        return waitFor([&] { return !window || window->lastMessage() != before; }, 10s);
    };
    window->loginTextField->setText("demo");
    window->emailTextField->setText("someone@example.com");
    window->recoverAction();
    ASSERT_TRUE(answered(QString()));
    EXPECT_EQ(window->lastMessage(), "The e-mail address someone@example.com does not belong to this user");

    window->emailTextField->setText("demo@example.com");
    window->recoverAction();
    ASSERT_TRUE(answered(window->lastMessage()));
    EXPECT_EQ(window->lastMessage(), "A recovery key was sent to your e-mail address");
    EXPECT_TRUE(window->checkBox->isChecked());

    window->keyTextField->setText("NOT-THE-KEY");
    window->newPasswordTextField->setText("recovered-1");
    window->confirmTextField->setText("recovered-1");
    window->recoverAction();
    ASSERT_TRUE(answered(window->lastMessage())) << receivedCount(MessageID::changeRecoveryPassword) << " "
                                                 << receivedCount(MessageID::recoveryPassword);
    EXPECT_EQ(window->lastMessage(), "The recovery key is wrong");

    window->keyTextField->setText("DEMO-KEY-7731");
    window->recoverAction();
    ASSERT_TRUE(waitFor([&] { return !window || !window->isVisible(); }, 10s))
        << "a set password closes the window";

    logIn("demo", "recovered-1");
    const bool loggedOn = waitFor([&] { return mainWindowsOpened_ == 1; }, 20s);
    const std::string output =
        testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    ASSERT_TRUE(loggedOn) << form.loginButton->errorMessage.toStdString();
    // No password or key reached a file, a log or the console.
    expectNowhere(sandbox_, output, {"recovered-1", "DEMO-KEY-7731", "NOT-THE-KEY"});
}

// The demo's "unlock" user logs on with trading locked: a wrong trading
// password leaves it locked with the error line, the right one unlocks and
// closes the popover.
TEST_F(LoginRoadSimulatorTest, TheTradingPasswordUnlocksTradingAfterAWrongOne) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    startSimulator(test::scenario("demo.json"));
    openForm();
    logIn("unlock", "unlock");
    ASSERT_TRUE(waitFor([&] { return mainWindowsOpened_ == 1; }, 20s));
    EXPECT_FALSE(test::session().isTradingUnlocked());

    PanelContext::Connection connection;
    connection.isTradingUnlocked = [] { return test::session().isTradingUnlocked(); };
    connection.requestTradingUnlock = [](const std::string& password) {
        test::session().requestTradingUnlock(password);
    };
    int closed = 0;
    ObserverRegistration closedObserver =
        observe(NotificationCenter::defaultCenter(), TradingPasswordViewController::kLockTradingPopoverClosed,
                [&closed](const Notification&) { ++closed; });
    TradingPasswordViewController view(connection, NotificationCenter::defaultCenter());
    view.show();
    view.passwordField->setText("not-the-password");
    view.unlock();
    ASSERT_TRUE(waitFor([&] { return !view.errorLbl->isHidden(); }, 10s));
    EXPECT_EQ(view.errorLbl->text(), "The password is wrong");
    EXPECT_EQ(closed, 0);

    view.passwordField->setText("trade-secret");
    view.unlock();
    const bool unlocked = waitFor([&] { return closed == 1; }, 10s);
    const std::string output =
        testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    ASSERT_TRUE(unlocked);
    EXPECT_TRUE(test::session().isTradingUnlocked());
    // Neither trading password reached a file, a log or the console.
    expectNowhere(sandbox_, output, {"trade-secret", "not-the-password"});
}

// A connection added in the editor is the one the form logs on with.
TEST_F(LoginRoadSimulatorTest, AConnectionAddedInTheEditorLogsOn) {
    startSimulator(test::scenario("demo.json"));
    LoginViewController& form = openForm();
    // The branding's own entry leads nowhere.
    ServerSetting dead("Broker", "Broker", "127.0.0.1:1", true, "", "", true, std::nullopt);
    dead.fromJson = true;
    KXBrandingSettings::shared().serverSettings = {dead};
    ConnectionsServices services;
    services.branding = &KXBrandingSettings::shared();
    services.defaults = &sandbox_.defaults();
    ConnectionsViewController editor(services);
    editor.property("property.serverName")->applyTextChange("Added");
    editor.property("property.serverUrl")->applyTextChange(sim_->address(sim::SimRole::entryPoint));
    editor.property("property.brandingKey")->applyTextChange("branding-key");
    editor.serverSsl = true;
    editor.saveConnection();
    ASSERT_EQ(editor.statusText(), "The connection was added");
    ASSERT_EQ(KXBrandingSettings::shared().serverSettings.size(), 2u);
    editor.connectionSelected(editor.connectionsAtWork.back());
    EXPECT_EQ(sandbox_.defaults().integerForKey("selectedServerIndex"), 1);
    form.reloadConnections();
    EXPECT_EQ(form.connectionSelectPopUpButton->currentText(), "Added");

    logIn("demo", "demo");
    ASSERT_TRUE(waitFor([&] { return mainWindowsOpened_ == 1; }, 20s))
        << form.loginButton->errorMessage.toStdString();
}

// A connection not set to TLS: the password change and both recovery steps
// are refused with the login's text, and the platform receives nothing.
TEST_F(LoginRoadSimulatorTest, WithoutTlsNoPasswordChangeOrRecoveryIsSent) {
    startSimulator(test::scenario("demo.json"));
    LoginViewController& form = openForm();
    KXBrandingSettings::shared().serverSettings[0].serverSsl = false;
    const QString refusal =
        QStringLiteral("This connection is not encrypted: the terminal does not log in over it.");

    form.passwordMustBeChanged(17);
    QPointer<ChangePasswordViewController> dialog = form.changePasswordDialog;
    ASSERT_TRUE(dialog);
    dialog->currentPasswordField->setText("expired");
    dialog->newPasswordField->setText("long-enough-1");
    dialog->confirmPasswordField->setText("long-enough-1");
    dialog->save();
    EXPECT_EQ(dialog->popoverText(), refusal);
    dialog->close();

    form.openPasswordRecovery();
    QPointer<PasswordRecoveryViewController> window = form.recoveryWindow;
    ASSERT_TRUE(window);
    window->loginTextField->setText("demo");
    window->emailTextField->setText("demo@example.com");
    window->recoverAction();
    EXPECT_EQ(window->lastMessage(), refusal);
    window->checkBox->setChecked(true);
    window->keyTextField->setText("DEMO-KEY-7731");
    window->newPasswordTextField->setText("recovered-1");
    window->confirmTextField->setText("recovered-1");
    window->recoverAction();
    EXPECT_EQ(window->lastMessage(), refusal);
    window->close();

    // Anything sent would have arrived by now.
    waitFor([] { return false; }, 500ms);
    EXPECT_EQ(receivedCount(MessageID::changePassword), 0u);
    EXPECT_EQ(receivedCount(MessageID::recoveryPassword), 0u);
    EXPECT_EQ(receivedCount(MessageID::changeRecoveryPassword), 0u);
}

} // namespace
} // namespace quantelo
