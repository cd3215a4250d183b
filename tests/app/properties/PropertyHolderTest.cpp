/*
 * Tries the property model on small hand-made lists. Tab order, the common state of check lists
 * and value copying are checked directly on properties. The last test sends them through a
 * PropertyManager, which collects rows into a PropertyObject under their storage keys and applies
 * such an object back onto rows. Properties are held by shared pointers, so results are read from
 * the very instances the functions changed.
 */
#include "properties/model/CheckListDynProperty.h"
#include "properties/model/GroupDynProperty.h"
#include "properties/model/IProperty.h"
#include "properties/model/PropertyManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace quantelo {
namespace {

using Group = EPropertyGroupID;

// The key is the same for each group, so the tab order can depend on nothing but the group ID.
std::shared_ptr<DynProperty> inGroup(Group group) {
    return std::make_shared<GroupDynProperty>(DynProperty::Init{.key = "k", .groupID = group});
}

// view is in the list twice but gives one tab, and hidden gives none. A group without a weight
// still has a rank: with view at 1000 the unlisted general stays first, and row at 1001 gets ahead
// of it. The other unlisted groups keep their raw-value order.
TEST(PropertyHolder, TabsFollowGroupPriorities) {
    const DynPropertyList properties = {
        inGroup(Group::row),  inGroup(Group::column),  inGroup(Group::colors), inGroup(Group::hidden),
        inGroup(Group::view), inGroup(Group::general), inGroup(Group::view)};
    struct Case {
        const char* holder;
        std::optional<GroupPriorities> priorities;
        std::vector<Group> tabs;
    };
    const Case cases[] = {
        {"no weights: raw-value order",
         std::nullopt,
         {Group::general, Group::view, Group::column, Group::row, Group::colors}},
        {"account details",
         GroupPriorities{{Group::view, 1000}, {Group::colors, 999}, {Group::column, 998}, {Group::row, 997}},
         {Group::general, Group::view, Group::colors, Group::column, Group::row}},
        {"one group raised",
         GroupPriorities{{Group::row, 1001}},
         {Group::row, Group::general, Group::view, Group::column, Group::colors}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(propertyGroupTabOrder(properties, c.priorities), c.tabs) << c.holder;
    }
}

TEST(PropertyHolder, SelectAllSetsEveryCheckListRowButNotTheirChildren) {
    // Sized before the callbacks exist: they write to told[i] through a reference to the vector,
    // so it also has to outlive the rows.
    std::vector<std::vector<bool>> told(3);
    DynPropertyList rows;
    for (int i = 0; i < 3; ++i) {
        // Row 1 alone starts on, which makes the first reading mixed. Selecting all still runs its
        // callback, although its value does not change.
        auto row = std::make_shared<CheckListDynProperty>(i == 1, "row" + std::to_string(i), "Row",
                                                          Group::column, EPropertySubGroupID::general,
                                                          [&told, i](bool on) { told[i].push_back(on); });
        row->properties.push_back(std::make_shared<CheckListDynProperty>(
            false, "child", "Child", Group::column, EPropertySubGroupID::general));
        rows.push_back(row);
    }
    rows.push_back(inGroup(Group::column)); // not a check list
    EXPECT_EQ(checkListSelection(rows), CheckListSelection::mixed);
    EXPECT_TRUE(told[1].empty()) << "construction tells nobody";

    selectAllCheckLists(rows, true);
    EXPECT_EQ(checkListSelection(rows), CheckListSelection::on);
    for (const auto& calls : told) {
        EXPECT_EQ(calls, std::vector<bool>{true});
    }
    // The cast is valid for the first three rows; the fourth is the group.
    for (int i = 0; i < 3; ++i) {
        const auto& row = static_cast<const CheckListDynProperty&>(*rows[i]);
        EXPECT_FALSE(static_cast<const CheckListDynProperty&>(*row.properties[0]).value());
    }
    selectAllCheckLists(rows, false);
    EXPECT_EQ(checkListSelection(rows), CheckListSelection::off);
    EXPECT_EQ(checkListSelection({}), CheckListSelection::on);
}

TEST(PropertyHolder, CopyingValuesGoesByClass) {
    auto checked =
        std::make_shared<CheckListDynProperty>(true, "a", "A", Group::general, EPropertySubGroupID::general);
    int calls = 0;
    // The counter adds 1 for on and 100 for off, so a total of 1 proves a single call with true.
    auto target =
        std::make_shared<CheckListDynProperty>(false, "b", "B", Group::view, EPropertySubGroupID::view,
                                               [&calls](bool on) { calls += on ? 1 : 100; });
    target->copyValue(*checked);
    EXPECT_TRUE(target->value());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(target->key, "b") << "only the value is copied";
    EXPECT_EQ(target->groupID, Group::view);

    // Neither copy changes its target or runs a callback: a group takes nothing over from another
    // group, and a check list takes nothing from a group.
    auto group = inGroup(Group::view);
    group->copyValue(*inGroup(Group::row));
    target->copyValue(*group);
    EXPECT_EQ(group->groupID, Group::view);
    EXPECT_TRUE(target->value());
    EXPECT_EQ(calls, 1);
}

TEST(PropertyHolder, TwoPropertiesOfOneStorageKeyShareTheStoredValue) {
    auto first = std::make_shared<CheckListDynProperty>(false, "same", "A", Group::general,
                                                        EPropertySubGroupID::general);
    auto second = std::make_shared<CheckListDynProperty>(true, "same", "B", Group::general,
                                                         EPropertySubGroupID::general);
    PropertyManager manager;
    PropertyObject object;
    // Both rows give the storage key "samegroupID: 0 subGroupId:0"; the label is no part of it.
    // The second therefore replaces the first in the map.
    EXPECT_TRUE(manager.makePropertyObject({first, second}, object));
    EXPECT_EQ(object.keyValueProperties.size(), 1u);
    EXPECT_EQ(object.keyValueProperties.begin()->second.dynProperty, second) << "the later one is stored";
    EXPECT_FALSE(manager.makePropertyObject({}, object));

    auto stored = std::make_shared<CheckListDynProperty>(true, "same", "", Group::general,
                                                         EPropertySubGroupID::general);
    PropertyObject decoded;
    // Applying goes from one entry to both rows. first is the telling one, as it has to turn from
    // false to true.
    decoded.keyValueProperties["samegroupID: 0 subGroupId:0"].dynProperty = stored;
    manager.applyPropertyObject(decoded, {first, second}, false);
    EXPECT_TRUE(first->value());
    EXPECT_TRUE(second->value());
}

} // namespace
} // namespace quantelo
