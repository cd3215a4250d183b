#pragma once

#include "protocol/InstrumentEnums.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// The type of a raw value (0 to 3); none for any other.
std::optional<ChartHistoryTypeEnum> chartHistoryTypeFromRaw(std::int64_t raw);

// The choices of the chart's data-type menu. Tick charts offer bid or ask
// (ask only while it is the current choice) beside default and trades.
std::vector<ChartHistoryTypeEnum> availableChartHistoryTypes(bool tick, ChartHistoryTypeEnum current);

// The type a chart uses: the chosen one unless it is `default_`; trades
// without a symbol; else from the instrument's chart bar type (on tick
// charts trades when it is trade, else bid; on others that type when it is
// bid, trade or ask, else bid).
ChartHistoryTypeEnum effectiveChartHistoryType(const std::shared_ptr<const SymbolInfo>& symbol, bool tick,
                                               ChartHistoryTypeEnum chosen);

// The localized title of a type in the data-type menu; `default_` names the
// type it stands for, and is empty without a symbol.
std::string chartHistoryTypeTitle(const std::shared_ptr<const SymbolInfo>& symbol, bool tick,
                                  ChartHistoryTypeEnum type);

// A chosen history type as a chart action carries it.
struct ChartHistoryType {
    explicit ChartHistoryType(ChartHistoryTypeEnum chartDataType) : chartDataType(chartDataType) {}
    ChartHistoryTypeEnum chartDataType;
};

} // namespace quantelo
