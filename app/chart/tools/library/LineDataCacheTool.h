#pragma once

#include "chart/tools/DataCacheTool.h"

namespace quantelo {

// A trend line between two points, with a left and a right ray by its
// settings and its screen angle written beside it.
class LineDataCacheTool : public DataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(LineDataCacheTool)

    // Set for every trend line, new or read; not stored.
    bool showAngle = false;

    static std::shared_ptr<DataCacheTool> make(const Environment& environment);

    void initFromDecoder(const nlohmann::ordered_json& in, const Environment& environment) override;
    void initFromDecoder(const nlohmann::json& in, const Environment& environment) override;
    int minPointsCount() const override { return 2; }
    // The base list, the label colours, the left ray (1002) and the right
    // ray (1001).
    DynPropertyList properties() override;

protected:
    friend class DataCacheTool;
    LineDataCacheTool() = default;
};

} // namespace quantelo
