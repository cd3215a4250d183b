#pragma once

#include "chart/tools/FillableDataCacheTool.h"

namespace quantelo {

// A triangle: three vertices in the order of placing, the outline closing
// from the last to the first.
class TriangleDataCacheTool : public FillableDataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(TriangleDataCacheTool)

    static std::shared_ptr<DataCacheTool> make(const Environment& environment);

    int pointsCount() const override { return 3; }
    int minPointsCount() const override { return 3; }

protected:
    friend class DataCacheTool;
    TriangleDataCacheTool() = default;
};

} // namespace quantelo
