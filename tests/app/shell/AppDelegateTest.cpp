// The launch sequence prepares the stored data, the launch flags, the session
// and the windows; the quit routine sets what the next launch reads.

#include "shell/AppDelegate.h"

#include "ShellTestSupport.h"
#include "account/AlertManager.h"
#include "controls/buttons/ConfirmationPresenter.h"
#include "foundation/numbers/FormattingSettings.h"
#include "foundation/numbers/NumberFormatting.h"
#include "login/KXLoginButton.h"
#include "login/LoginMessageView.h"
#include "login/LoginViewController.h"
#include "login/LoginWindowController.h"
#include "lookup/SelectInstrumentView.h"
#include "platform/QtMainQueue.h"
#include "session/Session.h"
#include "session/connection/SessionNotification.h"
#include "session/settings/PlugSettings.h"
#include "settings/PreferencesOpener.h"
#include "settings/Settings.h"
#include "shell/ApplicationManager.h"
#include "shell/ApplicationRoot.h"
#include "shell/InnerIDManager.h"
#include "shell/LoginRoad.h"
#include "shell/MainWindow.h"
#include "support/Patience.h"
#include "support/TestSession.h"
#include "theme/ColorManager.h"
#include "theme/Colors.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/main/RootWindowController.h"
#include "workspace/panel/PanelRegistry.h"

#include <QLabel>
#include <QPalette>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace quantelo {
namespace {

namespace fs = std::filesystem;

class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::shellApplication();
        // As the application runs: what the shell posts to the main queue
        // runs on this thread, between events.
        mainQueue_.emplace();
    }
    void TearDown() override { mainQueue_.reset(); }

    test::ShellSandbox sandbox_;
    std::optional<ScopedQtMainQueue> mainQueue_;
};

TEST_F(AppDelegateTest, AFirstLaunchWritesTheInnerVersionAndTurnsAutomaticLoginOff) {
    test::writeText(sandbox_.data() / "Workspace" / "panel.json", "{}");
    sandbox_.defaults().setBool(true, "autoLogin");

    AppDelegate delegate(test::session(), sandbox_.defaults());
    delegate.launch();

    EXPECT_EQ(InnerIDManager::startUserInnerVersionNumber(), -1);
    // No stored version says the data is of an older layout: it stays.
    EXPECT_TRUE(fs::exists(sandbox_.data() / "Workspace" / "panel.json"));
    EXPECT_EQ(test::readText(sandbox_.data() / "UserInfo.json"), "{\n    \"innerVersion\": 5\n}");
    EXPECT_FALSE(sandbox_.defaults().boolForKey("autoLogin"));
    EXPECT_TRUE(sandbox_.defaults().hasKey("autoLogin"));
    // The store is written off the main thread; the launch did not wait for it.
    EXPECT_FALSE(ApplicationManager::shared().installationID().empty());
    EXPECT_EQ(sandbox_.keychain().items().size(), 1u) << "the installation identifier";
    EXPECT_FALSE(delegate.updaterController().automaticallyChecksForUpdates());
    EXPECT_EQ(delegate.updaterController().checkCount(), 0u);
    EXPECT_TRUE(delegate.executor()) << "the session is composed";
    ASSERT_TRUE(delegate.mainWindow());
    EXPECT_TRUE(delegate.mainWindow()->isVisible());

    delegate.saveApplicationState();
    EXPECT_TRUE(sandbox_.defaults().boolForKey("hasLaunchedOnce"));
    EXPECT_TRUE(sandbox_.defaults().boolForKey("hasLaunchedBefore"));
}

