#include "properties/kinds/MultiSelectAccountDynProperty.h"

#include <limits>

namespace quantelo {

MultiSelectAccountDynProperty::MultiSelectAccountDynProperty(
    std::optional<std::vector<std::int64_t>> ids, std::string key, const std::string& descriptionKey,
    std::optional<std::string> tooltip, EPropertyGroupID groupID, EPropertySubGroupID subGroupId,
    std::function<void(const std::vector<std::int64_t>&)> closure)
    : DynProperty(localizedInit(std::move(key), descriptionKey, std::move(tooltip), groupID, subGroupId)),
      closure(std::move(closure)), value_(ids.value_or(std::vector<std::int64_t>{})) {
    allowResizeContentWidth = true;
    title = label();
}

void MultiSelectAccountDynProperty::accountsSelected(const std::optional<std::vector<std::int64_t>>& ids) {
    if (ids && closure) {
        closure(*ids);
    }
}

void MultiSelectAccountDynProperty::copyValue(const DynProperty& other) {
    if (const auto* source = dynamic_cast<const MultiSelectAccountDynProperty*>(&other)) {
        value_ = source->value_;
        if (closure) {
            closure(value_);
        }
    }
}

void MultiSelectAccountDynProperty::encode(nlohmann::json& out) const {
    out["value"] = value_;
    DynProperty::encode(out);
}

std::shared_ptr<DynProperty> MultiSelectAccountDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object() || !in.contains("value") || !in["value"].is_array()) {
        return nullptr;
    }
    std::vector<std::int64_t> ids;
    for (const nlohmann::json& entry : in["value"]) {
        const auto id = storedInteger(entry, std::numeric_limits<std::int64_t>::min(),
                                      std::numeric_limits<std::int64_t>::max());
        if (!id) {
            return nullptr;
        }
        ids.push_back(*id);
    }
    auto property = std::make_shared<MultiSelectAccountDynProperty>(
        std::move(ids), std::string(), std::string(), std::nullopt, EPropertyGroupID::general,
        EPropertySubGroupID::general);
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
