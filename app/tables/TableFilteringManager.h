#pragma once

#include <map>
#include <memory>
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

    std::map<std::string, std::shared_ptr<ColumnItemFilter>> columnFilters;
};

} // namespace quantelo