TEST_F(AppDelegateTest, ALaterLaunchKeepsTheDataAndTheLoginSettings) {
    test::writeText(sandbox_.data() / "UserInfo.json", R"({"innerVersion": 6})");
    test::writeText(sandbox_.data() / "Workspace" / "panel.json", "{}");
    sandbox_.defaults().setBool(true, "hasLaunchedOnce");
    sandbox_.defaults().setBool(true, "autoLogin");

    AppDelegate delegate(test::session(), sandbox_.defaults());
    delegate.launch();

    EXPECT_EQ(InnerIDManager::startUserInnerVersionNumber(), 6);
    EXPECT_TRUE(fs::exists(sandbox_.data() / "Workspace" / "panel.json"));
    EXPECT_TRUE(sandbox_.defaults().boolForKey("autoLogin"));
}

// The run's message boxes ask the panels' questions and the preferences open
// from the panels only once the launch has set them up; a root of its own (a
// test's) asks nothing.
TEST_F(AppDelegateTest, TheRunsRootAsksThroughItsMessageBoxesAndOpensThePreferences) {
    AppDelegate delegate(test::session(), sandbox_.defaults());
    delegate.launch();
    ASSERT_TRUE(delegate.root());
    const PanelContext& context = delegate.root()->panelContext();
    EXPECT_EQ(context.confirmations.get(), &delegate.root()->alerts());
    ASSERT_TRUE(context.preferences);
    EXPECT_TRUE(context.preferences->canOpen());
}

// How numbers print follows the run's settings from the launch on, whatever
// the session's own settings say, and no longer once the run has ended.
TEST_F(AppDelegateTest, NumbersPrintAsTheRunsSettingsSayUntilItEnds) {
    const auto regional = [] { return NumberFormatting::numberLocale().has_value(); };
    ASSERT_TRUE(regional());
    {
        AppDelegate delegate(test::session(), sandbox_.defaults());
        delegate.launch();
        Settings& settings = delegate.root()->settings();
        EXPECT_TRUE(FormattingSettings::installed()->showQuantityInLots()) << "the settings' default";
        settings.disableRegionalFormattingNumbers = true;
        settings.showQuantityInLots = false;
        settings.publishCommonSettings();
        EXPECT_FALSE(regional());
        EXPECT_FALSE(FormattingSettings::installed()->showQuantityInLots());
        auto session = std::make_shared<PlugSettings>();
        session->setDisableRegionalFormattingNumbers(false);
        test::session().setSettings(session);
        EXPECT_FALSE(regional()) << "the session's settings do not print numbers";
    }
    EXPECT_TRUE(regional()) << "the run's settings are no longer installed";
}

TEST_F(AppDelegateTest, TheLoginWindowComesFromItsFactoryWhenOneIsRegistered) {
    int made = 0;
    ShellFactories factories;
    factories.loginWindow = [&made](ApplicationRoot&) {
        ++made;
        return std::make_unique<QLabel>(QStringLiteral("login"));
    };
    AppDelegate delegate(test::session(), sandbox_.defaults(), factories);
    delegate.launch();
    ASSERT_TRUE(delegate.loginWC());
    EXPECT_TRUE(delegate.loginWC()->isVisible());

    delegate.reopenLoginWindow();
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(delegate.loginWC()->isVisible());

    AppDelegate without(test::session(), sandbox_.defaults());
    without.launch();
    without.reopenLoginWindow();
    EXPECT_EQ(without.loginWC(), nullptr);
}

