#pragma once

#include "chart/tools/library/BasePositionDataCacheTool.h"

namespace quantelo {

// The short position tool: its profit level below the entry, its stop above
// (the view, ShortPositionToolView, decides both).
class ShortPositionDataCacheTool : public BasePositionDataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(ShortPositionDataCacheTool)

    static std::shared_ptr<DataCacheTool> make(const Environment& environment);

protected:
    friend class DataCacheTool;
    ShortPositionDataCacheTool() = default;
};

} // namespace quantelo
