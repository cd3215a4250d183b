/*
 * Keeps a list of selectable entries for a settings row and carries it between the live property,
 * a copy and its JSON record. Which entry is chosen is not stored separately but found from the
 * entries' own flags. The two callbacks are only held here: no method below calls them, and
 * neither a copy nor a record carries them.
 */
#include "properties/kinds/ConnectionSelectorDynproperty.h"

namespace quantelo {

ConnectionSelectorDynproperty::ConnectionSelectorDynproperty(
    std::vector<ItemSelectionValue> values, std::string key, std::optional<std::string> tooltip,
    EPropertyGroupID groupID, EPropertySubGroupID subGroupId, EntryClosure closure,
    EntryClosure removingClosure)
    : DynProperty([&] {
          // The key serves as the description key too, so it is copied before the next line moves
          // it away.
          const std::string description = key;
          return localizedInit(std::move(key), description, std::move(tooltip), groupID, subGroupId);
      }()),
      values(std::move(values)), closure(std::move(closure)), removingClosure(std::move(removingClosure)) {
    allowResizeContentWidth = true;
    title = label();
}

std::optional<std::size_t> ConnectionSelectorDynproperty::chosenIndex() const {
    // With flags false, true, true this gives 1: later flagged entries are ignored, and an empty
    // list gives none.
    for (std::size_t index = 0; index < values.size(); ++index) {
        if (values[index].selected) {
            return index;
        }
    }
    return std::nullopt;
}

void ConnectionSelectorDynproperty::copyValue(const DynProperty& other) {
    if (const auto* source = dynamic_cast<const ConnectionSelectorDynproperty*>(&other)) {
        values = source->values;
    }
}

void ConnectionSelectorDynproperty::encode(nlohmann::json& out) const {
    nlohmann::json entries = nlohmann::json::array();
    for (const ItemSelectionValue& entry : values) {
        entries.push_back(entry.toJson());
    }
    out["value"] = std::move(entries);
    DynProperty::encode(out);
}

std::shared_ptr<DynProperty> ConnectionSelectorDynproperty::decode(const nlohmann::json& in) {
    // The order of the tests matters: operator[] on a const object needs the key to be there, so
    // contains comes first.
    if (!in.is_object() || !in.contains("value") || !in["value"].is_array()) {
        return nullptr;
    }
    std::vector<ItemSelectionValue> entries;
    for (const nlohmann::json& stored : in["value"]) {
        std::optional<ItemSelectionValue> entry = ItemSelectionValue::fromJson(stored);
        // One unreadable entry refuses the whole record, so a shortened list is never returned.
        if (!entry) {
            return nullptr;
        }
        entries.push_back(std::move(*entry));
    }
    auto property = std::make_shared<ConnectionSelectorDynproperty>(std::move(entries), std::string(),
                                                                    std::nullopt, EPropertyGroupID::general,
                                                                    EPropertySubGroupID::general);
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
