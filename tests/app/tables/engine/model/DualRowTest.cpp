/*
 * Checks a line of a name and a value (DualRow), the settings that change it, and the table row
 * (DualRowItem) that shows it. The settings' closures write straight into the line and report
 * visibility to its delegate. A table row is created from a shared line and a set of columns, and
 * updateCells carries later changes of the line to the cells. What the line held when the row was
 * created decides whether its value cell follows those changes.
 */
#include "../../TableTestSupport.h"

#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/model/CheckListDynProperty.h"
#include "tables/engine/model/ColumnsDictionary.h"
#include "tables/engine/model/DualRowItem.h"
#include "theme/Colors.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

// QObject is a base so that one object can be passed for both arguments of setDelegate. The count
// tells a repeated setting, which sends no call, from a real change.
class VisibilityDelegate : public QObject, public DualRowDelegate {
public:
    void dualRowVisibilityChanged(DualRow& /*row*/) override { ++changes; }
    int changes = 0;
};

TEST(DualRowTest, ANameAloneGivesTheDefaults) {
    const DualRow row("account.balance");
    EXPECT_EQ(row.key, "account.balance");
    EXPECT_EQ(row.shortName, "account.balance");
    EXPECT_TRUE(row.value.empty());
    EXPECT_FALSE(row.alternativeValue.has_value());
    EXPECT_EQ(row.alternativeWidthPercent, 50);
    EXPECT_FALSE(row.hidden);
    const DualRow named("name", std::string("key"), std::string("short"));
    EXPECT_EQ(named.key, "key");
    EXPECT_EQ(named.shortName, "short");
}

TEST(DualRowTest, ItsSettingHidesOnceAndColoursOneFieldAtATime) {
    test::tablesApplication();
    auto row = std::make_shared<DualRow>("account.balance");
    VisibilityDelegate delegate;
    row->setDelegate(&delegate, &delegate);
    const auto properties = row->getProperties();
    ASSERT_EQ(properties.size(), 1U);
    auto& check = dynamic_cast<CheckListDynProperty&>(*properties[0]);
    EXPECT_TRUE(check.value());
    ASSERT_EQ(check.properties.size(), 2U);

    // The check means shown, the opposite of hidden: false hides the line. The second false finds
    // it hidden already, so the count stays at 1 until true shows the line again and makes it 2.
    check.closure(false);
    EXPECT_TRUE(row->hidden);
    check.closure(false);
    EXPECT_EQ(delegate.changes, 1);
    check.closure(true);
    EXPECT_FALSE(row->hidden);
    EXPECT_EQ(delegate.changes, 2);

    auto& labels = dynamic_cast<ColorDoubleDynProperty&>(*check.properties[0]);
    EXPECT_EQ(labels.key, "property.LabelColors");
    labels.closure1(KXColor(Qt::red));
    ASSERT_TRUE(row->nameTextColor.has_value());
    EXPECT_EQ(row->nameTextColor->light, QColor(Qt::red));
    EXPECT_FALSE(row->nameBackgroundColor || row->valueTextColor || row->valueBackgroundColor);
    // Passing no colour is not a reset: the closure leaves the red set before.
    labels.closure1(std::nullopt);
    ASSERT_TRUE(row->nameTextColor.has_value());
    EXPECT_EQ(row->nameTextColor->light, QColor(Qt::red));

    // Gone, the row is left alone by its handlers.
    row.reset();
    // The list in properties still owns check and labels, so their closures can be called. Had
    // they kept the line alive, hiding it here would bring the count to 3.
    check.closure(false);
    labels.closure2(KXColor(Qt::blue));
    EXPECT_EQ(delegate.changes, 2);
}

TEST(DualRowTest, ACopyHasAnEmptyKeyAndTheDefaultShare) {
    // Key, prefix and share get values other than the defaults, so that a copy which took them
    // over would fail below.
    DualRow source("name", std::string("key"), std::string("short"), std::string("overview"));
    source.value = "12";
    source.alternativeValue = "3";
    source.alternativeWidthPercent = 20;
    source.prefixName = "prefix";
    source.hidden = true;
    source.valueTextColor = KXColor(Qt::green);
    const DualRow copy = DualRow::copying(&source);
    EXPECT_TRUE(copy.key.empty());
    EXPECT_TRUE(copy.prefixName.empty());
    EXPECT_EQ(copy.alternativeWidthPercent, 50);
    EXPECT_EQ(copy.name, "name");
    EXPECT_EQ(copy.shortName, "short");
    EXPECT_EQ(copy.overview, "overview");
    EXPECT_EQ(copy.value, "12");
    EXPECT_EQ(copy.alternativeValue, "3");
    EXPECT_TRUE(copy.hidden);
    ASSERT_TRUE(copy.valueTextColor.has_value());
    EXPECT_EQ(copy.valueTextColor->light, QColor(Qt::green));
    // A null source is accepted and gives a blank line that is not hidden.
    const DualRow empty = DualRow::copying(nullptr);
    EXPECT_TRUE(empty.name.empty() && empty.shortName.empty() && empty.value.empty() && !empty.hidden);
}

