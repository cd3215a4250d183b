// End to end over the demo platform, as the user runs the terminal: sockets
// dropped by a platform that does not come back (no automatic reconnect),
// or an idle user the warning logs out, brings the
// login window back over the main window with the reason, and the session's
// events reach the event log's file once each, however often they are handed
// to it. The "unlock" user unlocks trading from the footer's lock button.

#include "ShellTestSupport.h"
#include "support/Patience.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "cache/DataCache.h"
#include "codec/transport/AsyncSocketSettings.h"
#include "controls/buttons/Alert.h"
#include "controls/inputs/FocusTextField.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "login/FocusSecureTextField.h"
#include "login/KXLoginButton.h"
#include "login/LoginMessageView.h"
#include "login/LoginViewController.h"
#include "login/LoginWindowController.h"
#include "login/TradingPasswordViewController.h"
#include "platform/AppFolders.h"
#include "platform/BundleResources.h"
#include "protocol/LogoutType.h"
#include "reports/EventLogFile.h"
#include "services/EventItem.h"
#include "session/Session.h"
#include "session/connection/SessionNotification.h"
#include "session/connection/TimeoutUtil.h"
#include "shell/AppDelegate.h"
#include "shell/ApplicationRoot.h"
#include "shell/InnerIDManager.h"
#include "shell/LoginRoad.h"
#include "shell/MainWindow.h"
#include "theme/branding/KXBrandingSettings.h"
#include "workspace/main/RootViewController.h"
#include "workspace/main/RootWindowController.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

class ConnectionLossSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::shellApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        AppLocale::setLanguage(AppLocale::English);
        SimulatorFixture::SetUp();
        AsyncSocketSettings::reset();
        savedConnections_ = KXBrandingSettings::shared().serverSettings;
        savedTimings_ = test::session().timings();
    }

    void TearDown() override {
        delegate_.reset();
        test::session().stop(std::nullopt);
        waitFor([] { return test::session().sessionStatus() == SessionStatus::empty; });
        test::session().setAutoReconnect(true);
        test::session().setTimings(savedTimings_);
        SimulatorFixture::TearDown();
        main_->drain();
        KXBrandingSettings::shared().serverSettings = savedConnections_;
        AsyncSocketSettings::reset();
    }

    bool pump(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 20s) {
        return waitFor(
            [&] {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
                return condition();
            },
            timeout);
    }

    // The shell as the application composes it: the login road, and the main
    // window's controller with the root view's services.
    void launch() {
        startSimulator(test::scenario("demo.json"));
        KXBrandingSettings::shared().serverSettings = {ServerSetting("Demo (local)", "Demo (local)",
                                                                     sim_->address(sim::SimRole::entryPoint),
                                                                     true, "", "", false, std::nullopt)};
        ShellFactories factories;
        factories.loginWindow = [this](ApplicationRoot& root) -> std::unique_ptr<QWidget> {
            LoginRoadHooks hooks;
            hooks.openMainWindow = [this] { delegate_->openMainWindow(); };
            hooks.saveAndCloseMainWindow = [this] { delegate_->saveAndCloseMainWindow(); };
            return makeLoginWindow(root, sandbox_.defaults(), std::move(hooks));
        };
        factories.rootWindow = [this](QMainWindow& window, ApplicationRoot& root) {
            RootWindowController::Options options;
            options.startUserInnerVersionNumber = InnerIDManager::startUserInnerVersionNumber();
            options.defaults = &sandbox_.defaults();
            options.registry = &root.registry();
            options.notifications = root.notifications();
            auto controller = std::make_unique<RootWindowController>(window, options);
            if (RootViewController* view = controller->rootView()) {
                view->setServices(root.rootViewServices());
            }
            return controller;
        };
        delegate_ = std::make_unique<AppDelegate>(test::session(), sandbox_.defaults(), std::move(factories));
        delegate_->launch();
    }

    LoginViewController* loginForm() const {
        auto* window = dynamic_cast<LoginWindowController*>(delegate_->loginWC());
        return window != nullptr && window->isVisible() ? window->contentViewController() : nullptr;
    }

    // Logs on through the login window and waits for the ready session.
    void logIn(const QString& login, const QString& password) {
        ASSERT_TRUE(pump([&] { return loginForm() != nullptr; }));
        LoginViewController& form = *loginForm();
        form.loginField->setText(login);
        form.passwordField->setText(password);
        form.login();
        ASSERT_TRUE(
            pump([&] { return delegate_->mainWindow() && delegate_->mainWindow()->isVisible(); }, 30s));
        ASSERT_TRUE(pump([&] { return test::session().sessionStatus() == SessionStatus::ready; }));
    }

    RootViewController& rootView() const { return *delegate_->rootWindowController()->rootView(); }

    // The file's entries as (title, text, date), read on the file's queue.
    std::vector<std::tuple<std::string, std::string, std::int64_t>> fileEvents() {
        EventLogFile& file = *delegate_->root()->eventLogFile();
        file.waitForWrites();
        // Filled on the file's queue; the flag hands the list to this thread.
        std::atomic<bool> read{false};
        std::vector<std::tuple<std::string, std::string, std::int64_t>> events;
        file.readEvents([&](EventLogFile::Events items) {
            for (const auto& item : items) {
                events.emplace_back(item->title, item->informationText.value_or(std::string()),
                                    item->date.time_since_epoch().count());
            }
            read.store(true, std::memory_order_release);
        });
        EXPECT_TRUE(pump([&] { return read.load(std::memory_order_acquire); }));
        // The read has ended before its list and flag go, also after a timeout.
        file.waitForWrites();
        return events;
    }

    // The fall was followed by the login with `reason`; every event of the
    // session is in the file once, also after one more hand-over.
    void expectLoginAndEachEventOnce(const std::function<bool(const std::string&)>& reasonIs,
                                     const std::string& eventText) {
        ASSERT_TRUE(pump([&] { return loginForm() != nullptr; })) << "the login window came back";
        EXPECT_TRUE(reasonIs(loginForm()->loginButton->errorMessage.toStdString()))
            << loginForm()->loginButton->errorMessage.toStdString();
        EXPECT_TRUE(delegate_->mainWindow()->isVisible());
        // The quit path hands the same events over again.
        rootView().saveSessionEvents();
        const auto events = fileEvents();
        const std::set<std::tuple<std::string, std::string, std::int64_t>> distinct(events.begin(),
                                                                                    events.end());
        EXPECT_EQ(distinct.size(), events.size()) << "an event was written twice";
        EXPECT_GE(events.size(), test::session().dataCache()->eventItems.get().size());
        const auto matching = std::count_if(
            events.begin(), events.end(), [&](const auto& event) { return std::get<1>(event) == eventText; });
        EXPECT_EQ(matching, 1) << "the fall's own entry";
    }

    test::ShellSandbox sandbox_;
    std::vector<ServerSetting> savedConnections_;
    SessionTimings savedTimings_;
    std::unique_ptr<AppDelegate> delegate_;
};

