// The scales' shared settings (defaults and theme changes) and the grid
// step rule of the number scales.
#include "ChartTestApplication.h"

#include "chart/renderers/ChartNumberScaleRenderer.h"
#include "chart/renderers/ChartTimeScaleRendererSettings.h"
#include "controls/views/Font.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quantelo {
namespace {

// Compares scale settings with the palette in force and checks how a grid step is picked. Expected
// colours are looked up at the moment of the check, so they follow whichever theme was applied
// last. The theme is shared by the whole process, so the fixture applies the light one before and
// after each test. A theme change takes two steps: applying the theme switches the palette, then
// the announcement lets existing settings take the new colours. The step test needs no settings
// object, only the static table and calculation.
QColor themeColour(ColorEntry entry) { return Colors::shared().color(entry); }

class ChartScaleSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings take their colours when they are built, so the application and the light theme
        // have to be in place before a test creates any.
        test::chartApplication();
        ColorManager::applyTheme(ColorTheme::light);
    }
    void TearDown() override { ColorManager::applyTheme(ColorTheme::light); }
};

TEST_F(ChartScaleSettingsTest, ANewTimeScaleShowsDaySeparatorsOnly) {
    ChartTimeScaleRendererSettings settings;
    EXPECT_TRUE(settings.daySeparatorVisability);
    EXPECT_FALSE(settings.weekSeparatorVisability);
    EXPECT_FALSE(settings.monthSeparatorVisability);
    EXPECT_FALSE(settings.yearSeparatorVisability);
    EXPECT_FALSE(settings.useCustomYMarkings);
    EXPECT_EQ(settings.customYMarkingValue, 1.0);
    EXPECT_EQ(settings.daySeparatorPen,
              Pen::make(themeColour(ColorEntry::chart_DaySeparateColor), 1, DashStyle::shaped));
    EXPECT_EQ(settings.yearSeparatorPen,
              Pen::make(themeColour(ColorEntry::chart_YearSepareteColor), 1, DashStyle::shaped));
    EXPECT_EQ(settings.gridPriceHLPen.dashStyle, DashStyle::dot);
    // The grid colour is held twice, on its own and inside the pen, and the two have to agree.
    EXPECT_EQ(settings.gridPriceHLPen.color, settings.gridPriceHLColor);
    EXPECT_EQ(settings.scaleFont, Font::chartText());
    // The number scales' own settings keep the axis in the background colour.
    ChartNumberScaleRendererSettings number;
    EXPECT_EQ(number.scaleAxisColor, themeColour(ColorEntry::chart_ScaleBackColor));
    EXPECT_EQ(settings.scaleAxisColor, themeColour(ColorEntry::chart_ScaleAxisColor));
}

TEST_F(ChartScaleSettingsTest, AThemeChangeRecoloursAllButTheSeparatorPens) {
    ChartTimeScaleRendererSettings settings;
    // Copies by value, taken under the light theme, so a later change to the settings cannot alter
    // them.
    const Pen day = settings.daySeparatorPen;
    const Pen week = settings.weekSeparatorPen;
    ColorManager::applyTheme(ColorTheme::dark);
    announceColorThemeChange();
    EXPECT_EQ(settings.scaleBackColor, themeColour(ColorEntry::chart_ScaleBackColor));
    EXPECT_EQ(settings.scaleAxisColor, themeColour(ColorEntry::chart_ScaleAxisColor));
    EXPECT_EQ(settings.scaleAxisPen.color, themeColour(ColorEntry::chart_ScaleAxisColor));
    EXPECT_EQ(settings.scaleTextColor.light, themeColour(ColorEntry::chart_PriceScaleTextColor));
    EXPECT_EQ(settings.textSeparatorColor, themeColour(ColorEntry::chart_TextSeparateColor));
    EXPECT_EQ(settings.gridPriceHLColor, themeColour(ColorEntry::chart_GridPriceColor));
    EXPECT_EQ(settings.gridPriceHLPen.color, themeColour(ColorEntry::chart_GridPriceColor));
    EXPECT_EQ(settings.autoScalePen.color, themeColour(ColorEntry::chart_AutoScaleButtonStrokeColor));
    // The separator pens keep the light colours they were built with, even though the palette is
    // now dark.
    EXPECT_EQ(settings.daySeparatorPen, day);
    EXPECT_EQ(settings.weekSeparatorPen, week);
    // The dark palette changes what was compared.
    const QColor dark = settings.scaleBackColor;
    ColorManager::applyTheme(ColorTheme::light);
    announceColorThemeChange();
    EXPECT_NE(settings.scaleBackColor, dark);
}

TEST_F(ChartScaleSettingsTest, TheGridStepIsTheNearestTableStep) {
    const std::vector<double>& steps = ChartNumberScaleRenderer::steps();
    // The table runs downwards from the largest step; the size is asserted first because front and
    // back need a table that is not empty.
    ASSERT_EQ(steps.size(), 54U);
    EXPECT_EQ(steps.front(), 1e10);
    EXPECT_DOUBLE_EQ(steps.back(), 1e-9);
    struct Case {
        // The value range, the pixel range it covers, the wanted pixels between grid lines, and
        // the step expected from them.
        double maxValue, minValue, maxY, minY, spacing, step;
    };
    // NaN compares false with every number, so no table step can be nearest to it and the result
    // is the fallback of 10.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // v = span × spacing / pixels.
    for (const Case& each : {Case{100, 0, 500, 0, 30, 5},  // v 6: nearer 5 than 7.5
                             Case{7.6, 0, 1, 0, 1, 7.5},   // between 7.5 and 10
                             Case{7.5, 0, 1, 0, 1, 7.5},   // exactly a step
                             Case{1.5, 0, 1, 0, 1, 1},     // a tie takes the lower
                             Case{2e10, 0, 1, 0, 1, 1e10}, // above the table
                             Case{5e-10, 0, 1, 0, 1, 10},  // below the table
                             Case{0, 0, 0, 0, 30, 10},     // empty ranges
                             Case{nan, 0, 1, 0, 1, 10}}) {
        // The first case gives 100 × 30 / 500 = 6, which is 1 away from 5 and 1.5 from 7.5. The
        // two ends differ: a value above the table takes the largest step, while one below it gets
        // 10, not the smallest step. Empty ranges get 10 as well, so 0 / 0 never reaches the
        // caller.
        EXPECT_EQ(ChartNumberScaleRenderer::calculateStep(each.maxValue, each.minValue, each.maxY, each.minY,
                                                          each.spacing),
                  each.step)
            << each.maxValue << " over " << each.maxY;
    }
}

} // namespace
} // namespace quantelo
