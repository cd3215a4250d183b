#pragma once

#include "chart/tools/DataCacheTool.h"

namespace quantelo {

// The drawing-tool model at the root of the trading tools' stored models:
// nothing of its own, no settings, read and written as the base. The chart's
// trading lines are views of orders, positions and alerts, not drawing
// tools, and never make one.
class TradingToolBaseDataCacheTool : public DataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(TradingToolBaseDataCacheTool)

    // No settings.
    DynPropertyList properties() override;

protected:
    friend class DataCacheTool;
    TradingToolBaseDataCacheTool() = default;
};

} // namespace quantelo