TEST_F(ConnectionLossSimulatorTest, ADroppedSocketBringsBackTheLoginWithTheReasonAndKeepsEachEventOnce) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(logIn(QStringLiteral("demo"), QStringLiteral("demo")));
    test::session().setAutoReconnect(false);
    int stops = 0;
    const auto stopped = observe(NotificationCenter::defaultCenter(), SessionNotification::connectionStop(),
                                 [&stops](const Notification&) { ++stops; });

    SessionTimings timings = test::session().timings();
    timings.reconnectTimeout = 500ms;
    timings.reconnectTimerInterval = 100ms;
    timings.checkConnectTimerInterval = 250ms;
    // Two seconds of silence, or longer by the test time factor: a loaded
    // machine may hold a healthy node's answers back that long.
    timings.connectionTimeout = 2.0 * test::timeFactor();
    test::session().setTimings(timings);

    // The platform goes away: the sockets drop and the reconnection finds
    // nobody, so the session ends with the reason.
    sim_.reset();
    ASSERT_TRUE(pump([] { return test::session().sessionStatus() == SessionStatus::empty; }, 30s))
        << "status " << static_cast<int>(test::session().sessionStatus()) << ", automatic reconnect "
        << test::session().autoReconnect();
    // The session's own entry of the disconnection carries the same reason.
    std::string reason;
    ASSERT_TRUE(pump([&] {
        for (const auto& item : test::session().dataCache()->eventItems.get()) {
            if (item->eventType == EventType::system && item->informationText) {
                reason = *item->informationText;
            }
        }
        return !reason.empty();
    }));
    ASSERT_NO_FATAL_FAILURE(
        expectLoginAndEachEventOnce([&](const std::string& shown) { return shown == reason; }, reason));
    EXPECT_EQ(stops, 1);
}

