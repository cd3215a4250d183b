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

nlohmann::ordered_json TableFilteringManager::encode() const {
    auto filters = nlohmann::ordered_json::object();
    for (const auto& [identifier, filter] : columnFilters) {
        if (filter) {
            filters[identifier] = filter->encode();
        }
    }
    return {{"filters", std::move(filters)}};
}

std::optional<TableFilteringManager> TableFilteringManager::decode(const nlohmann::ordered_json& in) {
    if (!in.is_object()) {
        return std::nullopt;
    }
    TableFilteringManager manager;
    const auto filters = in.find("filters");
    if (filters == in.end()) {
        return manager;
    }
    if (!filters->is_object()) {
        return std::nullopt;
    }
    for (auto it = filters->begin(); it != filters->end(); ++it) {
        auto filter = ColumnItemFilter::decode(it.value());
        if (!filter) {
            return std::nullopt;
        }
        manager.columnFilters[it.key()] = std::move(filter);
    }
    return manager;
}

} // namespace quantelo
