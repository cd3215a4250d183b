#include "workspace/preferences/GeneralViewController.h"

#include "../WorkspaceTestSupport.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "platform/UserDefaults.h"
#include "settings/Settings.h"
#include "support/TestPaths.h"

#include <QCheckBox>
#include <QComboBox>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace quantelo {
namespace {

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GeneralViewControllerTest, TheBoxesKeepTheirStateInTheDefaultsAsIntegers) {
    test::workspaceApplication();
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    const std::filesystem::path folder = test::makeTempDir("general-page");
    const std::filesystem::path file = folder / "defaults.json";
    UserDefaults defaults(file.string());
    {
        GeneralViewController page(defaults);
        page.loadViewIfNeeded();
        // A first start: no keys, every box off.
        EXPECT_FALSE(page.minimizeToTrayButton()->isChecked());
        EXPECT_FALSE(page.autoLogInButton()->isChecked());
        EXPECT_FALSE(page.autoReconnectButton()->isChecked());
        EXPECT_EQ(page.autoLogInButton()->text(), QStringLiteral("Log in automatically"));
        EXPECT_FALSE(defaults.hasKey("minToTray")) << "filling the boxes stores nothing";

        page.minimizeToTrayButton()->click();
        page.autoReconnectButton()->click();
        page.autoReconnectButton()->click();
        EXPECT_EQ(defaults.integerForKey("minToTray"), 1);
        EXPECT_EQ(defaults.integerForKey("autoreconnection"), 0);
        EXPECT_FALSE(defaults.hasKey("autoLogin"));
        // Written at once: another reader of the file sees it.
        EXPECT_EQ(UserDefaults(file.string()).integerForKey("minToTray"), 1);

        // Choosing a style changes nothing.
        const std::string before = fileText(file);
        page.styleButton()->setCurrentIndex(1);
        page.styleButtonPressed();
        EXPECT_EQ(fileText(file), before);
    }
    // The next page shows what was stored, a true of the settings included.
    defaults.setBool(true, "autoLogin");
    GeneralViewController again(defaults);
    again.loadViewIfNeeded();
    EXPECT_TRUE(again.minimizeToTrayButton()->isChecked());
    EXPECT_TRUE(again.autoLogInButton()->isChecked());
    EXPECT_FALSE(again.autoReconnectButton()->isChecked());
    std::filesystem::remove_all(folder);
}

// The settings read the same key at start-up: a 1 written by the page is a
// yes, so the next start logs in by itself.
TEST(GeneralViewControllerTest, TickingAutomaticLoginMakesTheNextStartLogIn) {
    test::workspaceApplication();
    test::WorkspaceFolders folders;
    UserDefaults& defaults = UserDefaults::standard();
    defaults.removeObject("autoLogin");
    for (bool ticked : {true, false}) {
        {
            GeneralViewController page(defaults);
            page.loadViewIfNeeded();
            if (page.autoLogInButton()->isChecked() != ticked) {
                page.autoLogInButton()->click();
            }
            EXPECT_EQ(defaults.integerForKey("autoLogin"), ticked ? 1 : 0);
        }
        std::shared_ptr<Settings> next = Settings::makeForTesting();
        next->applyLaunchPreferences();
        EXPECT_EQ(next->shouldAutoLogin, ticked);
    }
    defaults.removeObject("autoLogin");
}

} // namespace
} // namespace quantelo
