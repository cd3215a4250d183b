#pragma once

// The stored form of an object of a registered class: {"type": class name,
// <member>: the object's own form}. A record whose "type" names no class of
// this program keeps its JSON and is written back unchanged; an empty record
// writes an empty object.

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quantelo::classrecord {

template <class Object, class Factory>
nlohmann::ordered_json toJson(const std::shared_ptr<Object>& object,
                              const std::optional<nlohmann::ordered_json>& unknown,
                              const std::map<std::string, Factory>& registry, const char* member) {
    if (unknown) {
        return *unknown;
    }
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    if (!object) {
        return json;
    }
    const std::string type = object->typeName();
    if (registry.count(type) == 0) {
        return json;
    }
    json["type"] = type;
    json[member] = object->encode();
    return json;
}

// Throws nlohmann::ordered_json::exception when the value is not an object
// (`what` names the record in the message) or "type" is not text.
template <class Object, class Factory>
void fromJson(const nlohmann::ordered_json& json, const std::map<std::string, Factory>& registry,
              const char* member, const char* what, std::shared_ptr<Object>& object,
              std::optional<nlohmann::ordered_json>& unknown) {
    if (!json.is_object()) {
        throw nlohmann::ordered_json::type_error::create(302, std::string(what) + " is not an object", &json);
    }
    const auto type = json.find("type");
    if (type == json.end() || type->is_null()) {
        // Nothing to build; kept as it stands unless it is empty.
        if (!json.empty()) {
            unknown = json;
        }
        return;
    }
    const auto factory = registry.find(type->template get<std::string>());
    if (factory == registry.end()) {
        unknown = json;
        return;
    }
    const auto form = json.find(member);
    object = factory->second(form == json.end() ? nlohmann::ordered_json::object() : *form);
}

} // namespace quantelo::classrecord
