/*
 * Drives a DynPropertyTableView without a visible window and checks what its model, its buttons
 * and its owner report. CheckRows supplies check-list properties and counts their callbacks, while
 * RecordingTableOwner stores what the table sends through propertyTableDelegate. Each test hands
 * over a list with setDynProperties, calls reloadData, then acts through the select-all box or the
 * item model and reads the result back from the table, the properties and the recorder. Recorders
 * and rows are declared before the table, so they outlive the raw pointers to them.
 */
#include "properties/editors/DynPropertyTableView.h"
#include "properties/model/CheckListDynProperty.h"
#include "properties/model/GroupDynProperty.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

QApplication& tableViewApplication() { return test::testApplication(); }

// Records what the table tells its owner.
struct RecordingTableOwner : DynPropertyTableViewDelegate {
    // One entry per call, so the size tells how often the owner was told and the entry holds the
    // whole order at that moment.
    std::vector<DynPropertyList> reorders;
    std::vector<std::string> selected;
    void dynPropertiesDidReorder(DynPropertyTableView&, const DynPropertyList& properties) override {
        reorders.push_back(properties);
    }
    void dynPropertyDidSelect(DynPropertyTableView&, const std::shared_ptr<DynProperty>& property) override {
        selected.push_back(property->key.value_or(""));
    }
};

// Check-list rows named by their keys, with a count of callback calls.
struct CheckRows {
    DynPropertyList list;
    std::map<std::string, int> calls;

    // The label falls back to the key when none is given. The callback captures this CheckRows
    // object by address, so it must stay where it is, neither moved nor copied, for as long as its
    // properties can still fire.
    void add(const std::string& key, bool on, const char* label = nullptr) {
        list.push_back(std::make_shared<CheckListDynProperty>(
            on, key, label ? std::string(label) : key, EPropertyGroupID::column, EPropertySubGroupID::general,
            [this, key](bool) { ++calls[key]; }));
    }
};

// Reduces a list to its keys so that two orders can be compared as plain strings; a property
// without a key shows up as an empty string.
std::vector<std::string> keysOf(const DynPropertyList& list) {
    std::vector<std::string> keys;
    for (const auto& property : list) {
        keys.push_back(property->key.value_or(""));
    }
    return keys;
}

TEST(DynPropertyTableView, SelectAllIsTriStateAndAMixedClickTurnsEverythingOn) {
    tableViewApplication();
    auto group = std::make_shared<GroupDynProperty>(DynProperty::Init{.key = "g", .label = "Group"});
    struct Case {
        const char* name;
        std::vector<bool> values;
        bool withGroup;
        Qt::CheckState state;
    };
    // Only check-list rows count towards the state: two on and one off stay mixed with a group row
    // beside them, and a list holding nothing but a group reads like an empty one. With no
    // check-list row at all, nothing is off, so the box is checked.
    const Case cases[] = {
        {"all on", {true, true}, false, Qt::Checked},
        {"none on", {false, false, false}, false, Qt::Unchecked},
        {"two on, one off", {true, true, false}, true, Qt::PartiallyChecked},
        {"empty list", {}, false, Qt::Checked},
        {"no check-list rows", {}, true, Qt::Checked},
    };
    for (const Case& c : cases) {
        CheckRows rows;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            rows.add("c" + std::to_string(i), c.values[i]);
        }
        if (c.withGroup) {
            rows.list.push_back(group);
        }
        DynPropertyTableView table;
        table.setTableMask(PropertyTabTableMask::selectAll);
        table.setDynProperties(rows.list);
        table.reloadData();
        EXPECT_EQ(table.selectAllCheckmark()->checkState(), c.state) << c.name;
    }

    // A click on the mixed box: every value on, each callback once.
    CheckRows rows;
    rows.add("a", true);
    rows.add("b", true);
    rows.add("c", false);
    rows.list.push_back(group);
    DynPropertyTableView table;
    table.setDynProperties(rows.list);
    table.reloadData();
    // The box starts mixed, with a and b on and c off. The click must end in checked, not
    // unchecked, which is why c turns on while a and b keep their value and still get their
    // callback.
    table.selectAllCheckmark()->click();
    EXPECT_EQ(table.selectAllCheckmark()->checkState(), Qt::Checked);
    for (const char* key : {"a", "b", "c"}) {
        EXPECT_EQ(rows.calls[key], 1) << key;
        // The key's letter gives the row: 'a' is 0, 'b' is 1, 'c' is 2. The group sits behind them
        // at 3, so the cast never meets it.
        EXPECT_TRUE(std::static_pointer_cast<CheckListDynProperty>(rows.list[key[0] - 'a'])->value()) << key;
    }
    // A click that leaves the box off turns every value off.
    table.selectAllCheckmark()->click();
    EXPECT_EQ(table.selectAllCheckmark()->checkState(), Qt::Unchecked);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(std::static_pointer_cast<CheckListDynProperty>(rows.list[i])->value());
    }
    // One row's own box brings the select-all box back to mixed.
    const QModelIndex first = table.tableView()->model()->index(0, 0);
    // Goes through the model, as a click on the row's own box would. All three values are off at
    // this point, so turning on row 0 leaves one of three on.
    table.tableView()->model()->setData(first, Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(std::static_pointer_cast<CheckListDynProperty>(rows.list[0])->value());
    EXPECT_EQ(table.selectAllCheckmark()->checkState(), Qt::PartiallyChecked);
}

