/*
 * Checks the palette's list of entries, its access by enumerator, accessor and name, and the
 * colour pairs that follow the theme. The first test ties together three views of the same list:
 * declaration order, names and groups. The others write through one route and read through
 * another, which works because they reach the same shared object. The theme test installs its own
 * reader and has to remove it again.
 */
#include "theme/Colors.h"
#include "theme/ColorTheme.h"
#include "theme/KXColor.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quantelo {
namespace {

TEST(Colors, EveryEntryHasOneNameInDeclarationOrderAndOneGroup) {
    // Adding or removing an entry means updating this count and the two further down, and the
    // group figures if they are affected.
    ASSERT_EQ(allColorEntries().size(), 518u);
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < allColorEntries().size(); ++i) {
        const ColorEntry entry = allColorEntries()[i];
        EXPECT_EQ(colorIndex(entry), i);
        names.insert(colorEntryName(entry));
        EXPECT_EQ(colorEntryFromName(colorEntryName(entry)), entry) << colorEntryName(entry);
    }
    // A set drops duplicates, so the full count proves that no two entries share a name.
    EXPECT_EQ(names.size(), 518u);
    EXPECT_EQ(colorEntryName(allColorEntries().front()), "lightBlackDarkWhiteColor");
    EXPECT_EQ(colorEntryName(allColorEntries().back()), "drawingsElliottDoubleComboWaveColor");

    // The symbol column's entry carries the Cyrillic capital Es (D0 A1).
    EXPECT_EQ(colorEntryName(ColorEntry::symbolСolumnTextColor), "symbol\xD0\xA1olumnTextColor");
    EXPECT_EQ(colorEntryFromName("symbolColumnTextColor"), std::nullopt);
    EXPECT_EQ(colorEntryFromName("TableHeaderColor"), std::nullopt) << "names compare case and all";
    EXPECT_EQ(colorEntryFromName(""), std::nullopt);

    // The groups cover the entries in order, each entry once.
    std::size_t next = 0;
    for (const ColorGroupInfo& group : colorGroups()) {
        ASSERT_FALSE(group.entries.empty()) << group.title;
        for (ColorEntry entry : group.entries) {
            // The counter runs on across the groups, so a gap, an overlap or a group out of order
            // shows up as an index mismatch.
            EXPECT_EQ(colorIndex(entry), next++);
            EXPECT_EQ(colorGroupOf(entry), group.group);
        }
    }
    EXPECT_EQ(next, 518u);
    EXPECT_EQ(colorGroups().size(), 33u);
    EXPECT_EQ(colorGroups()[3].title, "Tables");
    EXPECT_EQ(colorGroups()[3].entries.size(), 29u);
}

TEST(Colors, AccessorsAndNamesReachTheSameEntry) {
    Colors& palette = Colors::shared();
    palette.setChart_BarsUpColor(Qt::green);
    EXPECT_EQ(palette.color(ColorEntry::chart_BarsUpColor), QColor(Qt::green));
    EXPECT_EQ(palette.value("chart_BarsUpColor"), QColor(Qt::green));

    // The result tells whether the name is known; the Latin spelling below is refused.
    EXPECT_TRUE(palette.setValue(Qt::cyan, "symbol\xD0\xA1olumnTextColor"));
    EXPECT_EQ(palette.symbolСolumnTextColor(), QColor(Qt::cyan));
    EXPECT_FALSE(palette.setValue(Qt::red, "symbolColumnTextColor"));
    EXPECT_EQ(palette.value("noSuchColor"), std::nullopt);
    EXPECT_EQ(&palette, &Colors::shared());
}

TEST(KXColor, FollowsTheThemeInForceAtEveryRead) {
    ColorTheme inForce = ColorTheme::light;
    // The reader refers to a local variable, so it must be uninstalled before the test returns, or
    // later reads would reach a dead object.
    installColorThemeReader([&inForce] { return inForce; });

    // A single colour fills both halves of the pair.
    KXColor pair(Qt::red);
    EXPECT_EQ(pair.light, QColor(Qt::red));
    EXPECT_EQ(pair.dark, QColor(Qt::red));
    EXPECT_EQ(pair.currentColor(), QColor(Qt::red));

    pair.dark = Qt::blue; // written while the light theme is in force
    // Changing the dark half has no effect while the light theme is in force. The next lines
    // change just the theme, and the same pair answers blue, so the choice is made at the time of
    // reading.
    EXPECT_EQ(pair.currentColor(), QColor(Qt::red));
    inForce = ColorTheme::dark;
    EXPECT_EQ(pair.currentColor(), QColor(Qt::blue));

    // An empty function removes the reader, after which the theme falls back to dark.
    installColorThemeReader({});
    EXPECT_EQ(currentColorTheme(), ColorTheme::dark) << "the settings' initial theme";

    EXPECT_EQ(colorThemeFromRaw(0), ColorTheme::light);
    EXPECT_EQ(colorThemeFromRaw(1), ColorTheme::dark);
    // Values outside the two known ones give nothing instead of being forced to a theme.
    EXPECT_EQ(colorThemeFromRaw(2), std::nullopt);
    EXPECT_EQ(colorThemeFromRaw(-1), std::nullopt);
}

} // namespace
} // namespace quantelo
