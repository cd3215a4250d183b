/*
 * Checks a table group's starting values, the height of its title, and its equality and colours.
 * Each test calls test::tablesApplication() before it makes a group, whose font and images it then
 * reads. The last test changes the shared theme, so it puts the light one back before it ends.
 */
#include "../../TableTestSupport.h"

#include "tables/engine/view/TableGroup.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(TableGroupTest, ANewGroupIsCollapsedExpandableAndUntitled) {
    test::tablesApplication();
    const TableGroup group;
    EXPECT_FALSE(group.isOpen);
    EXPECT_TRUE(group.isExpandable);
    EXPECT_EQ(group.height, 10);
    EXPECT_TRUE(group.name.isEmpty());
    EXPECT_FALSE(group.attributedStringValue.has_value());
    EXPECT_FALSE(group.arrowImage.isNull());
    EXPECT_FALSE(group.arrowBackImage.isNull());
    EXPECT_EQ(group.groupByRowTextColor, Colors::shared().color(ColorEntry::groupByRowTextColor));
}

TEST(TableGroupTest, TheTitleIsOneLineHighWhateverItsLength) {
    test::tablesApplication();
    const double lineHeight = QFontMetricsF(TableGroup().font).height();
    // The long name has 400 wide letters, so a title that wrapped would grow; both names must give
    // the line height of the group's own font.
    for (const QString& name : {QStringLiteral("EUR"), QString(400, QLatin1Char('W'))}) {
        TableGroup group;
        group.name = name;
        group.updateAttributedTitle();
        EXPECT_EQ(group.attributedStringValue, name);
        EXPECT_DOUBLE_EQ(group.height, lineHeight) << name.size();
    }
}

TEST(TableGroupTest, GroupsAreEqualByNameAndFollowTheTheme) {
    test::tablesApplication();
    TableGroup first;
    first.name = QStringLiteral("Forex");
    TableGroup second;
    second.name = QStringLiteral("Forex");
    // Three rows and the open flag now differ between the two groups, and equality must still
    // hold.
    second.objects.resize(3);
    second.isOpen = true;
    TableGroup other;
    other.name = QStringLiteral("Metals");
    EXPECT_EQ(first, second) << "the rows do not matter";
    EXPECT_NE(first, other);

    installColorThemeReader([] { return ColorTheme::dark; });
    ColorManager::applyTheme(ColorTheme::dark);
    first.updateColors();
    EXPECT_EQ(first.groupByRowBackgroundColor, Colors::shared().color(ColorEntry::groupByRowBackgroundColor));
    EXPECT_EQ(first.tableGridColor, Colors::shared().color(ColorEntry::tableGridColor));
    // The empty reader replaces the dark one before light is applied; without both steps, later
    // tests in this process could start dark.
    installColorThemeReader({});
    ColorManager::applyTheme(ColorTheme::light);
}

} // namespace
} // namespace quantelo