TEST(DualRowItemTest, ShowsTheLabelAndTheValueInTheLinesBackgrounds) {
    test::tablesApplication();
    ColumnsDictionary columns;
    columns.append(DualRowItem::makeNameColumn(100));
    columns.append(DualRowItem::makeValueColumn(100));
    auto line = std::make_shared<DualRow>("Balance");
    line->value = "1,250.00";
    line->valueBackgroundColor = KXColor(Qt::yellow);
    auto row = DualRowItem::create(line, columns);
    EXPECT_EQ(row->cellItem(*columns.column(DualRowItem::kValueIdentifier))->stringValue(), "1,250.00");
    EXPECT_EQ(row->cellItem(*columns.column(DualRowItem::kNameIdentifier))->stringValue(), "Balance");
    EXPECT_EQ(row->dualRowObject(), line.get());
    EXPECT_EQ(row->valueBackgroundColor(), QColor(Qt::yellow));
    EXPECT_FALSE(row->nameBackgroundColor().has_value());
}

TEST(DualRowItemTest, ValueCellKeepsTheChoiceMadeAtConstructionAndBothKeysEncode) {
    test::tablesApplication();
    ColumnsDictionary both;
    both.append(DualRowItem::makeNameColumn(100));
    both.append(DualRowItem::makeValueColumn(100));
    auto empty = std::make_shared<DualRow>("Equity");
    auto row = DualRowItem::create(empty, both);
    empty->value = "900";
    row->updateCells();
    // The value was empty when the row was created, so the cell has no text even with 900 in the
    // line, and encode writes null rather than leaving the key out.
    EXPECT_FALSE(row->cellItem(*both.column(DualRowItem::kValueIdentifier))->stringValue().has_value());
    EXPECT_EQ(row->encode().dump(), R"({"name":"Equity","value":null})");

    // A value there at construction follows the line.
    auto filled = std::make_shared<DualRow>("Balance");
    filled->value = "10";
    auto live = DualRowItem::create(filled, both);
    filled->value = "12";
    filled->name = "Cash";
    EXPECT_TRUE(live->updateCells());
    EXPECT_EQ(live->encode().dump(), R"({"name":"Cash","value":"12"})");

    // No value column: the name shows, the row still encodes both keys.
    ColumnsDictionary nameOnly;
    nameOnly.append(DualRowItem::makeNameColumn(100));
    // The line holds Cash and 12 by now, so the new row starts from those; the value it encodes
    // has no column in nameOnly to come from.
    auto named = DualRowItem::create(filled, nameOnly);
    EXPECT_EQ(named->cellItem(*nameOnly.column(DualRowItem::kNameIdentifier))->stringValue(), "Cash");
    EXPECT_EQ(named->encode().dump(), R"({"name":"Cash","value":"12"})");
}

TEST(DualRowItemTest, ValueColourFollowsTheSignAndIsNeutralForZeroOrNoNumber) {
    test::tablesApplication();
    ColumnsDictionary columns;
    columns.append(DualRowItem::makeNameColumn(100));
    columns.append(DualRowItem::makeValueColumn(100));
    const Colors& colors = Colors::shared();
    // The colour follows the number in the text, past grouping commas and a currency after it:
    // 1,250.00 USD is positive, 0.00 USD neutral. Text with no number counts as neutral.
    const std::pair<const char*, QColor> cases[] = {
        {"12.5", colors.toolbarWidgetPositiveColor()},
        {"1,250.00", colors.toolbarWidgetPositiveColor()},
        {"-0.01", colors.toolbarWidgetNegativeColor()},
        {"0", colors.toolbarWidgetNeutralColor()},
        {"0.00", colors.toolbarWidgetNeutralColor()},
        {"n/a", colors.toolbarWidgetNeutralColor()},
        {"", colors.toolbarWidgetNeutralColor()},
        // Account figures carry their currency.
        {"-20.25 USD", colors.toolbarWidgetNegativeColor()},
        {"1,250.00 USD", colors.toolbarWidgetPositiveColor()},
        {"0.00 USD", colors.toolbarWidgetNeutralColor()},
    };
    for (const auto& [text, colour] : cases) {
        // Each text gets its own line, filled before create, because a value added to an empty
        // line later does not reach its cell.
        auto line = std::make_shared<DualRow>("P/L");
        line->value = text;
        EXPECT_EQ(DualRowItem::create(line, columns)->valueColor(), colour) << text;
    }
}

} // namespace
} // namespace quantelo
