#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class ColumnItemFilter;
class RowItem;

// The per-column filters of a table, by column identifier. Filters of
// different columns combine with AND; inactive ones are skipped. Main thread
// only.
//
// A panel's table adapter fills the live manager once its columns exist
// (QuickTableAdapter::setupFilters); its table saves it under
// "filteringManager" and reads a saved one back into a separate manager, whose
// values the panel copies into the live models with restoreValues.
class TableFilteringManager {
public:
    // True when at least one filter is active.
    bool isFiltered() const;
    // True when no active filter refuses the row (also for an empty manager).
    bool rowMatches(const RowItem& row) const;

    // Copies, column by column, the values of a manager read back from a
    // saved table into these live models, each running its change step: a
    // live model takes the saved model of its own kind under the same
    // identifier, or no value when there is none (or it is of another kind).
    void restoreValues(const TableFilteringManager& restored);

    // {"filters": {identifier: filter, ...}}; "filters" is always written.
    nlohmann::ordered_json encode() const;
    // A missing "filters" gives an empty manager; none (an error that fails
    // the table's state) for a value of the wrong type or a filter that
    // cannot be read.
    static std::optional<TableFilteringManager> decode(const nlohmann::ordered_json& in);

    std::map<std::string, std::shared_ptr<ColumnItemFilter>> columnFilters;
};

} // namespace quantelo
