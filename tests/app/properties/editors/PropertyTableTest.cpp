/*
 * Checks a property whose value is a list of records, together with the table widget that edits
 * it. A fixture builds the property around recording callbacks; the tests click the table's
 * buttons or call the property, then compare the row count, the property's val and the recorded
 * lists. A record carries only a kind and a number, which is enough to tell which row was added,
 * removed or turned away. The last test leaves the widget out and checks how the properties encode
 * and how stored rows are read and written back.
 */
#include "properties/editors/PropertyTable.h"

#include "properties/kinds/LevelsTableDynProperty.h"
#include "properties/kinds/PointsTableDynProperty.h"
#include "properties/kinds/StringDynProperty.h"
#include "properties/model/DynPropertyEncoder.h"
#include "support/TestApplication.h"

#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

namespace quantelo {
namespace {

// A level or a point of a drawing tool, as the tools' records write themselves.
class TestRecord final : public PropertyTableRecord {
public:
    TestRecord(std::string kind, double number) : kind_(std::move(kind)), number(number) {}
    std::string_view recordKind() const override { return kind_; }
    // A point writes its number with a second coordinate fixed at 2.0, so point(5) gives {"point":
    // [5.0, 2.0]}. Every other kind writes the level form.
    nlohmann::json toJson() const override {
        return kind_ == "point" ? nlohmann::json{{"point", {number, 2.0}}}
                                : nlohmann::json{{"screenPoints", false}, {"level", number}};
    }
    std::string kind_;
    double number;
};

std::shared_ptr<PropertyTableRecord> level(double number) {
    return std::make_shared<TestRecord>("level", number);
}
std::shared_ptr<PropertyTableRecord> point(double number) {
    return std::make_shared<TestRecord>("point", number);
}

// A row property with a text field; none for a record numbered 0.
std::shared_ptr<DynProperty> rowFor(const std::shared_ptr<PropertyTableRecord>& record) {
    // The downcast is unchecked; it holds because the records in these lists come from level() and
    // point(), which both build a TestRecord.
    const double number = static_cast<const TestRecord&>(*record).number;
    if (number == 0) {
        return nullptr;
    }
    auto row = std::make_shared<StringDynProperty>(
        std::to_string(number),
        DynProperty::Init{.key = "level", .label = "level", .groupID = EPropertyGroupID::fibonacci});
    // The title drops the decimals that std::to_string puts in the row's value: number 1 gives the
    // value "1.000000" and the title "Level 1".
    row->title = "Level " + std::to_string(static_cast<int>(number));
    return row;
}

// The callbacks capture this, so a fixture must stay where it was constructed for as long as its
// property may call them. A copy would share the property, whose callbacks still write to the
// first fixture.
struct LevelsFixture {
    std::vector<PropertyTableRecords> changes;
    // What the add callback hands out. It is null until a test sets it, which gives the case of an
    // add that yields no record.
    std::shared_ptr<PropertyTableRecord> next;
    std::shared_ptr<LevelsTableDynProperty> property;

    explicit LevelsFixture(PropertyTableRecords rows, bool withAdd = true, bool withChange = true) {
        // A callback left out stays an empty std::function, and that is how the property gets to
        // know that it is missing.
        std::function<std::shared_ptr<PropertyTableRecord>()> add;
        std::function<void(const PropertyTableRecords&)> change;
        if (withAdd) {
            add = [this] { return next; };
        }
        if (withChange) {
            // Stores the whole list on each call, so the size of changes counts the callbacks and
            // each entry keeps the list as it was then.
            change = [this](const PropertyTableRecords& list) { changes.push_back(list); };
        }
        property = std::make_shared<LevelsTableDynProperty>(std::move(rows), "fib table",
                                                            EPropertyGroupID::fibonacci,
                                                            EPropertySubGroupID::view, &rowFor, add, change);
    }

