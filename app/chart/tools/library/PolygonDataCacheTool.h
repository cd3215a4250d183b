#pragma once

#include "chart/tools/FillableDataCacheTool.h"

namespace quantelo {

// A polygon: a vertex per click, ended by a right release (kept with three
// or more); the outline closes from the last vertex to the first.
class PolygonDataCacheTool : public FillableDataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(PolygonDataCacheTool)

    static std::shared_ptr<DataCacheTool> make(const Environment& environment);

    int pointsCount() const override { return 1000; }
    int minPointsCount() const override { return 3; }

protected:
    friend class DataCacheTool;
    PolygonDataCacheTool() = default;
};

} // namespace quantelo
