#pragma once

#include "chart/tools/DataCacheTool.h"

namespace quantelo {

// A Gann grid: a square grid turned by 45° over the pane, anchored at point
// 0, its cell side the screen distance between the two anchors.
class GannGridDataCacheTool : public DataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(GannGridDataCacheTool)

    static std::shared_ptr<DataCacheTool> make(const Environment& environment);

    int pointsCount() const override { return 2; }
    int minPointsCount() const override { return 2; }

protected:
    friend class DataCacheTool;
    GannGridDataCacheTool() = default;
};

} // namespace quantelo
