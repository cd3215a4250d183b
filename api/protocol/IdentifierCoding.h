#pragma once

// Strict keyed decoding for the identifier values: a required key must be
// there with exactly its type (an integer within range, a boolean, a text),
// as the keyed decoder of the stored files expects. Errors are nlohmann's
// type_error (302) for a wrong type and out_of_range (403 missing key, 406
// number out of range).

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace quantelo::coding {

// `json` itself when it is an object; `type` names the record in the error.
const nlohmann::json& requireObject(const nlohmann::json& json, const char* type);

const nlohmann::json& required(const nlohmann::json& json, const char* key);

// Null when the key is missing or holds null.
const nlohmann::json* optional(const nlohmann::json& json, const char* key);

// The integer `value` holds when it lies within [min, max].
std::int64_t integerInRange(const nlohmann::json& value, const char* key, std::int64_t min, std::int64_t max);

template <typename Int>
Int integerValue(const nlohmann::json& value, const char* key) {
    static_assert(std::numeric_limits<Int>::is_integer && sizeof(Int) <= sizeof(std::int64_t) &&
                      (std::numeric_limits<Int>::is_signed || sizeof(Int) < sizeof(std::int64_t)),
                  "the range of Int must lie within std::int64_t");
    return static_cast<Int>(
        integerInRange(value, key, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max()));
}

template <typename Int>
Int requiredInteger(const nlohmann::json& json, const char* key) {
    return integerValue<Int>(required(json, key), key);
}

bool requiredBool(const nlohmann::json& json, const char* key);

std::string textValue(const nlohmann::json& value, const char* key);

std::optional<std::string> optionalText(const nlohmann::json& json, const char* key);

std::vector<std::string> requiredTexts(const nlohmann::json& json, const char* key);

} // namespace quantelo::coding