// The user's own Log out, from the toolbar's button (which disconnects the
// session) and from the menu: the login window comes back with nothing lost.
TEST_F(ConnectionLossSimulatorTest, TheUsersOwnLogOutTellsOfNoLostConnection) {
    ASSERT_NO_FATAL_FAILURE(launch());
    test::session().setAutoReconnect(false);
    const std::vector<std::pair<const char*, std::function<void()>>> roads = {
        {"toolbar",
         [] { test::session().disconnectWithReason(kLogoutByUserReason, false, LogoutType::disconnect); }},
        {"menu", [this] { delegate_->logoutByUser(); }},
    };
    for (const auto& [road, logOut] : roads) {
        SCOPED_TRACE(road);
        ASSERT_NO_FATAL_FAILURE(logIn(QStringLiteral("demo"), QStringLiteral("demo")));
        logOut();
        ASSERT_TRUE(pump([] { return test::session().sessionStatus() == SessionStatus::empty; }));
        ASSERT_TRUE(pump([&] { return loginForm() != nullptr; }));
        // The stop that follows the fall has come too.
        pump([] { return false; }, 300ms);
        EXPECT_TRUE(loginForm()->messageView->isHidden());
        EXPECT_TRUE(loginForm()->loginButton->errorMessage.isEmpty())
            << loginForm()->loginButton->errorMessage.toStdString();
    }
}

TEST_F(ConnectionLossSimulatorTest, AnIdleUserNobodyAnswersForIsLoggedOutWithTheReasonAndOneEntry) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(logIn(QStringLiteral("demo"), QStringLiteral("demo")));

    // The countdown ran out: the warning counts its 30 seconds down.
    delegate_->root()->sessionTimeout()->timeHasExceeded();
    ASSERT_TRUE(pump([&] { return rootView().timeoutAlert && rootView().timeoutAlert->isVisible(); }));
    Alert* alert = rootView().timeoutAlert;
    for (int tick = 0; tick <= 30 && rootView().timeoutAlert; ++tick) {
        alert->delayedAction();
    }
    ASSERT_TRUE(pump([] { return test::session().sessionStatus() == SessionStatus::empty; }));
    const std::string reason = "You were logged out after a period of inactivity";
    ASSERT_NO_FATAL_FAILURE(
        expectLoginAndEachEventOnce([&](const std::string& shown) { return shown == reason; },
                                    "Logged out after a period of inactivity"));
}

// The "unlock" user logs on with trading locked; the footer's button opens
// the trading password's form: a wrong password keeps trading locked, the
// right one unlocks it and closes the form.
TEST_F(ConnectionLossSimulatorTest, TheLockButtonUnlocksTradingWithTheRightPasswordOnly) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(logIn(QStringLiteral("unlock"), QStringLiteral("unlock")));
    RootViewController& view = rootView();
    ASSERT_TRUE(pump([&] { return view.isTradingLocked; }));
    EXPECT_FALSE(view.tradingPasswordBtn->isHidden());
    EXPECT_EQ(view.tradingPasswordBtn->toolTip(), QStringLiteral("Unlock trading"));

    view.tradingPasswordBtn->click();
    ASSERT_TRUE(view.popoverTradingPassword);
    auto* form = view.popoverTradingPassword->findChild<TradingPasswordViewController*>();
    ASSERT_NE(form, nullptr);
    form->passwordField->setText(QStringLiteral("not-the-password"));
    form->unlock();
    ASSERT_TRUE(pump([&] { return !form->errorLbl->isHidden(); }, 10s));
    EXPECT_FALSE(test::session().isTradingUnlocked());
    EXPECT_TRUE(view.isTradingLocked);

    form->passwordField->setText(QStringLiteral("trade-secret"));
    form->unlock();
    ASSERT_TRUE(pump([&] { return !view.popoverTradingPassword && !view.isTradingLocked; }, 10s));
    EXPECT_TRUE(test::session().isTradingUnlocked());
    EXPECT_EQ(view.tradingPasswordBtn->toolTip(), QStringLiteral("Lock trading"));

    // Locking again needs no password.
    view.tradingPasswordBtn->click();
    EXPECT_FALSE(view.popoverTradingPassword);
    ASSERT_TRUE(pump([] { return !test::session().isTradingUnlocked(); }));
    EXPECT_TRUE(view.isTradingLocked);
}

} // namespace
} // namespace quantelo
