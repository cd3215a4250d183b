#pragma once

#include "chart/tools/DataCacheTool.h"

namespace quantelo {

// A horizontal line at one price: one point, drawn from the point to the
// right edge of the pane (and to the left edge with its left ray). Also the
// tool factory's answer for a kind it has no class for (kind none), which is
// why it sits beside the factory rather than in the tool library.
class HorizontalLineDataCacheTool : public DataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(HorizontalLineDataCacheTool)

    static std::shared_ptr<DataCacheTool> make(const Environment& environment);

    int pointsCount() const override { return 1; }
    int minPointsCount() const override { return 1; }
    // The base list, the label colours and the left ray (priority 1001).
    DynPropertyList properties() override;

protected:
    friend class DataCacheTool;
    HorizontalLineDataCacheTool() = default;
};

} // namespace quantelo
