#pragma once

// Strict keyed decoding for the identifier values: a required key must be
// there with exactly its type (an integer within range, a boolean, a text),
// as the keyed decoder of the stored files expects. Errors are nlohmann's
// type_error (302) for a wrong type and out_of_range (403 missing key, 406
// number out of range). Include only from .cpp files.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace quantelo::coding {

inline const nlohmann::json& requireObject(const nlohmann::json& json, const char* type) {
    if (!json.is_object()) {
        throw nlohmann::json::type_error::create(
            302, std::string(type) + " must be an object, but is " + json.type_name(), &json);
    }
    return json;
}

inline const nlohmann::json& required(const nlohmann::json& json, const char* key) {
    auto found = json.find(key);
    if (found == json.end()) {
        throw nlohmann::json::out_of_range::create(403, std::string("key '") + key + "' not found", &json);
    }
    return *found;
}

// Null when the key is missing or holds null.
inline const nlohmann::json* optional(const nlohmann::json& json, const char* key) {
    auto found = json.find(key);
    if (found == json.end() || found->is_null()) {
        return nullptr;
    }
    return &*found;
}

[[noreturn]] inline void wrongType(const nlohmann::json& value, const char* key, const char* expected) {
    throw nlohmann::json::type_error::create(
        302, std::string("'") + key + "' must be " + expected + ", but is " + value.type_name(), &value);
}

template <typename Int>
Int integerValue(const nlohmann::json& value, const char* key) {
    if (!value.is_number_integer()) {
        wrongType(value, key, "an integer");
    }
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
            throw nlohmann::json::out_of_range::create(406, std::string("'") + key + "' is out of range",
                                                       &value);
        }
        return static_cast<Int>(v);
    }
    const auto v = value.get<std::int64_t>();
    if (v < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
        v > static_cast<std::int64_t>(std::numeric_limits<Int>::max())) {
        throw nlohmann::json::out_of_range::create(406, std::string("'") + key + "' is out of range", &value);
    }
    return static_cast<Int>(v);
}

template <typename Int>
Int requiredInteger(const nlohmann::json& json, const char* key) {
    return integerValue<Int>(required(json, key), key);
}

inline bool requiredBool(const nlohmann::json& json, const char* key) {
    const auto& value = required(json, key);
    if (!value.is_boolean()) {
        wrongType(value, key, "a boolean");
    }
    return value.get<bool>();
}

inline std::string textValue(const nlohmann::json& value, const char* key) {
    if (!value.is_string()) {
        wrongType(value, key, "a string");
    }
    return value.get<std::string>();
}

inline std::optional<std::string> optionalText(const nlohmann::json& json, const char* key) {
    const nlohmann::json* value = optional(json, key);
    if (!value) {
        return std::nullopt;
    }
    return textValue(*value, key);
}

inline std::vector<std::string> requiredTexts(const nlohmann::json& json, const char* key) {
    const auto& value = required(json, key);
    if (!value.is_array()) {
        wrongType(value, key, "an array");
    }
    std::vector<std::string> texts;
    texts.reserve(value.size());
    for (const auto& element : value) {
        texts.push_back(textValue(element, key));
    }
    return texts;
}

} // namespace quantelo::coding
