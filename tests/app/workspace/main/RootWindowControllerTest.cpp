#include "RootWindowTestSupport.h"

#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "workspace/containers/SplitViewController.h"
#include "workspace/main/RootViewController.h"
#include "workspace/main/RootWindowController.h"
#include "workspace/records/WorkspaceManager.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPalette>

#include <clocale>
#include <filesystem>
#include <memory>
#include <string>

namespace quantelo {
namespace {

class RootWindowControllerTest : public ::testing::Test {
protected:
    test::RootWindowFixture fixture;

    std::unique_ptr<RootWindowController> open(QMainWindow& window, int innerVersion = 5) {
        RootWindowController::Options options;
        options.startUserInnerVersionNumber = innerVersion;
        options.defaults = &fixture.defaults();
        options.registry = &fixture.registry();
        auto controller = std::make_unique<RootWindowController>(window, options);
        controller->openPanels.limitAlert = [this](const QString& name) {
            fixture.limitMessages().push_back(name);
        };
        return controller;
    }
};

// A window's stored location reads back the same on any machine: the text
// keeps "." and "%g"'s six digits whatever the C library's locale says.
TEST(RootWindowLocationTextTest, ALocationReadsBackTheSameUnderACommaLocale) {
    struct Case {
        QPointF point;
        const char* text;
    };
    const Case cases[] = {
        {{100.5, -20.25}, "{100.5, -20.25}"},
        {{0, 0}, "{0, 0}"},
        {{1234567, 0.000125}, "{1.23457e+06, 0.000125}"},
    };
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "scripts/setup makes the de_DE.UTF-8 locale";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pointText(c.point), c.text);
    }
    EXPECT_EQ(pointFromText("{100.5, -20.25}"), QPointF(100.5, -20.25));
    EXPECT_EQ(pointFromText(" { +1e3 , 2.5E-1 } "), QPointF(1000, 0.25));
    EXPECT_EQ(pointFromText("{100,5, 20}"), std::nullopt);
    EXPECT_EQ(pointFromText("{1.2.3, 4}"), std::nullopt);
    EXPECT_EQ(pointFromText("{-, 4}"), std::nullopt);
    std::setlocale(LC_NUMERIC, before.c_str());
}

TEST_F(RootWindowControllerTest, QuitWithoutDetachedWindowsStillWritesThePanesAndTheList) {
    fixture.writeWorkspace(fixture.tabsRecord({"ChartPanelViewController", "ReportViewController"}));
    QMainWindow window;
    auto controller = open(window);
    window.show();
    ASSERT_EQ(controller->openPanels.openedTabItemsList.size(), 2u);

    ASSERT_TRUE(controller->saveState());
    const nlohmann::json stored = fixture.storedWorkspace();
    ASSERT_TRUE(stored.is_object());
    const nlohmann::json& workspace = stored.at("workspace");
    EXPECT_TRUE(workspace.at("opendWindows").empty());
    const nlohmann::json& tabs = workspace.at("mainWindow").at("tabs");
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0].at("contentClassName"), "ChartPanelViewController");
    EXPECT_EQ(tabs[1].at("contentClassName"), "ReportViewController");
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(controller->openPanels.openedTabItemsList.empty());
    EXPECT_TRUE(controller->openPanels.opendTabWindowsList.empty());
    // The session's events went to the event log once.
    EXPECT_EQ(fixture.eventLog().appended.size(), 1u);
    // A second quit routine writes nothing more.
    EXPECT_FALSE(controller->saveState());
}

TEST_F(RootWindowControllerTest, AWindowShownBeforeAnyLogonSavesNothingOverTheStoredLayout) {
    fixture.writeWorkspace(fixture.tabsRecord({"ChartPanelViewController"}));
    const nlohmann::json before = fixture.storedWorkspace();
    fixture.logOut();
    QMainWindow window;
    auto controller = open(window);
    EXPECT_FALSE(controller->saveState());
    EXPECT_EQ(fixture.storedWorkspace(), before);
}

TEST_F(RootWindowControllerTest, AFirstLaunchZoomsTheWindowAndLaterLaunchesRestoreItsFrame) {
    fixture.writeWorkspace(nullptr);
    {
        QMainWindow window;
        auto controller = open(window, -1);
        EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
        window.showNormal();
        window.setGeometry(120, 80, 700, 500);
        controller->saveState();
    }
    QMainWindow window;
    auto controller = open(window, 5);
    EXPECT_FALSE(window.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window.geometry().size(), QSize(700, 500));
}

TEST_F(RootWindowControllerTest, TheWindowTakesTheThemesBackground) {
    fixture.writeWorkspace(nullptr);
    // The shipped colour tables in the test's bundle.
    for (const char* table : {"Colors.xml", "DefaultColors.xml"}) {
        std::filesystem::copy_file(test::sourceRoot() / "app" / "resources" / table,
                                   fixture.folders().bundle() / table,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    for (ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        QMainWindow window;
        auto controller = open(window);
        const QColor background = window.palette().color(QPalette::Window);
        EXPECT_TRUE(window.autoFillBackground());
        if (theme == ColorTheme::dark) {
            EXPECT_LT(background.lightness(), 110) << background.name().toStdString();
        } else {
            EXPECT_GT(background.lightness(), 150) << background.name().toStdString();
        }
    }
    installColorThemeReader({});
    ColorManager::applyTheme(ColorTheme::dark);
}

} // namespace
} // namespace quantelo
