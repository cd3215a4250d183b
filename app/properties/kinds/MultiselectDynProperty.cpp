#include "properties/kinds/MultiselectDynProperty.h"

#include <algorithm>

namespace quantelo {

MultiselectDynProperty::MultiselectDynProperty(SelectorObjects items, std::string key,
                                               std::optional<std::string> tooltip, EPropertyGroupID groupID,
                                               EPropertySubGroupID subGroupId,
                                               CheckBoxTableViewType tableType,
                                               std::function<void(const std::vector<std::string>&)> closure)
    : DynProperty([&] {
          const std::string descriptionKey = key;
          return localizedInit(std::move(key), descriptionKey, std::move(tooltip), groupID, subGroupId);
      }()),
      items(std::move(items)), tableType(tableType), closure(std::move(closure)) {
    allowResizeContentWidth = true;
    title = label();
    for (const auto& item : this->items) {
        if (item && item->selected) {
            value_.push_back(item->key);
        }
    }
}

void MultiselectDynProperty::setValue(std::vector<std::string> keys) {
    value_ = std::move(keys);
    for (const auto& item : items) {
        if (item) {
            item->selected = std::find(value_.begin(), value_.end(), item->key) != value_.end();
        }
    }
    if (closure) {
        closure(value_);
    }
}

void MultiselectDynProperty::copyValue(const DynProperty& other) {
    if (const auto* source = dynamic_cast<const MultiselectDynProperty*>(&other)) {
        setValue(source->value_);
    }
}

void MultiselectDynProperty::encode(nlohmann::json& out) const {
    out["value"] = value_;
    DynProperty::encode(out);
}

std::shared_ptr<DynProperty> MultiselectDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object() || !in.contains("value") || !in["value"].is_array()) {
        return nullptr;
    }
    std::vector<std::string> keys;
    for (const nlohmann::json& entry : in["value"]) {
        if (!entry.is_string()) {
            return nullptr;
        }
        keys.push_back(entry.get<std::string>());
    }
    auto property =
        std::make_shared<MultiselectDynProperty>(SelectorObjects{}, std::string(), std::nullopt,
                                                 EPropertyGroupID::general, EPropertySubGroupID::general);
    property->value_ = std::move(keys);
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
