#include "tables/TableFilteringManager.h"

#include "tables/ColumnItemFilter.h"

namespace quantelo {

bool TableFilteringManager::hasActiveFilters() const {
    for (const auto& [identifier, filter] : columnFilters) {
        if (filter && filter->isActive()) {
            return true;
        }
    }
    return false;
}

bool TableFilteringManager::rowPassesFilters(const RowItem& row) const {
    for (const auto& [identifier, filter] : columnFilters) {
        if (filter && filter->isActive() && !filter->passes(row)) {
            return false;
        }
    }
    return true;
}

} // namespace quantelo
