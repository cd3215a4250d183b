#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace quantelo {

// The sort of a table: the key of the sort column (its localisation key,
// which is also its identifier) and the direction. An empty key sorts
// nothing.
struct QuickTableSortDescriptor {
    std::string key;
    bool ascending = true;
    bool operator==(const QuickTableSortDescriptor&) const = default;

    // {"key": text, "ascending": Boolean}.
    nlohmann::ordered_json encode() const;
    // None unless both members are present with their types.
    static std::optional<QuickTableSortDescriptor> decode(const nlohmann::ordered_json& in);
};

} // namespace quantelo
