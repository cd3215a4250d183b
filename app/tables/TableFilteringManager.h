#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class ColumnItemFilter;
class RowItem;

// The per-column filters of a table, by column identifier. Main thread only.
class TableFilteringManager {
public:
    bool hasActiveFilters() const;
    // True when every active filter lets the row through.
    bool rowPassesFilters(const RowItem& row) const;

    // {"filters": {identifier: filter, ...}}; "filters" is always written.
    nlohmann::ordered_json encode() const;
    // A missing "filters" gives an empty manager; a value of the wrong type
    // gives none.
    static std::optional<TableFilteringManager> decode(const nlohmann::ordered_json& in);

    std::map<std::string, std::shared_ptr<ColumnItemFilter>> columnFilters;
};

} // namespace quantelo
