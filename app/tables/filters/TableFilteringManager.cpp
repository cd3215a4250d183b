/*
 * Combines a table's per-column filters into one row test and moves their values to and from JSON.
 * Saved filters pass through decode into a separate manager, and restoreValues then copies their
 * values into the live models, so the live filter objects stay in place.
 */
#include "tables/filters/TableFilteringManager.h"

#include "tables/filters/ColumnItemFilter.h"
#include "tables/filters/FilteringModel.h"

namespace quantelo {

bool TableFilteringManager::isFiltered() const {
    for (const auto& [identifier, filter] : columnFilters) {
        if (filter && filter->isActive()) {
            return true;
        }
    }
    return false;
}

bool TableFilteringManager::rowMatches(const RowItem& row) const {
    for (const auto& [identifier, filter] : columnFilters) {
        if (filter && filter->isActive() && !filter->matches(row)) {
            return false;
        }
    }
    return true;
}

void TableFilteringManager::restoreValues(const TableFilteringManager& restored) {
    for (const auto& [identifier, filter] : columnFilters) {
        if (!filter || !filter->filteringModel) {
            continue;
        }
        FilteringModel& live = *filter->filteringModel;
        const FilteringModel* saved = nullptr;
        // Anything unmatched leaves saved null, and the null still reaches the live model, which
        // drops its old value. Saved identifiers without a live column are not visited.
        if (const auto found = restored.columnFilters.find(identifier);
            found != restored.columnFilters.end() && found->second && found->second->filteringModel &&
            found->second->filteringModel->typeName() == live.typeName()) {
            saved = found->second->filteringModel.get();
        }
        live.restoreValues(saved);
    }
}

nlohmann::ordered_json TableFilteringManager::encode() const {
    auto filters = nlohmann::ordered_json::object();
    for (const auto& [identifier, filter] : columnFilters) {
        if (filter) {
            filters[identifier] = filter->encode();
        }
    }
    // The inner pair starts with a string, so the JSON library builds an object here and not an
    // array.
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
            // One unreadable filter rejects the whole manager, so a partly filled one is not
            // returned.
            return std::nullopt;
        }
        manager.columnFilters[it.key()] = std::move(filter);
    }
    return manager;
}

} // namespace quantelo
