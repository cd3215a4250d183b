#pragma once

#include "chart/tools/DataCacheTool.h"

namespace quantelo {

// A horizontal line at one price: one point. Also the tool factory's answer
// for a kind it has no class for (kind none). Least form: the base's
// settings and stored form; the line classes complete it with its view.
class HorizontalLineDataCacheTool : public DataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(HorizontalLineDataCacheTool)

    int pointsCount() const override { return 1; }
    int minPointsCount() const override { return 1; }

protected:
    friend class DataCacheTool;
    HorizontalLineDataCacheTool() = default;
};

} // namespace quantelo
