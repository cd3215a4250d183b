#pragma once

#include "chart/tools/FillableDataCacheTool.h"

namespace quantelo {

// A rectangle with sides along the axes: points 0 and 1 are the corners the
// user places, 2 and 3 the other two (time of 0 with the price of 1, time
// of 1 with the price of 0), kept in step by its view and stored with them.
class RectangleDataCacheTool : public FillableDataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(RectangleDataCacheTool)

    static std::shared_ptr<DataCacheTool> make(const Environment& environment);

    int pointsCount() const override { return 2; }
    int minPointsCount() const override { return 2; }

protected:
    friend class DataCacheTool;
    RectangleDataCacheTool() = default;
};

} // namespace quantelo
