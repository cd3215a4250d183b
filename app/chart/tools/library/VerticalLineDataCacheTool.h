#pragma once

#include "chart/tools/DataCacheTool.h"

namespace quantelo {

// A vertical line at one time across the whole pane: one point, no rays, no
// label. Its settings are the line style and the date of its point.
class VerticalLineDataCacheTool : public DataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(VerticalLineDataCacheTool)

    static std::shared_ptr<DataCacheTool> make(const Environment& environment);

    // The base pens, then the selection mode `x`.
    void updatePens() override;
    int pointsCount() const override { return 1; }
    int minPointsCount() const override { return 1; }
    // The line property and a date table of the point; empty without a line
    // property. A new date row each time, showing the point's present time.
    DynPropertyList properties() override;

protected:
    friend class DataCacheTool;
    VerticalLineDataCacheTool() = default;
};

} // namespace quantelo
