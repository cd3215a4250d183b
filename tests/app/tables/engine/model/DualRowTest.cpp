#include "../../TableTestSupport.h"

#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/model/CheckListDynProperty.h"
#include "tables/engine/model/ColumnsDictionary.h"
#include "tables/engine/model/DualRowItem.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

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
    labels.closure1(std::nullopt);
    ASSERT_TRUE(row->nameTextColor.has_value());
    EXPECT_EQ(row->nameTextColor->light, QColor(Qt::red));

    // Gone, the row is left alone by its handlers.
    row.reset();
    check.closure(false);
    labels.closure2(KXColor(Qt::blue));
    EXPECT_EQ(delegate.changes, 2);
}

TEST(DualRowTest, ACopyHasAnEmptyKeyAndTheDefaultShare) {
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
    auto row = RowItem::make<DualRowItem>(&columns, line);
    EXPECT_EQ(row->cellItem(*columns.column(DualRowItem::kValueIdentifier))->stringValue(), "1,250.00");
    EXPECT_EQ(row->cellItem(*columns.column(DualRowItem::kNameIdentifier))->stringValue(), "Balance");
    EXPECT_EQ(row->dualRowObject(), line.get());
    EXPECT_EQ(row->valueBackgroundColor(), QColor(Qt::yellow));
    EXPECT_FALSE(row->nameBackgroundColor().has_value());
}

} // namespace
} // namespace quantelo
