#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <string>

namespace quantelo {

// Merging dictionaries, counting the entries of listed values, and a
// dictionary as JSON text.

// Writes every entry of `source` into `target`; a key present in both takes
// the source's value. Works for std::map and std::unordered_map.
template <typename Map>
void mergeEntries(Map& target, const Map& source) {
    for (const auto& [key, value] : source)
        target.insert_or_assign(key, value);
}

// The sum of the lengths of the lists held by the dictionary's values.
template <typename Map>
size_t totalListCount(const Map& dictionary) {
    size_t total = 0;
    for (const auto& entry : dictionary)
        total += entry.second.size();
    return total;
}

// The dictionary as pretty-printed JSON; nothing when it is not a dictionary
// or cannot be serialized (for example texts that are not UTF-8).
std::optional<std::string> jsonString(const nlohmann::json& dictionary);

} // namespace quantelo