// The secret store's libraries load with its first read: that waits until
// the login window has painted, then the identifier is stored unasked.
TEST_F(AppDelegateTest, TheInstallationIdentifierIsReadOnceTheLoginWindowHasPainted) {
    ShellFactories factories;
    factories.loginWindow = [](ApplicationRoot&) {
        return std::make_unique<QLabel>(QStringLiteral("login"));
    };
    AppDelegate delegate(test::session(), sandbox_.defaults(), factories);
    delegate.launch();
    ASSERT_TRUE(delegate.loginWC());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(sandbox_.keychain().items().empty()) << "read before the window painted";

    const auto deadline = test::deadlineAfter(std::chrono::seconds(10));
    while (sandbox_.keychain().items().empty() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(sandbox_.keychain().items().size(), 1u) << "the installation identifier";
    EXPECT_FALSE(ApplicationManager::shared().installationID().empty());
}

TEST_F(AppDelegateTest, WithALoginWindowTheMainWindowOpensOnlyAfterALogonAndOnce) {
    int roots = 0;
    ShellFactories factories;
    factories.loginWindow = [](ApplicationRoot&) {
        return std::make_unique<QLabel>(QStringLiteral("login"));
    };
    factories.rootWindow = [&roots](QMainWindow&, ApplicationRoot&) {
        ++roots;
        return std::unique_ptr<RootWindowController>();
    };
    AppDelegate delegate(test::session(), sandbox_.defaults(), factories);
    delegate.launch();
    EXPECT_EQ(delegate.mainWindow(), nullptr);
    EXPECT_EQ(roots, 0);

    delegate.openMainWindow();
    delegate.openMainWindow();
    ASSERT_TRUE(delegate.mainWindow());
    EXPECT_TRUE(delegate.mainWindow()->isVisible());
    EXPECT_EQ(roots, 1);

    // Another user: the window goes, and the next logon makes a new one.
    delegate.saveAndCloseMainWindow();
    EXPECT_EQ(delegate.mainWindow(), nullptr);
    delegate.openMainWindow();
    EXPECT_EQ(roots, 2);
}

TEST_F(AppDelegateTest, TheDarkThemeIsAppliedBeforeTheWindowAndAgainOnItsNotification) {
    AppDelegate delegate(test::session(), sandbox_.defaults());
    delegate.launch();
    const QColor workspace = Colors::shared().workspaceBackgroundColor();
    ASSERT_TRUE(workspace.isValid());
    const auto dark = ColorManager::mergeColorTables(ColorManager::loadColorTable("DefaultColors"),
                                                     ColorManager::loadColorTable("Colors"))
                          .at(QStringLiteral("workspaceBackgroundColor"))
                          .dark;
    ASSERT_TRUE(dark);
    EXPECT_EQ(workspace, ColorManager::fromHexStringOrDefault(*dark, Qt::transparent));
    MainWindow& window = *delegate.mainWindow();
    EXPECT_EQ(window.palette().color(QPalette::Window), workspace);
    EXPECT_EQ(window.connectionStatusLabel()->palette().color(QPalette::WindowText),
              Colors::shared().toolbarConnectionStatusDisconnected());

    // The delegate refills the palette first, then the window reads it again.
    Colors::shared().setWorkspaceBackgroundColor(Qt::magenta);
    testing::internal::CaptureStdout();
    NotificationCenter::defaultCenter()->post(Settings::colorThemeNotification());
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(console.find("defaultColorTheme"), std::string::npos)
        << "a theme switch prints nothing: " << console;
    EXPECT_EQ(Colors::shared().workspaceBackgroundColor(), workspace);
    EXPECT_EQ(window.palette().color(QPalette::Window), workspace);
}

TEST_F(AppDelegateTest, TheBrandingReadsTheUsersSavedConnections) {
    ServerSetting mine("Mine", "My servers", "mine.example:443", true, "", "", false, std::nullopt);
    sandbox_.defaults().setString("[" + mine.toJson() + "]", "serverSettings");
    AppDelegate delegate(test::session(), sandbox_.defaults());
    delegate.launch();
    const auto reader = KXBrandingSettings::sharedSources().savedConnections;
    ASSERT_TRUE(reader);
    const auto saved = reader();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].alias, "Mine");
    KXBrandingSettings::setSavedConnectionsReader(nullptr);
}

