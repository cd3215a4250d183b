/*
 * Drives a ColoringMethodTable through a small subclass with one text field per row, and checks
 * how edits, selection, focus, buttons and archives act on its rules. The fixture loads three
 * rules and stores each list given to rulesChangedHandler in told, so a test sees both whether a
 * change was reported and what the full list then was. Selection is the gate: the same report or
 * focus request is accepted or refused depending on the selected row.
 */
#include "../TableTestSupport.h"

#include "tables/cells/ColoringMethodTable.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

// A rule editor whose rows hold one condition field.
class ConditionRulesTable : public ColoringMethodTable {
public:
    // Records the flag and leaves the rules alone, so a test can see which button called: true for
    // remove, false for add.
    void segmentAction(QTableWidget& /*tableView*/, bool remove) override { segments.push_back(remove); }
    ColoringMethodTableCell* viewForRow(int /*row*/) override {
        auto* cell = new ColoringMethodTableCell;
        // The field is a child of the cell, so Qt deletes it together with the cell, and findChild
        // can reach it.
        new QLineEdit(cell);
        return cell;
    }
    int heightOfRow(int /*row*/) override { return 24; }

    ColoringMethodTableCell* cell(int row) const {
        return static_cast<ColoringMethodTableCell*>(tableView()->cellWidget(row, 0));
    }
    std::vector<bool> segments;
};

ColoringRule coloringRuleFor(ComparationType type, const std::string& condition) {
    return ColoringRule{type, condition, QColor(Qt::red), QColor(10, 20, 30, 40)};
}

class ColoringMethodTableTest : public ::testing::Test {
protected:
    ColoringMethodTableTest() {
        test::tablesApplication();
        table.coloringRules = {coloringRuleFor(ComparationType::greater, "10"),
                               coloringRuleFor(ComparationType::less, "0"),
                               coloringRuleFor(ComparationType::notEqual, "5")};
        table.rulesChangedHandler = [this](const std::vector<ColoringRule>& rules) { told.push_back(rules); };
        // Rows are built from coloringRules here, so the rules are assigned first.
        table.reloadData();
    }

    // Made before the widgets below.
    QApplication& application = test::tablesApplication();
    ConditionRulesTable table;
    std::vector<std::vector<ColoringRule>> told;
};

TEST_F(ColoringMethodTableTest, AnEditReplacesTheSelectedRowsRule) {
    EXPECT_FALSE(table.allowsMultipleSelection);
    EXPECT_EQ(table.tableView()->rowCount(), 3);
    EXPECT_EQ(table.tableView()->rowHeight(2), 24);

    // Nothing selected: a row's report changes no rule.
    table.cell(1)->rule.condition = "-1";
    // The cell edits a rule of its own, so the refused report leaves "0" in the table's list. The
    // "-1" stays in the cell, which is why the report after selectRow(1) delivers it without
    // another edit.
    table.cell(1)->ruleEdited();
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(table.coloringRules[1].condition, "0");

    table.selectRow(1);
    table.cell(1)->ruleEdited();
    ASSERT_EQ(told.size(), 1U);
    ASSERT_EQ(told[0].size(), 3U);
    EXPECT_EQ(told[0][1].condition, "-1");
    EXPECT_EQ(told[0][0].condition, "10");
    EXPECT_EQ(told[0][2].condition, "5");
}

TEST_F(ColoringMethodTableTest, OnlyTheSelectedRowsWidgetsTakeTheFocus) {
    auto* field = table.cell(0)->findChild<QLineEdit*>();
    EXPECT_FALSE(table.admitsFirstResponder(field));
    table.selectRow(0);
    EXPECT_TRUE(table.admitsFirstResponder(field));
    EXPECT_TRUE(table.admitsFirstResponder(table.cell(0)));
    EXPECT_FALSE(table.admitsFirstResponder(table.cell(2)->findChild<QLineEdit*>()));
    // Admission follows the current selection: the field accepted a moment ago is refused again
    // once nothing is selected.
    table.tableView()->clearSelection();
    EXPECT_FALSE(table.admitsFirstResponder(field));

    // A press into an unselected row's field selects that row first.
    auto* other = table.cell(2)->findChild<QLineEdit*>();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), other->mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the press before it returns, so the selection can be checked at once.
    QApplication::sendEvent(other, &press);
    EXPECT_EQ(table.selectedRow(), 2);
    EXPECT_TRUE(table.admitsFirstResponder(other));

    table.removeButton()->click();
    table.addButton()->click();
    // Segment 5 matches neither button and must record nothing, so the list below holds just the
    // two clicks in their order.
    table.segmentControlAction(5);
    EXPECT_EQ(table.segments, (std::vector<bool>{true, false}));
}

TEST_F(ColoringMethodTableTest, ArchiveKeepsTheRulesInOrder) {
    const auto archive = table.encode();
    ASSERT_TRUE(archive.at(ColoringMethodTable::kRulesKey).is_array());
    ConditionRulesTable restored;
    restored.restore(archive);
    EXPECT_EQ(restored.coloringRules, table.coloringRules);

    for (const char* broken : {R"({})", R"({"com.coloring.table.rules.key": {}})",
                               R"({"com.coloring.table.rules.key": [{"condition": "1"}]})"}) {
        // On the first pass restored still holds three rules from the good archive, so an empty
        // list proves that a failed restore clears old rules. The inputs are a missing key, an
        // object in place of the array, and an entry with nothing but a condition.
        restored.restore(nlohmann::ordered_json::parse(broken));
        EXPECT_TRUE(restored.coloringRules.empty()) << broken;
    }
}

} // namespace
} // namespace quantelo
