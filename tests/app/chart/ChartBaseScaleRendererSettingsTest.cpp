// The scale settings start from the palette in force and follow theme
// changes while they live.
#include "ChartTestApplication.h"

#include "chart/renderers/ChartBaseScaleRendererSettings.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"

#include <gtest/gtest.h>

#include <memory>

namespace quantelo {
namespace {

// The colour is looked up anew on each call, so the result depends on the theme applied last.
// Values needed for a later comparison have to be stored before the switch.
QColor palette(ColorEntry entry) { return Colors::shared().color(entry); }

class ChartBaseScaleRendererSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { test::chartApplication(); }
    // The theme is shared by the whole process. Without this step a test that ends in the dark
    // theme would hand it to the next one.
    void TearDown() override { ColorManager::applyTheme(ColorTheme::light); }
};

TEST_F(ChartBaseScaleRendererSettingsTest, DefaultsComeFromThePaletteInForce) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        SCOPED_TRACE(theme == ColorTheme::dark ? "dark" : "light");
        ColorManager::applyTheme(theme);
        // The settings are built inside the loop, after the theme is applied, because the defaults
        // are read when the object is made.
        ChartBaseScaleRendererSettings settings;
        EXPECT_EQ(settings.scaleGridPen,
                  Pen::make(palette(ColorEntry::chart_GridPriceColor), 1, DashStyle::dot));
        // A dotted pen carries a dash pattern, while the solid axis pen below has an empty one.
        EXPECT_FALSE(settings.scaleGridPen.linePattern.empty());
        // The axis line starts fully transparent, so it has a width and a style but nothing to
        // see.
        EXPECT_EQ(settings.scaleAxisPen.color.alpha(), 0);
        EXPECT_EQ(settings.scaleAxisPen.lineWidth, 1);
        EXPECT_EQ(settings.scaleAxisPen.dashStyle, DashStyle::solid);
        EXPECT_TRUE(settings.scaleAxisPen.linePattern.empty());
        EXPECT_EQ(settings.scaleAxisColor, palette(ColorEntry::chart_ScaleAxisColor));
        EXPECT_EQ(settings.scaleBackColor, palette(ColorEntry::chart_ScaleBackColor));
        // Both halves of the text colour hold the colour of the palette in force, so the pair
        // gives the same result whichever half is read.
        EXPECT_EQ(settings.scaleTextColor.light, palette(ColorEntry::chart_PriceScaleTextColor));
        EXPECT_EQ(settings.scaleTextColor.dark, palette(ColorEntry::chart_PriceScaleTextColor));
        EXPECT_EQ(settings.scaleFont.pointSizeF(), 11);
        EXPECT_TRUE(settings.scaleGridVisability);
    }
    // The dark palette really differs, so the loop above saw both.
    ColorManager::applyTheme(ColorTheme::light);
    const QColor light = palette(ColorEntry::chart_ScaleBackColor);
    ColorManager::applyTheme(ColorTheme::dark);
    EXPECT_NE(palette(ColorEntry::chart_ScaleBackColor), light);
}

TEST_F(ChartBaseScaleRendererSettingsTest, AThemeChangeRereadsColoursAndKeepsTheRest) {
    ColorManager::applyTheme(ColorTheme::light);
    ChartBaseScaleRendererSettings settings;
    // Both values differ from the defaults (visible, width 1), so a theme change that rebuilt the
    // settings from scratch would be caught.
    settings.scaleGridVisability = false;
    settings.scaleAxisPen.lineWidth = 2;
    const Pen grid = settings.scaleGridPen;
    const QFont font = settings.scaleFont;

    // The palette has to be switched before the announcement, since the settings read their new
    // colours when they hear it.
    ColorManager::applyTheme(ColorTheme::dark);
    announceColorThemeChange();

    const QColor back = palette(ColorEntry::chart_ScaleBackColor);
    // After a switch the axis takes the background colour of the scale, not chart_ScaleAxisColor
    // as it does on construction. The axis pen, transparent until now, takes it too.
    EXPECT_EQ(settings.scaleAxisColor, back);
    EXPECT_EQ(settings.scaleAxisPen.color, back);
    EXPECT_EQ(settings.scaleBackColor, back);
    EXPECT_EQ(settings.scaleTextColor.light, palette(ColorEntry::chart_PriceScaleTextColor));
    EXPECT_EQ(settings.scaleTextColor.dark, palette(ColorEntry::chart_PriceScaleTextColor));
    // The grid takes the dark palette's colour; its width and dashes stay.
    Pen followed = grid;
    followed.color = palette(ColorEntry::chart_GridPriceColor);
    // If both palettes had the same grid colour, the next check would pass without the grid having
    // followed anything.
    EXPECT_NE(followed.color, grid.color);
    EXPECT_EQ(settings.scaleGridPen, followed);
    EXPECT_EQ(settings.scaleAxisPen.lineWidth, 2);
    EXPECT_EQ(settings.scaleFont, font);
    EXPECT_FALSE(settings.scaleGridVisability);
    // A grid colour the user chose stays through a switch.
    settings.scaleGridPen.color = QColor(10, 200, 30);
    ColorManager::applyTheme(ColorTheme::light);
    announceColorThemeChange();
    EXPECT_EQ(settings.scaleGridPen.color, QColor(10, 200, 30));
    // One saved under the other theme's palette follows again.
    settings.scaleGridPen.color = followed.color;
    // The light theme is in force while the pen holds the dark palette's grid colour. The call
    // recognises it and puts back the light one, stored in grid at the start, with no announcement
    // needed.
    settings.followPaletteGrid();
    EXPECT_EQ(settings.scaleGridPen.color, grid.color);
}

struct CountingSettings : ChartBaseScaleRendererSettings {
    // The counter lives outside the object, so it can still be read after the settings are gone.
    int* calls;
    explicit CountingSettings(int* counter) : calls(counter) {}
    void themeChanged() override {
        // The base version runs first, so an override adds to the rereading of the colours and
        // doesn't replace it.
        ChartBaseScaleRendererSettings::themeChanged();
        ++*calls;
    }
};

TEST_F(ChartBaseScaleRendererSettingsTest, TheSubscriptionEndsWithTheObjectAndReachesOverrides) {
    int calls = 0;
    // Holding the settings by pointer lets the test end their life between two announcements.
    auto settings = std::make_unique<CountingSettings>(&calls);
    announceColorThemeChange();
    EXPECT_EQ(calls, 1);
    settings.reset();
    // A change after the object is gone reaches nothing (AddressSanitizer
    // would catch a call into the freed object).
    announceColorThemeChange();
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace quantelo
