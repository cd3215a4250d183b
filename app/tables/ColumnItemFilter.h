#pragma once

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

    // Run by the filter's model after the user changed it.
    std::function<void()> onChange;
};

} // namespace quantelo
