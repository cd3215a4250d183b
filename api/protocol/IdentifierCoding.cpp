/*
 * Reads typed values out of parsed JSON and throws nlohmann exceptions on a mismatch. A lookup by
 * key comes first, then a type check, then the conversion, so an error can name the key at fault.
 */
#include "protocol/IdentifierCoding.h"

#include <nlohmann/json.hpp>

namespace quantelo::coding {

namespace {

// For key "id" holding a text, the message reads "'id' must be an integer, but is string".
[[noreturn]] void wrongType(const nlohmann::json& value, const char* key, const char* expected) {
    throw nlohmann::json::type_error::create(
        302, std::string("'") + key + "' must be " + expected + ", but is " + value.type_name(), &value);
}

[[noreturn]] void outOfRange(const nlohmann::json& value, const char* key) {
    throw nlohmann::json::out_of_range::create(406, std::string("'") + key + "' is out of range", &value);
}

} // namespace

const nlohmann::json& requireObject(const nlohmann::json& json, const char* type) {
    if (!json.is_object()) {
        throw nlohmann::json::type_error::create(
            302, std::string(type) + " must be an object, but is " + json.type_name(), &json);
    }
    return json;
}

const nlohmann::json& required(const nlohmann::json& json, const char* key) {
    // find yields end() on a value that is no object, so that case also ends in error 403.
    auto found = json.find(key);
    if (found == json.end()) {
        throw nlohmann::json::out_of_range::create(403, std::string("key '") + key + "' not found", &json);
    }
    // The reference points into json and lives no longer than it. A null value counts as present
    // here.
    return *found;
}

const nlohmann::json* optional(const nlohmann::json& json, const char* key) {
    auto found = json.find(key);
    if (found == json.end() || found->is_null()) {
        return nullptr;
    }
    return &*found;
}

std::int64_t integerInRange(const nlohmann::json& value, const char* key, std::int64_t min,
                            std::int64_t max) {
    // True for signed and unsigned integers but not for floating-point ones, so 1.0 is refused.
    if (!value.is_number_integer()) {
        wrongType(value, key, "an integer");
    }
    // Values above the int64 maximum exist only in unsigned form and must be compared before the
    // cast, which would turn them negative.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        // A negative max would become a huge limit once cast, hence the test before it.
        if (max < 0 || v > static_cast<std::uint64_t>(max)) {
            outOfRange(value, key);
        }
        return static_cast<std::int64_t>(v);
    }
    const auto v = value.get<std::int64_t>();
    if (v < min || v > max) {
        outOfRange(value, key);
    }
    return v;
}

bool requiredBool(const nlohmann::json& json, const char* key) {
    const auto& value = required(json, key);
    if (!value.is_boolean()) {
        wrongType(value, key, "a boolean");
    }
    return value.get<bool>();
}

std::string textValue(const nlohmann::json& value, const char* key) {
    if (!value.is_string()) {
        wrongType(value, key, "a string");
    }
    return value.get<std::string>();
}

std::optional<std::string> optionalText(const nlohmann::json& json, const char* key) {
    const nlohmann::json* value = optional(json, key);
    // Only a missing key or null gives nullopt; a value of another type still throws.
    if (!value) {
        return std::nullopt;
    }
    return textValue(*value, key);
}

std::vector<std::string> requiredTexts(const nlohmann::json& json, const char* key) {
    const auto& value = required(json, key);
    if (!value.is_array()) {
        wrongType(value, key, "an array");
    }
    std::vector<std::string> texts;
    texts.reserve(value.size());
    // One element that is no text fails the whole list, and the error names the list's key, not
    // the position.
    for (const auto& element : value) {
        texts.push_back(textValue(element, key));
    }
    return texts;
}

} // namespace quantelo::coding
