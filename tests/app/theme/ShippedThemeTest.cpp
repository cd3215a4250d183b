/*
 * Checks the two colour tables in the bundle and the palette that comes out of them. The first
 * test works on the tables as plain data: it loads them, looks at their texts and merges them. The
 * second applies the light theme and then the dark one through ColorManager, reads the colours
 * back from Colors::shared(), measures contrast and paints a PaletteView whose pixels it compares.
 * The order of the themes matters, because the dark pass compares itself with colours the light
 * pass kept. The applied theme is process-wide state, so it outlives the test that set it.
 */
#include "PaletteView.h"

#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/Colors.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace quantelo {
namespace {

QApplication& themeApplication() { return test::testApplication(); }

// The pictures tests leave behind: QUANTELO_TEST_ARTEFACTS, or "artefacts"
// in the folder the test runs in.
std::filesystem::path artefactFolder() {
    const std::filesystem::path folder = test::artefactFolder("theme");
    return folder;
}

// A string_view need not end in a zero, so the length goes along with the pointer.
QString qtName(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// An absent text gives false. fromHexString answers with a variant, and holding a QColor is what
// counts as having been read.
bool isColourText(const std::optional<QString>& text) {
    return text && std::holds_alternative<QColor>(ColorManager::fromHexString(*text));
}

// Relative luminance and contrast ratio of two colours, as the usual
// legibility guidelines define them.
double luminance(const QColor& color) {
    // Undoes the sRGB curve for one channel in 0 to 1: a straight line near black, a power above
    // it. A channel of 0.5 comes out as about 0.214.
    auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    // The weights add up to 1, so white has luminance 1 and black 0. Alpha plays no part: a
    // translucent colour is measured as if it were opaque.
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // Taking the larger luminance on top makes the order of the arguments irrelevant. The result
    // runs from 1 for equal colours to 21 for black and white, (1 + 0.05) / (0 + 0.05).
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ShippedTheme, TheBundleTablesGiveEveryEntryALightAndADarkColour) {
    // The capture spans both loads, so a line printed on standard output for either table fails
    // the check below.
    testing::internal::CaptureStdout();
    const ColorManager::ColorTable base = ColorManager::loadColorTable("DefaultColors");
    const ColorManager::ColorTable overrides = ColorManager::loadColorTable("Colors");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "both shipped tables read cleanly";

    // The base table alone is complete; the override table only names entries.
    EXPECT_EQ(base.size(), kColorEntryCount);
    // Taken alone, a row may leave out its light or dark text; a text that is there must be a
    // colour. Only the merged table further down has to hold both.
    for (const auto* rows : {&base, &overrides}) {
        for (const auto& [name, row] : *rows) {
            EXPECT_TRUE(colorEntryFromName(name.toStdString()).has_value())
                << name.toStdString() << " is no entry";
            EXPECT_TRUE(!row.light || isColourText(row.light)) << name.toStdString();
            EXPECT_TRUE(!row.dark || isColourText(row.dark)) << name.toStdString();
        }
    }
    const ColorManager::ColorTable merged = ColorManager::mergeColorTables(base, overrides);
    for (ColorEntry entry : allColorEntries()) {
        const auto row = merged.find(qtName(colorEntryName(entry)));
        // An ASSERT, since the lines after it dereference the iterator.
        ASSERT_NE(row, merged.end()) << colorEntryName(entry);
        EXPECT_TRUE(isColourText(row->second.light)) << colorEntryName(entry);
        EXPECT_TRUE(isColourText(row->second.dark)) << colorEntryName(entry);
    }
}

// Texts and the backgrounds they are drawn on.
struct Legible {
    ColorEntry text;
    ColorEntry background;
};
// Each pair is measured in both themes, so a row added here has to reach the limit of 4.5 twice.
const Legible kLegiblePairs[] = {
    {ColorEntry::tableBlackTextColor, ColorEntry::tableBackgroundColor},
    {ColorEntry::columnTextColor, ColorEntry::tableOddRowBackgroundColor},
    {ColorEntry::columnTextColor, ColorEntry::tableEvenRowBackgroundColor},
    {ColorEntry::symbolСolumnTextColor, ColorEntry::tableEvenRowBackgroundColor},
    {ColorEntry::tableSelectedRowTextColor, ColorEntry::tableSelectedRowBackgroundColor},
    {ColorEntry::tablePositiveTextColor, ColorEntry::tableEvenRowBackgroundColor},
    {ColorEntry::tableNegativeTextColor, ColorEntry::tableEvenRowBackgroundColor},
    {ColorEntry::grayTextColor, ColorEntry::windowsBackground},
    {ColorEntry::textFieldTextColor, ColorEntry::ecBackgroundColor},
    {ColorEntry::hyperlinkTextColor, ColorEntry::windowsBackground},
    {ColorEntry::buyTextColor, ColorEntry::quotesBackgrounColor},
    {ColorEntry::sellTextColor, ColorEntry::quotesBackgrounColor},
    {ColorEntry::chart_TextColor, ColorEntry::chart_BackgroundColor},
    {ColorEntry::chart_TradingBuyTextColor, ColorEntry::chart_TradingBuyBackgroundColor},
    {ColorEntry::chart_TradingSellTextColor, ColorEntry::chart_TradingSellBackgroundColor},
    {ColorEntry::superDOMBestBidTextColor, ColorEntry::superDOMBestBidBackground},
    {ColorEntry::superDOMBestAskTextColor, ColorEntry::superDOMBestAskBackground},
    {ColorEntry::itTextColor, ColorEntry::itColorForex},
    {ColorEntry::loginButtonErrorTextColor, ColorEntry::loginButtonErrorColor},
    {ColorEntry::lightBlackDarkWhiteColor, ColorEntry::lightWhiteDarkBlackColor},
    // The settings pages: captions and texts on the page, number fields, pop-ups.
    {ColorEntry::tabLabelColor, ColorEntry::settingsBackground},
    {ColorEntry::textFieldTextColor, ColorEntry::settingsBackground},
    {ColorEntry::textFieldTextColor, ColorEntry::buttonBackground},
};

TEST(ShippedTheme, BothThemesFillEveryEntryLegiblyAndPictureThePalette) {
    themeApplication();
    std::vector<QColor> lightColours;
    QImage pictures[2];
    for (ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        const char* themeName = theme == ColorTheme::light ? "light" : "dark";
        ColorManager::applyTheme(theme);
        std::vector<QColor> applied;
        for (ColorEntry entry : allColorEntries()) {
            // Filled in the order of allColorEntries() and read below by colorIndex(entry), so the
            // two orders have to agree.
            applied.push_back(Colors::shared().color(entry));
            EXPECT_TRUE(applied.back().isValid()) << themeName << " " << colorEntryName(entry);
        }
        // Applying the theme a second time must change nothing; a step that built on the colours
        // already in place would show here.
        ColorManager::applyTheme(theme);
        for (ColorEntry entry : allColorEntries()) {
            EXPECT_EQ(Colors::shared().color(entry), applied[colorIndex(entry)])
                << "applied twice, same value";
        }
        for (const Legible& pair : kLegiblePairs) {
            EXPECT_GE(contrast(Colors::shared().color(pair.text), Colors::shared().color(pair.background)),
                      4.5)
                << themeName << ": " << colorEntryName(pair.text) << " on "
                << colorEntryName(pair.background);
        }

        // A pressed button draws its title white.
        EXPECT_GE(contrast(QColor(Qt::white), Colors::shared().buttonEmbededColor()), 4.5)
            << themeName << ": white on buttonEmbededColor";

        // Made anew in each pass, after the theme is applied. grab() renders the widget without
        // its being shown.
        test::PaletteView view;
        const QImage picture = view.grab().toImage();
        // Saved ahead of the pixel checks, so a mismatch still leaves the picture to look at.
        ASSERT_TRUE(picture.save(QString::fromStdString(
            (artefactFolder() / (std::string("palette-") + themeName + ".png")).string())));
        // Every swatch shows its entry's colour on the palette's background.
        int row = 0;
        for (const ColorGroupInfo& group : colorGroups()) {
            for (std::size_t i = 0; i < group.entries.size(); ++i) {
                // The widget's coordinates serve directly as picture coordinates, which holds
                // while the device pixel ratio is 1.
                const QPoint centre = test::PaletteView::swatchRect(row, static_cast<int>(i)).center();
                const QColor drawn = picture.pixelColor(centre);
                const QColor entry = Colors::shared().color(group.entries[i]);
                // A translucent swatch mixes with the background beneath it, so its pixel differs
                // from the entry and is not compared.
                if (entry.alpha() == 255) {
                    EXPECT_EQ(drawn.rgb(), entry.rgb())
                        << themeName << " " << colorEntryName(group.entries[i]);
                }
            }
            ++row;
        }
        // The point (1, 1) lies inside the margin of 8, where only the background is expected.
        EXPECT_EQ(picture.pixelColor(1, 1).rgb(), Colors::shared().windowsBackground().rgb());
        pictures[theme == ColorTheme::light ? 0 : 1] = picture;
        if (theme == ColorTheme::light) {
            // Kept for the dark pass, which runs second and must show another window background.
            lightColours = applied;
        } else {
            EXPECT_NE(lightColours[colorIndex(ColorEntry::windowsBackground)],
                      applied[colorIndex(ColorEntry::windowsBackground)]);
        }
    }
    EXPECT_NE(pictures[0], pictures[1]);
}

} // namespace
} // namespace quantelo
