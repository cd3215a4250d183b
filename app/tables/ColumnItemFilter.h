#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

namespace quantelo {

class ColumnItem;
class RowItem;

// The filter of one column, made from the column's filter type. The
// table-panel base completes it with its filter models; this form never
// filters. Main thread only.
class ColumnItemFilter {
public:
    virtual ~ColumnItemFilter();

    // A filter for the column, or none when the column cannot be filtered.
    static std::shared_ptr<ColumnItemFilter> make(const ColumnItem& column);

    virtual bool isActive() const { return false; }
    virtual bool passes(const RowItem& /*row*/) const { return true; }

    // {"filterEncoder": {"type", "filter"}}; a filter without a model of a
    // known kind writes an empty encoder.
    virtual nlohmann::ordered_json encode() const;
    // A filter read back; one whose model cannot be read filters nothing.
    // None when the value is not an object.
    static std::shared_ptr<ColumnItemFilter> decode(const nlohmann::ordered_json& in);

    // Run by the filter's model after the user changed it.
    std::function<void()> onChange;
};

} // namespace quantelo
