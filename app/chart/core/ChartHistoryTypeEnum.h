#pragma once

#include "protocol/InstrumentEnums.h"

#include <cstdint>
#include <memory>

namespace quantelo {

class SymbolInfo;

// Which quotes a chart's bars are built from, as the user picks it.
enum class ChartHistoryTypeEnum : std::int64_t {
    default_ = 0, // "default" (a keyword): the instrument's own choice
    byBid = 1,
    byTrades = 2,
    byAsk = 3,
};

// The bar type a chart asks history for. A chosen type maps to its quotes
// (bid, trade, ask); `default_` is bid without a symbol, the instrument's
// chart bar type for bars of a period, and for ticks trade when the
// instrument charts trades, else bid.
QuoteBarType resolveChartHistoryType(ChartHistoryTypeEnum type,
                                     const std::shared_ptr<const SymbolInfo>& symbol, std::int64_t period);

} // namespace quantelo