    // The cast to a reference throws std::bad_cast when the view is of another class, so a test
    // fails there instead of going on with a wrong table.
    PropertyTable& table() { return dynamic_cast<PropertyTable&>(*property->presentationView()); }
};

TEST(PropertyTableTest, EditableOnlyWithBothCallbacksAndSizedAsTheRow) {
    test::testApplication();
    struct Case {
        bool add;
        bool change;
        bool editable;
    };
    // Leaving out either callback is enough to make the table read-only; the size stays 500 by 440
    // in all three cases.
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        LevelsFixture fixture({level(1)}, c.add, c.change);
        EXPECT_EQ(fixture.property->editable(), c.editable);
        PropertyTable& table = fixture.table();
        EXPECT_EQ(table.buttonBar() != nullptr, c.editable) << "a read-only table has no bar";
        EXPECT_EQ(table.size(), QSize(500, 440));
    }
    EXPECT_EQ(LevelsFixture({}).property->height, 440);
    EXPECT_FALSE(LevelsFixture({}).property->title.has_value());
}

TEST(PropertyTableTest, RowsAddAndRemoveThroughTheProperty) {
    test::testApplication();
    LevelsFixture fixture({level(1), level(2)});
    PropertyTable& table = fixture.table();
    ASSERT_EQ(table.tableView->rowCount(), 2);

    // An add without a record adds nothing and tells nobody.
    table.addButton()->click();
    EXPECT_EQ(table.tableView->rowCount(), 2);
    EXPECT_TRUE(fixture.changes.empty());

    fixture.next = level(3);
    table.addButton()->click();
    EXPECT_EQ(table.tableView->rowCount(), 3);
    ASSERT_EQ(fixture.changes.size(), 1U);
    // Fatal on purpose, as are the other size checks that come before an index: val[2] must exist
    // before it is read.
    ASSERT_EQ(fixture.property->val.size(), 3U);
    // The elements are shared pointers, so equality here means the same record objects in the same
    // order, not records with equal contents.
    EXPECT_EQ(fixture.property->val, fixture.changes[0]);
    EXPECT_EQ(fixture.property->val[2], fixture.next);

    // Remove without a selection does nothing.
    table.tableView->clearSelection();
    table.removeButton()->click();
    EXPECT_EQ(table.tableView->rowCount(), 3);
    EXPECT_EQ(fixture.changes.size(), 1U);

    // Row 0 holds level 1. Once it is gone, level 2 moves up to index 0, which the last check
    // reads.
    table.tableView->selectRow(0);
    table.removeButton()->click();
    EXPECT_EQ(table.tableView->rowCount(), 2);
    ASSERT_EQ(fixture.changes.size(), 2U);
    ASSERT_EQ(fixture.property->val.size(), 2U);
    EXPECT_EQ(static_cast<const TestRecord&>(*fixture.property->val[0]).number, 2);
}

TEST(PropertyTableTest, CellsComeFromThePresenterAndKeepEachPropertyOnce) {
    test::testApplication();
    // rowFor gives null for the level 0 in the middle, so three rows yield only two properties and
    // row 1 has no cell widgets.
    LevelsFixture fixture({level(1), level(0), level(2)});
    PropertyTable& table = fixture.table();
    // The row without a property counts, and is empty.
    EXPECT_EQ(table.tableView->rowCount(), 3);
    EXPECT_EQ(table.tableView->cellWidget(1, 0), nullptr);
    EXPECT_EQ(table.tableView->cellWidget(1, 1), nullptr);
    ASSERT_NE(table.tableView->cellWidget(0, 1), nullptr);
    EXPECT_EQ(table.properties.size(), 2U);

    // The same properties after a reload are not kept again.
    auto kept = std::make_shared<StringDynProperty>("x", DynProperty::Init{.key = "k"});
    LevelsTableDynProperty::ViewClosure same = [kept](const auto&) { return kept; };
    fixture.property->viewClosure = same;
    table.reloadData();
    table.reloadData();
    EXPECT_EQ(table.properties.size(), 3U);
}

TEST(PropertyTableTest, TheListFollowsTheTableAndCopies) {
    test::testApplication();
    LevelsFixture fixture({});
    // Three rows handed over: val takes them in order, one callback.
    const PropertyTableRecords three = {level(3), level(1), level(2)};
    fixture.property->valuesChanged(three);
    EXPECT_EQ(fixture.property->val, three);
    EXPECT_EQ(fixture.changes.size(), 1U);
    // A row of another kind empties the whole list.
    fixture.property->valuesChanged({level(1), point(1)});
    EXPECT_TRUE(fixture.property->val.empty());
    EXPECT_EQ(fixture.changes.size(), 2U);

    // Copy replaces the list and calls back, even when it is equal.
    LevelsTableDynProperty other(three, "fib table", EPropertyGroupID::fibonacci, EPropertySubGroupID::view);
    fixture.property->copyValue(other);
    fixture.property->copyValue(other);
    EXPECT_EQ(fixture.property->val, three);
    EXPECT_EQ(fixture.changes.size(), 4U);
    // A points table is another class.
    PointsTableDynProperty points({point(1)}, "", EPropertyGroupID::points, EPropertySubGroupID::view);
    // The copy from another class is ignored as a whole: the list stays as it was and no callback
    // comes, so the count remains at 4.
    fixture.property->copyValue(points);
    EXPECT_EQ(fixture.property->val, three);
    EXPECT_EQ(fixture.changes.size(), 4U);
    EXPECT_EQ(fixture.property->newValue(), nullptr);
}

TEST(PropertyTableTest, PointsEncodeInOrderAndStoredRowsWriteBackUnchanged) {
    // Sums the row numbers that the presenter receives, so a call for row 4 shows as 4 and a call
    // that never happens leaves the sum alone.
    int positions = 0;
    auto points = std::make_shared<PointsTableDynProperty>(
        PropertyTableRecords{point(5), point(7)}, "", EPropertyGroupID::points, EPropertySubGroupID::view,
        [&positions](const auto&, int row) {
            positions += row;
            return nullptr;
        });
    nlohmann::json out;
    points->encode(out);
    EXPECT_EQ(out, (nlohmann::json{{"value", {{{"point", {5.0, 2.0}}}, {{"point", {7.0, 2.0}}}}},
                                   {"key", ""},
                                   {"groupID", 21}}));
    EXPECT_EQ(points->propertyForValue(point(1), 4), nullptr);
    // This also shows that encoding presented no rows, as rows 0 and 1 would have added 1 to the
    // sum.
    EXPECT_EQ(positions, 4) << "the points table passes the row";
    EXPECT_EQ(points->propertyForValue(level(1), 4), nullptr);
    EXPECT_EQ(positions, 4) << "a record of another kind is not presented";

    // Rows this program reads no further go back as they were stored.
    const nlohmann::json stored = {
        {"type", "LevelsTableDynProperty"},
        {"dynProperty",
         {{"value", {{{"screenPoints", true}, {"level", 0.618}, {"extra", "kept"}}}},
          {"key", "fib table"},
          {"groupID", 24}}}};
    const DynPropertyEncoder read = DynPropertyEncoder::fromJson(stored);
    ASSERT_NE(read.dynProperty, nullptr);
    EXPECT_EQ(read.dynProperty->className(), "LevelsTableDynProperty");
    // The "extra" key must survive the round trip. JSON objects compare by content here, so the
    // order of the keys plays no part.
    EXPECT_EQ((DynPropertyEncoder{read.dynProperty, {}}.toJson()), stored);
    // Without "value" nothing is read.
    EXPECT_EQ(LevelsTableDynProperty::decode({{"key", "fib table"}, {"groupID", 24}}), nullptr);
    // A "value" that is present but is not an array is refused as well.
    EXPECT_EQ(PointsTableDynProperty::decode({{"value", 1}, {"key", ""}, {"groupID", 21}}), nullptr);
}

} // namespace
} // namespace quantelo
