/*
 * Provides a property holder with three top-level rows, two of them with a child, for the manager
 * tests. The constructor gives the check lists one common initial value, and tests change single
 * rows through the public pointers. getProperties hands the top level to the manager, and the
 * hooks write their names into calls.
 */
#pragma once

#include "properties/model/CheckListDynProperty.h"
#include "properties/model/GroupDynProperty.h"
#include "properties/model/IProperty.h"

#include <memory>
#include <string>
#include <vector>

namespace quantelo::test {

// A holder with one of each shape: a column check list with a child, a group
// with a child and a plain flag. Records the hooks the manager calls.
class TestSettingsHolder : public IProperty {
public:
    // Gives holderClassName(), whose "TestSettingsHolder" becomes part of the stored files' names.
    QUANTELO_PROPERTY_HOLDER(TestSettingsHolder)

    explicit TestSettingsHolder(bool initial = true) {
        column = std::make_shared<CheckListDynProperty>(
            initial, "col.price", "Price", EPropertyGroupID::column, EPropertySubGroupID::general);
        columnBold = std::make_shared<CheckListDynProperty>(
            initial, "col.price.bold", "Bold", EPropertyGroupID::column, EPropertySubGroupID::general);
        column->properties.push_back(columnBold);
        line = std::make_shared<GroupDynProperty>(
            DynProperty::Init{.key = "line", .groupID = EPropertyGroupID::view});
        lineVisible = std::make_shared<CheckListDynProperty>(
            initial, "line.visible", "Visible", EPropertyGroupID::view, EPropertySubGroupID::general);
        line->properties.push_back(lineVisible);
        flag = std::make_shared<CheckListDynProperty>(initial, "flag", "Flag", EPropertyGroupID::general,
                                                      EPropertySubGroupID::trading);
    }

    // The two children are reached through their parents' properties; listed here they would be
    // top-level rows as well.
    DynPropertyList getProperties() override { return {column, line, flag}; }
    void propertiesWillLoad() override { calls.push_back("willLoad"); }
    void propertiesDidLoad() override { calls.push_back("didLoad"); }
    void propertiesDidChange() override { calls.push_back("didChange"); }

    std::shared_ptr<CheckListDynProperty> column, columnBold, lineVisible, flag;
    std::shared_ptr<GroupDynProperty> line;
    // In call order, so tests can check that willLoad comes before didLoad.
    std::vector<std::string> calls;
};

} // namespace quantelo::test
