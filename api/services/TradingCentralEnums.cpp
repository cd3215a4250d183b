#include "services/TradingCentralEnums.h"

#include "foundation/locale/LanguageSwitch.h"

namespace quantelo {

std::string_view tradingCentralTypeKey(TradingCentralType type) {
    switch (type) {
    case TradingCentralType::alerts: return "tradingCentral.alerts";
    case TradingCentralType::technicalAnalysis: return "tradingCentral.technicalAnalysis";
    case TradingCentralType::candlestick: return "tradingCentral.candlestick";
    }
    return {};
}

std::string tradingCentralTypeDescription(TradingCentralType type) {
    return LanguageSwitch::localizedString(tradingCentralTypeKey(type), "");
}

const std::array<TradingCentralTerm, 4>& allTradingCentralTerms() {
    static const std::array<TradingCentralTerm, 4> all{TradingCentralTerm::all, TradingCentralTerm::intraday,
                                                       TradingCentralTerm::shortTerm,
                                                       TradingCentralTerm::middleTerm};
    return all;
}

std::optional<TradingCentralTerm> tradingCentralTermFromRaw(std::int64_t raw) {
    if (raw < 0 || raw > 3) {
        return std::nullopt;
    }
    return static_cast<TradingCentralTerm>(raw);
}

std::string_view tradingCentralTermTitle(TradingCentralTerm term) {
    switch (term) {
    case TradingCentralTerm::all: return "All";
    case TradingCentralTerm::intraday: return "Intraday";
    case TradingCentralTerm::shortTerm: return "Short term";
    case TradingCentralTerm::middleTerm: return "Middle term";
    }
    return {};
}

std::string_view tradingCentralTermRequestValue(TradingCentralTerm term) {
    switch (term) {
    case TradingCentralTerm::all: return "NULL";
    case TradingCentralTerm::intraday: return "INTRADAY";
    case TradingCentralTerm::shortTerm: return "ST";
    case TradingCentralTerm::middleTerm: return "MT";
    }
    return {};
}

std::string tradingCentralTermDescription(TradingCentralTerm term) {
    return localized(tradingCentralTermTitle(term));
}

std::optional<TradingCentralTerm> tradingCentralTermFromReply(std::string_view text) {
    if (text == "INTRADAY") {
        return TradingCentralTerm::intraday;
    }
    if (text == "ST") {
        return TradingCentralTerm::shortTerm;
    }
    if (text == "MT") {
        return TradingCentralTerm::middleTerm;
    }
    return std::nullopt;
}

} // namespace quantelo
