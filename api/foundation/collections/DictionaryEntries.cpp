/*
 * Writes a JSON object as text indented by two spaces, turning the exception dump() throws on
 * invalid UTF-8 into an empty result.
 */
#include "foundation/collections/DictionaryEntries.h"

#include <nlohmann/json.hpp>

namespace quantelo {

std::optional<std::string> jsonString(const nlohmann::json& dictionary) {
    if (!dictionary.is_object())
        return std::nullopt;
    try {
        return dictionary.dump(2);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

} // namespace quantelo
