/*
 * Turns a symbol's product type, delivery state, trading mode, session and order types into
 * localized text for display. The product type functions first choose a key and translate it in a
 * separate step, so callers can also take the bare keys. The trading status and the allowed
 * operations share one first step, closedStatusText, whose answer wins over anything the session
 * says. Only when it has no answer is the trading mode or the current session period looked at.
 * Missing data leads to a fallback text, or to an empty key for product types without one.
 */
#include "instruments/SymbolInfoTexts.h"

#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "protocol/LocalizationUtils.h"

#include <algorithm>

namespace quantelo {

namespace {

// An empty key stands for a product type without a text and stays empty instead of being looked
// up.
std::string symbolText(std::string_view key) { return key.empty() ? std::string() : localized(key); }

// For these instrument types the delivery product is named carry forward.
bool symbolReadsCarryForward(KXInstrumentType type) {
    return type == KXInstrumentType::futures || type == KXInstrumentType::options ||
           type == KXInstrumentType::cfdFutures;
}

// Without an instrument there is no value, and comparing that with a type is false, so callers
// fall through to their default text.
std::optional<KXInstrumentType> instrumentType(const SymbolInfo& symbol) {
    if (!symbol.instrument())
        return std::nullopt;
    return symbol.instrument()->type;
}

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The text of a symbol whose route does not trade, or of the modes that stop
// trading; no value for the other modes.
std::optional<std::string> closedStatusText(const SymbolInfo& symbol) {
    // The route is checked before the mode: a symbol without a trading route reads as closed and
    // indicative even if its mode allows trading.
    if (!symbol.route() || !symbol.route()->allowsTrading())
        return localized("symbolInfo.Closed") + " " + localized("symbolInfo.IndicativeSymbol");
    switch (symbol.tradingMode()) {
    case TradeMode::tradingHalt: return localized("symbolInfo.TradingHalt");
    case TradeMode::liquidationOnly: return localized("symbolInfo.liquidationOnly");
    case TradeMode::notAllowed: return localized("symbolInfo.Closed");
    default: return std::nullopt;
    }
}

} // namespace

// The symbol matters only for delivery: a future gives the carryForward key, while another
// instrument type or a null symbol gives the delivery key. Types not listed give an empty key.
std::string SymbolInfoTexts::symbolProductTypeKey(ProductType type, const SymbolInfo* symbol) {
    switch (type) {
    case ProductType::general: return "symbolInfo.ProductType.general";
    case ProductType::intraday: return "symbolInfo.ProductType.intraday";
    case ProductType::delivery: {
        const auto instrument = symbol ? instrumentType(*symbol) : std::nullopt;
        return instrument && symbolReadsCarryForward(*instrument) ? "symbolInfo.ProductType.carryForward"
                                                                  : "symbolInfo.ProductType.delivery";
    }
    default: return {};
    }
}

std::string SymbolInfoTexts::symbolProductTypeText(ProductType type, const SymbolInfo* symbol) {
    return symbolText(symbolProductTypeKey(type, symbol));
}

// Yields one key per type in the same order, empty ones included, so positions in the two lists
// match.
std::vector<std::string> SymbolInfoTexts::productTypeKeys(const std::vector<ProductType>& types,
                                                          const SymbolInfo* symbol) {
    std::vector<std::string> keys;
    keys.reserve(types.size());
    for (const auto type : types)
        keys.push_back(symbolProductTypeKey(type, symbol));
    return keys;
}

// Only futures and CFD futures read the symbol's delivery status, and a status other than
// delivered or waiting reads as ready. Forwards and spot have a fixed text; the rest, and symbols
// without an instrument, have no value.
std::string SymbolInfoTexts::deliveryStatusText(const SymbolInfo& symbol) {
    const auto type = instrumentType(symbol);
    if (type == KXInstrumentType::futures || type == KXInstrumentType::cfdFutures) {
        switch (symbol.deliveryStatus()) {
        case DeliveryStatus::delivered: return localized("symbolInfo.Delivered");
        case DeliveryStatus::waitForPrice: return localized("symbolInfo.WaitForPrice");
        default: return localized("symbolInfo.Ready");
        }
    }
    if (type == KXInstrumentType::forward || type == KXInstrumentType::spot)
        return localized("symbolInfo.WaitForPrice");
    return localized("noValue");
}

// Halt, liquidation-only and not-allowed modes are answered by closedStatusText, so only the open
// mode is left to name here; a mode known to neither reads as "nothing".
std::string SymbolInfoTexts::tradingStatusText(const SymbolInfo& symbol) {
    if (auto closed = closedStatusText(symbol))
        return *closed;
    if (symbol.tradingMode() == TradeMode::tradingAllowed)
        return localized("symbolInfo.Open");
    return localized("nothing");
}

// The session's operations are listed only for a symbol that is fully open for trading. The other
// modes end at one of the first two tests.
std::string SymbolInfoTexts::allowedOperationsText(const SymbolInfo& symbol) {
    if (auto closed = closedStatusText(symbol))
        return *closed;
    if (symbol.tradingMode() != TradeMode::tradingAllowed)
        return localized("nothing");
    const TradeMode instrumentMode = symbol.tradingMode();
    const std::string summary = allowedOperationsSummary(symbol, instrumentMode);
    if (summary.empty())
        return localized("watchlist.allowedOperations.notAllow");
    return localized("watchlist.allowedOperations.allow") + " (" + summary + ")";
}

// Joins the operations that both the mode and the current period permit. In the period's list 1 is
// new orders, 2 modifying and 3 cancelling. Under a halt a list of 1, 2 and 3 yields only the
// cancel text, since entering is false and cancelling true.
std::string SymbolInfoTexts::allowedOperationsSummary(const SymbolInfo& symbol, TradeMode mode) {
    const auto& period = symbol.currentSessionPeriod();
    if (!period || mode == TradeMode::notAllowed)
        return localized("watchlist.allowedOperations.notAllow");
    const bool entering = mode == TradeMode::tradingAllowed || mode == TradeMode::liquidationOnly;
    const bool cancelling = entering || mode == TradeMode::tradingHalt;
    std::vector<std::string> texts;
    if (entering && contains(period->allowedOperations, 1))
        texts.push_back(localized("watchlist.allowedOperations.new"));
    if (entering && contains(period->allowedOperations, 2))
        texts.push_back(localized("watchlist.allowedOperations.modify"));
    if (cancelling && contains(period->allowedOperations, 3))
        texts.push_back(localized("watchlist.allowedOperations.cancel"));
    // The closing-only note is added after the operations and does not remove the text for new
    // orders.
    if (entering && period->closingOnly)
        texts.push_back(localized("watchlist.allowedOperations.onlyCloseOrders"));
    if (texts.empty())
        return localized("watchlist.allowedOperations.notAllow");
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The separator goes before each text but the first, so there is none at the end.
        if (i)
            out += ", ";
        out += texts[i];
    }
    return out;
}