TEST(DynPropertyTableView, ADroppedRowMovesAndTheOwnerHearsTheNewOrder) {
    tableViewApplication();
    CheckRows rows;
    for (const char* key : {"r0", "r1", "r2", "r3", "r4"}) {
        rows.add(key, true);
    }
    RecordingTableOwner owner;
    DynPropertyTableView table;
    table.propertyTableDelegate = &owner;
    table.setTableMask(PropertyTabTableMask::dragAndDrop);
    table.setDynProperties(rows.list);
    table.reloadData();
    QAbstractItemModel* model = table.tableView()->model();
    // Asks the model for the drag data of one row. The caller owns what mimeData returns, hence
    // the unique_ptr; null means the row may not be dragged.
    auto drag = [&](int row) { return std::unique_ptr<QMimeData>(model->mimeData({model->index(row, 0)})); };

    struct Case {
        int from;
        int onto;
        std::vector<std::string> order;
        int selectedRow;
    };
    // The cases share one table, so the second starts from the order the first left behind.
    // Dragging 2 onto 4 takes r2 out, then puts it in front of r4, at index 3; the second case
    // picks it up there.
    const Case cases[] = {
        {2, 4, {"r0", "r1", "r3", "r2", "r4"}, 4}, // lands one above the drop row
        {3, 1, {"r0", "r2", "r1", "r3", "r4"}, 1}, // r2 (now at 3) back up to 1
    };
    for (const Case& c : cases) {
        auto data = drag(c.from);
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->hasFormat("com.property.tab.view.controller.drag.and.drop.type"));
        // Cleared before the drop so that the count below covers this move alone.
        owner.reorders.clear();
        ASSERT_TRUE(model->dropMimeData(data.get(), Qt::MoveAction, c.onto, 0, {}));
        EXPECT_EQ(keysOf(table.dynProperties()), c.order);
        ASSERT_EQ(owner.reorders.size(), 1u);
        EXPECT_EQ(keysOf(owner.reorders.front()), c.order);
        EXPECT_EQ(table.tableView()->selectionModel()->currentIndex().row(), c.selectedRow);
    }

    // Refused: row 0 under select-all, any row without dragging, a foreign drop.
    table.setTableMask({PropertyTabTableMask::selectAll, PropertyTabTableMask::dragAndDrop});
    EXPECT_EQ(drag(0), nullptr);
    EXPECT_NE(drag(1), nullptr);
    table.setTableMask({});
    EXPECT_EQ(drag(1), nullptr);
    // Plain text carries none of the table's own drag format, so even a text that equals a row key
    // must leave the order untouched.
    QMimeData foreign;
    foreign.setText("r1");
    const auto before = keysOf(table.dynProperties());
    EXPECT_FALSE(table.acceptDrop(&foreign, 3));
    EXPECT_EQ(keysOf(table.dynProperties()), before);
}

TEST(DynPropertyTableView, SeparatorsAreThinAndUnselectableAndTheBarsFollowTheMask) {
    tableViewApplication();
    CheckRows rows;
    rows.add("a", true);
    // The label, not the key or the type, makes this row a separator. It still takes up a row
    // index, so "b" is row 2.
    rows.add("sep", true, "SEPARATOR_ITEM_IDENTIFIER");
    rows.add("b", true);
    RecordingTableOwner owner;
    DynPropertyTableView table;
    table.propertyTableDelegate = &owner;
    table.setDynProperties(rows.list);
    // Set before reloadData, which consumes the request: it selects the row, tells the owner and
    // puts the index back to -1, so a later reload does not select it again.
    table.selectedIndex = 2;
    table.reloadData();
    EXPECT_EQ(owner.selected, std::vector<std::string>{"b"}) << "the requested row, once";
    EXPECT_EQ(table.selectedIndex, -1);
    QAbstractItemModel* model = table.tableView()->model();
    EXPECT_EQ(model->data(model->index(1, 0), Qt::SizeHintRole).toSize().height(), 2);
    EXPECT_EQ(model->data(model->index(0, 0), Qt::SizeHintRole).toSize().height(), 18);
    EXPECT_FALSE(model->flags(model->index(1, 0)) & Qt::ItemIsSelectable);
    EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsSelectable);

    EXPECT_TRUE(table.removeButton()->isEnabled());
    // Shrinks the list from three rows to one; the button's state is read after the reload.
    table.setDynProperties({rows.list.front()});
    table.reloadData();
    EXPECT_FALSE(table.removeButton()->isEnabled()) << "one row left: nothing to remove";

    // Each mask replaces the one before, so the bar shown by the first call has to be hidden again
    // by the second.
    table.setTableMask(PropertyTabTableMask::tableControls);
    EXPECT_FALSE(table.tableViewControlsContainer()->isHidden());
    EXPECT_TRUE(table.selectAllContainer()->isHidden());
    table.setTableMask(PropertyTabTableMask::selectAll);
    EXPECT_TRUE(table.tableViewControlsContainer()->isHidden());
    EXPECT_FALSE(table.selectAllContainer()->isHidden());
}

} // namespace
} // namespace quantelo