// The session ends under the main window (the server went away): the login
// window comes back over it with the reason, ready to log in again.
TEST_F(AppDelegateTest, ALostSessionBringsTheLoginWindowBackWithTheReason) {
    ShellFactories factories;
    factories.loginWindow = [this](ApplicationRoot& root) {
        return makeLoginWindow(root, sandbox_.defaults(), LoginRoadHooks{});
    };
    AppDelegate delegate(test::session(), sandbox_.defaults(), std::move(factories));
    delegate.launch();
    ASSERT_NE(delegate.loginWC(), nullptr);
    // Logged on: the main window opens and the login window closes.
    delegate.openMainWindow();
    delegate.loginWC()->close();
    ASSERT_TRUE(delegate.mainWindow()->isVisible());

    const auto& center = NotificationCenter::defaultCenter();
    center->post(Notification(SessionNotification::connectionStop(),
                              std::optional<std::string>("The server does not answer")));
    center->post(Notification(SessionNotification::connectionStatusDidChanged(), SessionStatus::empty));
    auto* login = dynamic_cast<LoginWindowController*>(delegate.loginWC());
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isVisible());
    LoginViewController& form = *login->contentViewController();
    EXPECT_FALSE(form.messageView->isHidden());
    EXPECT_EQ(form.loginButton->errorMessage, QStringLiteral("The server does not answer"));
    EXPECT_EQ(form.loginButton->state, KXLoginButtonState::readyToConnect);
    EXPECT_TRUE(form.loginField->isEnabled());

    // Shown already: another empty status leaves that window as it is.
    center->post(Notification(SessionNotification::connectionStatusDidChanged(), SessionStatus::empty));
    EXPECT_EQ(delegate.loginWC(), login);
    delegate.saveAndCloseMainWindow();
}

// The session posts the fall before the stop that carries its reason: the
// login window shown for the fall gets the reason when the stop comes.
TEST_F(AppDelegateTest, AReasonThatFollowsTheFallReachesTheLoginWindowShownForIt) {
    ShellFactories factories;
    factories.loginWindow = [this](ApplicationRoot& root) {
        return makeLoginWindow(root, sandbox_.defaults(), LoginRoadHooks{});
    };
    AppDelegate delegate(test::session(), sandbox_.defaults(), std::move(factories));
    delegate.launch();
    delegate.openMainWindow();
    delegate.loginWC()->close();

    const auto& center = NotificationCenter::defaultCenter();
    center->post(Notification(SessionNotification::connectionStatusDidChanged(), SessionStatus::empty));
    auto* login = dynamic_cast<LoginWindowController*>(delegate.loginWC());
    ASSERT_NE(login, nullptr);
    LoginViewController& form = *login->contentViewController();
    EXPECT_FALSE(form.loginButton->errorMessage.isEmpty()) << "the general text until the reason comes";
    center->post(Notification(SessionNotification::connectionStop(),
                              std::optional<std::string>("The server does not answer")));
    EXPECT_EQ(form.loginButton->errorMessage, QStringLiteral("The server does not answer"));

    // A later stop (of a new attempt) leaves that window's text alone.
    center->post(Notification(SessionNotification::connectionStop(), std::optional<std::string>("Another")));
    EXPECT_EQ(form.loginButton->errorMessage, QStringLiteral("The server does not answer"));
    delegate.saveAndCloseMainWindow();
}

// The user logs out from the main window: the login window comes back over
// it without telling of a lost connection.
TEST_F(AppDelegateTest, TheUsersOwnLogoutBringsTheLoginWindowBackWithoutALostConnection) {
    ShellFactories factories;
    factories.loginWindow = [this](ApplicationRoot& root) {
        return makeLoginWindow(root, sandbox_.defaults(), LoginRoadHooks{});
    };
    AppDelegate delegate(test::session(), sandbox_.defaults(), std::move(factories));
    delegate.launch();
    delegate.openMainWindow();
    delegate.loginWC()->close();
    ASSERT_TRUE(delegate.mainWindow()->isVisible());

    const auto& center = NotificationCenter::defaultCenter();
    center->post(
        Notification(SessionNotification::connectionStop(), std::optional<std::string>(kLogoutByUserReason)));
    center->post(Notification(SessionNotification::connectionStatusDidChanged(), SessionStatus::empty));
    auto* login = dynamic_cast<LoginWindowController*>(delegate.loginWC());
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isVisible());
    LoginViewController& form = *login->contentViewController();
    EXPECT_TRUE(form.messageView->isHidden());
    EXPECT_TRUE(form.loginButton->errorMessage.isEmpty());
    EXPECT_EQ(form.loginButton->state, KXLoginButtonState::readyToConnect);
    delegate.saveAndCloseMainWindow();
}