// Needs a known period type, a session name, the trading day's base time and both offsets; if one
// is missing the text is "not defined". The tests come first because the optionals are
// dereferenced below without further checks.
std::string SymbolInfoTexts::sessionPeriodText(TradeSessionDayPeriodType period, const SymbolInfo* symbol) {
    if (period == TradeSessionDayPeriodType::null || !symbol || !symbol->tradingSessionName() ||
        !symbol->tradingDayBaseTime() || !symbol->currentSessionPeriod() ||
        !symbol->currentSessionPeriod()->startOffset || !symbol->currentSessionPeriod()->endOffset)
        return localized("symbolInfo.NotDefined");
    const std::int64_t base = *symbol->tradingDayBaseTime();
    const auto& current = *symbol->currentSessionPeriod();
    // Whole seconds, as the session times are shown.
    const auto toDate = [](std::int64_t ms) { return dateFromMilliseconds((ms / 1000) * 1000); };
    // The offsets are milliseconds counted from the base time, so each is added to it before being
    // turned into a date.
    const std::string start = FormatType::shortTimeString(toDate(base + *current.startOffset));
    const std::string end = FormatType::shortTimeString(toDate(base + *current.endOffset));
    // The result reads as the period's name followed by the session in brackets, such as "Period
    // (Main 9:30 - 16:00)" for a session named Main, with the times in the short format.
    return LocalizationUtils::dayPeriodText(period) + " (" + *symbol->tradingSessionName() + " " + start +
           " - " + end + ")";
}

std::string SymbolInfoTexts::allowedOrderTypesText(const SymbolInfo& symbol) {
    std::string out;
    for (const auto type : symbol.allowedOrderTypes()) {
        if (!out.empty())
            out += ", ";
        out += LocalizationUtils::orderTypeText(type, false, -1, false);
    }
    // An empty list of order types reads as not allowed instead of leaving a blank.
    return out.empty() ? localized("watchlist.allowedOperations.notAllow") : out;
}

} // namespace quantelo
