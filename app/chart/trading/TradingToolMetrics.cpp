#include "chart/trading/TradingToolMetrics.h"

#include "controls/views/Font.h"

namespace quantelo::TradingToolMetrics {

const QFont& font() { return Font::chartTrading(); }

} // namespace quantelo::TradingToolMetrics