// The toolbar's Log in and Quantelo › Connections take the user's logout
// road: with the login window up already, minimised by the window manager or
// not, that window comes back to the front, the same one, and the question
// of a logout has nothing to ask.
TEST_F(AppDelegateTest, TheUsersLogoutRoadBringsBackAMinimisedLoginWindow) {
    ShellFactories factories;
    int made = 0;
    factories.loginWindow = [this, &made](ApplicationRoot& root) {
        ++made;
        return makeLoginWindow(root, sandbox_.defaults(), LoginRoadHooks{});
    };
    AppDelegate delegate(test::session(), sandbox_.defaults(), std::move(factories));
    delegate.launch();
    delegate.openMainWindow();
    QWidget* login = delegate.loginWC();
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(login->isVisible());
    EXPECT_FALSE(delegate.logoutApplies()) << "the login window is up";
    for (const bool minimised : {true, false}) {
        if (minimised) {
            login->showMinimized();
            ASSERT_TRUE(login->isMinimized());
        }
        delegate.logoutByUser();
        EXPECT_EQ(delegate.loginWC(), login) << "the window up is shown, no other made";
        EXPECT_FALSE(login->isMinimized()) << (minimised ? "minimised" : "shown");
        EXPECT_TRUE(login->isVisible());
    }
    EXPECT_EQ(made, 1);
    login->close();
    EXPECT_TRUE(delegate.logoutApplies()) << "logged on, no login window";
    delegate.saveAndCloseMainWindow();
}

// The main window's root window tells the instrument selectors without a host
// where their choices go: the first detached order entry window, none without
// one, and none once the root window is gone.
TEST_F(AppDelegateTest, SelectorsWithoutAHostChooseForTheRootWindowsDetachedOrderEntryWindow) {
    ShellFactories factories;
    RootWindowController* made = nullptr;
    factories.rootWindow = [this, &made](QMainWindow& window, ApplicationRoot& root) {
        RootWindowController::Options options;
        options.defaults = &sandbox_.defaults();
        options.registry = &root.registry();
        auto controller = std::make_unique<RootWindowController>(window, options);
        made = controller.get();
        return controller;
    };
    SelectInstrumentView::fallbackDelegate() = nullptr;
    AppDelegate delegate(test::session(), sandbox_.defaults(), factories);
    // Without a login window the launch opens the main window itself.
    delegate.launch();
    delegate.openMainWindow();
    ASSERT_NE(made, nullptr);
    const auto& fallback = SelectInstrumentView::fallbackDelegate();
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback(), nullptr) << "no detached window yet";

    const PanelRegistry& registry = delegate.root()->registry();
    const PanelFactory* kind = registry.factory(OrderEntryViewController::registryName);
    ASSERT_TRUE(kind != nullptr && kind->makeNew);
    auto panel = kind->makeNew(registry.context());
    auto* orderEntry = dynamic_cast<OrderEntryViewController*>(panel.get());
    ASSERT_NE(orderEntry, nullptr);
    orderEntry->loadViewIfNeeded();
    auto* window = new TabWindowController(&made->openPanels);
    window->setContentViewController(panel.release());
    window->present(QRectF(100, 80, 460, 400));
    ASSERT_NE(orderEntry->instrumentRowHost(), nullptr);
    EXPECT_EQ(fallback(), orderEntry->instrumentRowHost());

    window->close();
    EXPECT_EQ(fallback(), nullptr);
    delegate.saveAndCloseMainWindow();
    EXPECT_EQ(fallback(), nullptr) << "the root window is gone";
    SelectInstrumentView::fallbackDelegate() = nullptr;
}

} // namespace
} // namespace quantelo
