/*
 * Converts Tab-order entries to and from JSON; reading is strict about the two known keys and
 * ignores others.
 */
#include "controls/inputs/Control.h"

#include <nlohmann/json.hpp>

namespace quantelo {

nlohmann::json Control::encode() const {
    nlohmann::json out = nlohmann::json::object();
    out["isEnabled"] = isEnabled;
    out["type"] = rawValue(type);
    return out;
}

std::optional<Control> Control::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return std::nullopt;
    }
    const auto enabled = in.find("isEnabled");
    const auto type = in.find("type");
    // Kinds are checked before reading, as get and get_ref throw on a mismatch; a number for
    // isEnabled is refused too.
    if (enabled == in.end() || !enabled->is_boolean() || type == in.end() || !type->is_string()) {
        return std::nullopt;
    }
    const auto kind = controlTypeFromRaw(type->get_ref<const std::string&>());
    if (!kind) {
        return std::nullopt;
    }
    return Control{enabled->get<bool>(), *kind};
}

std::optional<std::vector<Control>> Control::decodeList(const nlohmann::json& in) {
    if (!in.is_array()) {
        return std::nullopt;
    }
    std::vector<Control> list;
    list.reserve(in.size());
    for (const auto& entry : in) {
        auto control = decode(entry);
        // One bad entry drops the good ones as well, while an empty array gives an empty list, not
        // none.
        if (!control) {
            return std::nullopt;
        }
        list.push_back(*control);
    }
    return list;
}

} // namespace quantelo
