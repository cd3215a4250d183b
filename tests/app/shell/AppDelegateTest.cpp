// The launch sequence prepares the stored data, the launch flags, the session
// and the windows; the quit routine sets what the next launch reads.

#include "shell/AppDelegate.h"

#include "ShellTestSupport.h"
#include "shell/InnerIDManager.h"
#include "shell/MainWindow.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

namespace fs = std::filesystem;

class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override { test::shellApplication(); }

    test::ShellSandbox sandbox_;
};

TEST_F(AppDelegateTest, AFirstLaunchResetsTheDataAndTurnsAutomaticLoginOff) {
    test::writeText(sandbox_.data() / "Workspace" / "panel.json", "{}");
    sandbox_.defaults().setBool(true, "autoLogin");

    AppDelegate delegate(sandbox_.defaults());
    delegate.launch();

    EXPECT_EQ(InnerIDManager::startUserInnerVersionNumber(), -1);
    EXPECT_FALSE(fs::exists(sandbox_.data() / "Workspace"));
    EXPECT_EQ(test::readText(sandbox_.data() / "UserInfo.json"), "{\n    \"innerVersion\": 5\n}");
    EXPECT_FALSE(sandbox_.defaults().boolForKey("autoLogin"));
    EXPECT_TRUE(sandbox_.defaults().hasKey("autoLogin"));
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

    AppDelegate delegate(sandbox_.defaults());
    delegate.launch();

    EXPECT_EQ(InnerIDManager::startUserInnerVersionNumber(), 6);
    EXPECT_TRUE(fs::exists(sandbox_.data() / "Workspace" / "panel.json"));
    EXPECT_TRUE(sandbox_.defaults().boolForKey("autoLogin"));
}

TEST_F(AppDelegateTest, TheLoginWindowComesFromItsFactoryWhenOneIsRegistered) {
    int made = 0;
    ShellFactories factories;
    factories.loginWindow = [&made] {
        ++made;
        return std::make_unique<QLabel>(QStringLiteral("login"));
    };
    AppDelegate delegate(sandbox_.defaults(), factories);
    delegate.launch();
    ASSERT_TRUE(delegate.loginWC());
    EXPECT_TRUE(delegate.loginWC()->isVisible());

    delegate.reopenLoginWindow();
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(delegate.loginWC()->isVisible());

    AppDelegate without(sandbox_.defaults());
    without.launch();
    without.reopenLoginWindow();
    EXPECT_EQ(without.loginWC(), nullptr);
}

} // namespace
} // namespace quantelo
