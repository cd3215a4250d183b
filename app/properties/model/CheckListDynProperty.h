#pragma once

#include "properties/model/DynProperty.h"

#include <functional>

namespace quantelo {

// A heading with a check box: its children belong to one item that the user
// switches on and off as a whole (a table column, an entry of the focus order).
// Stored as "value" beside the base keys; the children go into a nested record
// under its storage key. A label of "SEPARATOR_ITEM_IDENTIFIER" marks a
// separator row of the settings table.
class CheckListDynProperty : public DynProperty {
public:
    // `label` is shown as given (already localised, a column's header text);
    // descrip is the localised key. The callback is not called here.
    CheckListDynProperty(bool value, std::optional<std::string> key, std::optional<std::string> label,
                         EPropertyGroupID groupID, EPropertySubGroupID subGroupId,
                         std::function<void(bool)> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(CheckListDynProperty)

    bool value() const { return value_; }
    // Stores the state and applies it: the editor (built when it may be) shows
    // it, then the callback is told.
    void setValue(bool value);
    // A click in the editor: the state is stored and the callback told.
    void editorDidChange(bool value);

    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;
    const DynPropertyList* children() const override { return &properties; }

    // "value" (a boolean) and the base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    DynPropertyList properties;
    std::function<void(bool)> closure;

private:
    void applyValue();

    bool value_ = false;
};

// The select-all box over the check-list rows of a list: on when every one is
// checked (also when there is none), off when none is, mixed otherwise.
enum class CheckListSelection { off, on, mixed };
CheckListSelection checkListSelection(const DynPropertyList& properties);

// Select-all: every check-list property of the list (not their children) takes
// the state and is applied, each callback called once.
void selectAllCheckLists(const DynPropertyList& properties, bool checked);

} // namespace quantelo
