/*
 * Turns the user's choice of quotes into the bar type of a history request, the entries of a menu
 * and their titles. Resolving to a bar type and resolving to a menu type are separate paths that
 * treat `default_` differently: with no symbol the first gives bid, the second trades. The title
 * of `default_` follows the second path.
 */
#include "chart/core/ChartHistoryTypeEnum.h"

#include "foundation/locale/LanguageSwitch.h"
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
    // Bars of a period take the instrument's type as it is, ask included, while ticks know only
    // trade and bid: an instrument charting ask gives ask for period 60 and bid for period 0.
    const QuoteBarType own = symbol->instrument()->chartBarType;
    if (period != 0) {
        return own;
    }
    return own == QuoteBarType::trade ? QuoteBarType::trade : QuoteBarType::bid;
}

std::optional<ChartHistoryTypeEnum> chartHistoryTypeFromRaw(std::int64_t raw) {
    // The cast below checks nothing, so these bounds have to follow the enum: 3 gives byAsk, while
    // -1 and 4 give none.
    if (raw < 0 || raw > 3) {
        return std::nullopt;
    }
    return static_cast<ChartHistoryTypeEnum>(raw);
}

std::vector<ChartHistoryTypeEnum> availableChartHistoryTypes(bool tick, ChartHistoryTypeEnum current) {
    using Type = ChartHistoryTypeEnum;
    if (tick) {
        // On ticks bid and ask share one title, so one entry stands for both; keeping byAsk while
        // it is current leaves the present choice in the list.
        return {Type::default_, Type::byTrades, current == Type::byAsk ? Type::byAsk : Type::byBid};
    }
    return {Type::default_, Type::byBid, Type::byTrades, Type::byAsk};
}

ChartHistoryTypeEnum effectiveChartHistoryType(const std::shared_ptr<const SymbolInfo>& symbol, bool tick,
                                               ChartHistoryTypeEnum chosen) {
    using Type = ChartHistoryTypeEnum;
    if (chosen != Type::default_) {
        return chosen;
    }
    if (!symbol) {
        return Type::byTrades;
    }
    const auto instrument = symbol->instrument();
    const QuoteBarType own = instrument ? instrument->chartBarType : QuoteBarType::null;
    if (tick) {
        return own == QuoteBarType::trade ? Type::byTrades : Type::byBid;
    }
    switch (own) {
    case QuoteBarType::trade: return Type::byTrades;
    case QuoteBarType::ask: return Type::byAsk;
    default: return Type::byBid;
    }
}

std::string chartHistoryTypeTitle(const std::shared_ptr<const SymbolInfo>& symbol, bool tick,
                                  ChartHistoryTypeEnum type) {
    switch (type) {
    case ChartHistoryTypeEnum::byBid: return localized(tick ? "chart.dataType.bidAsk" : "chart.dataType.bid");
    case ChartHistoryTypeEnum::byTrades: return localized("chart.dataType.last");
    case ChartHistoryTypeEnum::byAsk: return localized(tick ? "chart.dataType.bidAsk" : "chart.dataType.ask");
    case ChartHistoryTypeEnum::default_: break;
    }
    if (!symbol) {
        return {};
    }
    // This call never answers `default_`, so the recursion below ends after one step.
    const ChartHistoryTypeEnum own = effectiveChartHistoryType(symbol, tick, ChartHistoryTypeEnum::default_);
    return localized("chart.dataType.default") + " (" + chartHistoryTypeTitle(symbol, tick, own) + ")";
}

} // namespace quantelo
