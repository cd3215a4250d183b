#pragma once

#include "properties/kinds/ItemSelectionValue.h"
#include "properties/model/DynProperty.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// The list of the user's connections in the connection editor, shown as a
// pop-up from which one is chosen or removed. The list changes only when the
// owner gives a new one; choices and removals go to the two callbacks.
// Stored as "value", the entries. The pop-up is installed by the login
// package; until then the row has no editor.
class ConnectionSelectorDynproperty : public DynProperty {
public:
    using EntryClosure = std::function<void(const std::optional<ItemSelectionValue>&)>;

    ConnectionSelectorDynproperty(std::vector<ItemSelectionValue> values, std::string key,
                                  std::optional<std::string> tooltip, EPropertyGroupID groupID,
                                  EPropertySubGroupID subGroupId, EntryClosure closure = {},
                                  EntryClosure removingClosure = {});
    QUANTELO_DYN_PROPERTY_CLASS(ConnectionSelectorDynproperty)

    // The entry shown as chosen: the first whose flag is set; none without one.
    std::optional<std::size_t> chosenIndex() const;

    // The other selector's list; no callback runs and a built editor keeps
    // its menu.
    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;

    // "value" (an array of entries) and the base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::vector<ItemSelectionValue> values;
    EntryClosure closure;
    EntryClosure removingClosure;
};

} // namespace quantelo
