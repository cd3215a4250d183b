#pragma once

#include <nlohmann/json.hpp>

#include <memory>

namespace quantelo {

class ColumnItem;
class FilteringModel;
class RowItem;

// The filter of one column: the holder of its model. Main thread only.
class ColumnItemFilter {
public:
    ColumnItemFilter() = default;
    explicit ColumnItemFilter(std::shared_ptr<FilteringModel> model);
    ~ColumnItemFilter();

    // A filter of the column's filter type bound to the column, or none for
    // a column without one: quick text, value list, numeric range, or a date
    // range (date columns with the daily preset, time columns without).
    static std::shared_ptr<ColumnItemFilter> makeColumnFilter(const std::shared_ptr<ColumnItem>& column);

    bool isActive() const;
    bool matches(const RowItem& row) const;

    // {"filterEncoder": {"type", "filter"}}.
    nlohmann::ordered_json encode() const;
    // A filter read back; none (an error that fails the table's state) when
    // "filterEncoder" is missing or cannot be read. An encoder of no known
    // kind gives an empty value list that filters nothing and restores
    // nothing.
    static std::shared_ptr<ColumnItemFilter> decode(const nlohmann::ordered_json& in);

    std::shared_ptr<FilteringModel> filteringModel;
};

} // namespace quantelo
