#pragma once

#include "controls/inputs/SelectorObject.h"
#include "properties/model/DynProperty.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// A set of chosen keys out of a fixed list of named choices, edited in a
// checked pop-up. The items are shared with the pop-up, so a ticked box is seen
// by both. Stored as "value", the array of chosen keys; items, the choice rule
// and the callback are not stored (a decoded property has no items until its
// owner supplies them).
class MultiselectDynProperty : public DynProperty {
public:
    // Label and description are the localised key; the value is the keys of
    // the selected items, in item order. The callback is not called here.
    MultiselectDynProperty(SelectorObjects items, std::string key, std::optional<std::string> tooltip,
                           EPropertyGroupID groupID, EPropertySubGroupID subGroupId,
                           CheckBoxTableViewType tableType = CheckBoxTableViewType::noAll,
                           std::function<void(const std::vector<std::string>&)> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(MultiselectDynProperty)

    const std::vector<std::string>& value() const { return value_; }
    // The one way the value changes: stores the keys, selects the items they
    // name (a key naming none stays in the value, selecting nothing) and tells
    // the callback. The pop-up's title is not rebuilt.
    void setValue(std::vector<std::string> keys);

    // Takes the keys of another multi-select property; other classes are ignored.
    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;

    // "value" (an array of texts) and the base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    SelectorObjects items;
    CheckBoxTableViewType tableType = CheckBoxTableViewType::noAll;
    std::function<void(const std::vector<std::string>&)> closure;

private:
    std::vector<std::string> value_;
};

} // namespace quantelo
