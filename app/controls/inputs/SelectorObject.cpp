/*
 * Turns a choice into a JSON object and back; decoding checks the type of each member it reads and
 * gives nothing rather than a half-filled choice.
 */
#include "controls/inputs/SelectorObject.h"

#include <nlohmann/json.hpp>

namespace quantelo {

nlohmann::json SelectorObject::encode() const {
    nlohmann::json out = nlohmann::json::object();
    out["key"] = key;
    out["title"] = title;
    out["selected"] = selected;
    return out;
}

std::optional<SelectorObject> SelectorObject::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return std::nullopt;
    }
    const auto key = in.find("key");
    const auto title = in.find("title");
    const auto selected = in.find("selected");
    if (title == in.end() || !title->is_string() || selected == in.end() || !selected->is_boolean()) {
        return std::nullopt;
    }
    // An absent key is allowed and becomes an empty string below, but one of another type, such as
    // null or 5, rejects the whole object.
    if (key != in.end() && !key->is_string()) {
        return std::nullopt;
    }
    return SelectorObject{key == in.end() ? std::string() : key->get<std::string>(),
                          title->get<std::string>(), selected->get<bool>()};
}

} // namespace quantelo
