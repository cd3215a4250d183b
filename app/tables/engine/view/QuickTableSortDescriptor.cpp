/*
 * Turns a table's sort into a small JSON object and back; decode demands both members that encode
 * writes.
 */
#include "tables/engine/view/QuickTableSortDescriptor.h"

namespace quantelo {

nlohmann::ordered_json QuickTableSortDescriptor::encode() const {
    return {{"key", key}, {"ascending", ascending}};
}

std::optional<QuickTableSortDescriptor> QuickTableSortDescriptor::decode(const nlohmann::ordered_json& in) {
    if (!in.is_object()) {
        return std::nullopt;
    }
    const auto keyValue = in.find("key");
    const auto ascendingValue = in.find("ascending");
    // The end tests stand first because an end iterator must not be dereferenced. An empty key
    // text still passes.
    if (keyValue == in.end() || !keyValue->is_string() || ascendingValue == in.end() ||
        !ascendingValue->is_boolean()) {
        return std::nullopt;
    }
    return QuickTableSortDescriptor{keyValue->get<std::string>(), ascendingValue->get<bool>()};
}

} // namespace quantelo
