#include "chart/core/ChartHistoryTypeEnum.h"

#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"

namespace quantelo {

QuoteBarType resolveChartHistoryType(ChartHistoryTypeEnum type,
                                     const std::shared_ptr<const SymbolInfo>& symbol, std::int64_t period) {
    switch (type) {
    case ChartHistoryTypeEnum::byBid: return QuoteBarType::bid;
    case ChartHistoryTypeEnum::byTrades: return QuoteBarType::trade;
    case ChartHistoryTypeEnum::byAsk: return QuoteBarType::ask;
    case ChartHistoryTypeEnum::default_: break;
    }
    if (!symbol || !symbol->instrument()) {
        return QuoteBarType::bid;
    }
    const QuoteBarType own = symbol->instrument()->chartBarType;
    if (period != 0) {
        return own;
    }
    return own == QuoteBarType::trade ? QuoteBarType::trade : QuoteBarType::bid;
}

} // namespace quantelo
