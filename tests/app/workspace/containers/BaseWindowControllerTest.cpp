#include "workspace/containers/BaseWindowController.h"

#include "../WorkspaceTestSupport.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/Colors.h"
#include "workspace/containers/TabItem.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

class BaseWindowControllerTest : public ::testing::Test {
protected:
    BaseWindowControllerTest() {
        test::workspaceApplication();
        folders_.registerFakeKind("ChartPanelViewController");
        test::writeTextFile(folders_.bundle() / "ChartPanelViewController.json",
                            R"({"panel": "ChartPanelViewController", "from": "template"})");
        PanelFactory password;
        password.makeModal = [](const PanelContext&,
                                std::string_view) -> std::unique_ptr<BaseViewController> {
            return std::make_unique<test::FakePanel>("ChangePasswordViewController");
        };
        folders_.registry.registerPanel("ChangePasswordViewController", std::move(password));
    }

    test::WorkspaceFolders folders_;
};

TEST_F(BaseWindowControllerTest, OpenPanelPostsOneNewPanelOfTheName) {
    struct Case {
        const char* name;
        const char* className;
        bool taken; // the observer takes the panel
        std::vector<std::string> posted;
    };
    const Case cases[] = {
        {"template", "ChartPanelViewController", true, {"ChartPanelViewController"}},
        {"a modal name", "ChangeTradingPasswordViewController", true, {"ChangePasswordViewController"}},
        {"unknown name: nothing", "NoSuchViewController", true, {}},
        {"a kind without its slot: nothing", "PositionsTableViewController", true, {}},
        {"nobody takes it: not kept", "ChartPanelViewController", false, {"ChartPanelViewController"}},
    };
    for (const Case& c : cases) {
        auto center = std::make_shared<NotificationCenter>();
        QWidget host;
        std::vector<std::string> posted;
        std::vector<bool> marked;
        const ObserverRegistration observer =
            observe(center, TabItem::shouldOpenTabInWindowNotification, [&](const Notification& n) {
                const auto* panel = n.objectAs<BaseViewController*>();
                ASSERT_TRUE(panel && *panel);
                posted.emplace_back((*panel)->holderClassName());
                marked.push_back((*panel)->isNewController);
                if (c.taken) {
                    (*panel)->setParent(&host);
                }
            });
        testing::internal::CaptureStdout();
        BaseViewController* opened = BaseWindowController::openPanel(folders_.registry, c.className, center);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(posted, c.posted) << c.name;
        EXPECT_EQ(marked, std::vector<bool>(c.posted.size(), true)) << c.name;
        EXPECT_EQ(opened != nullptr, c.taken && !c.posted.empty()) << c.name;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The shipped colour tables, not a test bundle.
TEST(BaseWindowAppearanceTest, WindowsTakeTheThemesBackground) {
    test::workspaceApplication();
    for (ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        QWidget window;
        BaseWindowController::applyWindowAppearance(window);
        const QColor background = window.palette().color(QPalette::Window);
        EXPECT_EQ(background, Colors::shared().windowsBackground());
        EXPECT_EQ(background.lightness() < 128, theme == ColorTheme::dark);
    }
    installColorThemeReader({});
}

} // namespace
} // namespace quantelo
