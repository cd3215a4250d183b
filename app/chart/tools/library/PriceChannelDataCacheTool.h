#pragma once

#include "chart/tools/DataCacheTool.h"

namespace quantelo {

// A price channel: a base line through points 0 and 1 and its parallel
// through point 2, both with the same rays.
class PriceChannelDataCacheTool : public DataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(PriceChannelDataCacheTool)

    static std::shared_ptr<DataCacheTool> make(const Environment& environment);

    int pointsCount() const override { return 3; }
    int minPointsCount() const override { return 3; }
    // The base list, the left ray (1002) and the right ray (1001).
    DynPropertyList properties() override;

protected:
    friend class DataCacheTool;
    PriceChannelDataCacheTool() = default;
};

} // namespace quantelo
