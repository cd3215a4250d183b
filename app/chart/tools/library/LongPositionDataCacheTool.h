#pragma once

#include "chart/tools/library/BasePositionDataCacheTool.h"

namespace quantelo {

// The long position tool: its profit level above the entry, its stop below
// (the view, LongPositionToolView, decides both).
class LongPositionDataCacheTool : public BasePositionDataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(LongPositionDataCacheTool)

    static std::shared_ptr<DataCacheTool> make(const Environment& environment);

protected:
    friend class DataCacheTool;
    LongPositionDataCacheTool() = default;
};

} // namespace quantelo
