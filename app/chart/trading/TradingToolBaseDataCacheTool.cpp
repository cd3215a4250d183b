#include "chart/trading/TradingToolBaseDataCacheTool.h"

namespace quantelo {

DynPropertyList TradingToolBaseDataCacheTool::properties() { return {}; }

} // namespace quantelo
