#include "protocol/LocalizationUtils.h"

#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"
#include "protocol/LocalizationUtilsFormat.h"

#include <algorithm>

namespace quantelo {

namespace {

std::string text(std::string_view key) { return key.empty() ? std::string() : localized(key); }

bool readsCarryForward(KXInstrumentType type) {
    return type == KXInstrumentType::futures || type == KXInstrumentType::options ||
           type == KXInstrumentType::cfdFutures;
}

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

std::string LocalizationUtils::productTypeKey(std::int64_t productTypeRaw, KXInstrumentType instrumentType) {
    switch (productTypeRaw) {
    case 0: return "symbolInfo.ProductType.general";
    case 1: return "symbolInfo.ProductType.intraday";
    case 2:
        return readsCarryForward(instrumentType) ? "symbolInfo.ProductType.carryForward"
                                                 : "symbolInfo.ProductType.delivery";
    case 3:
        return readsCarryForward(instrumentType) ? "symbolInfo.ProductType.intradayCarryForward"
                                                 : "symbolInfo.ProductType.intradayDelivery";
    default: return {};
    }
}

std::string LocalizationUtils::productTypeText(std::int64_t productTypeRaw, KXInstrumentType instrumentType) {
    return text(productTypeKey(productTypeRaw, instrumentType));
}

std::string LocalizationUtils::symbolProductTypeKey(ProductType type, const SymbolInfo* symbol) {
    switch (type) {
    case ProductType::general: return "symbolInfo.ProductType.general";
    case ProductType::intraday: return "symbolInfo.ProductType.intraday";
    case ProductType::delivery: {
        const auto instrument = symbol ? instrumentType(*symbol) : std::nullopt;
        return instrument && readsCarryForward(*instrument) ? "symbolInfo.ProductType.carryForward"
                                                            : "symbolInfo.ProductType.delivery";
    }
    default: return {};
    }
}

std::string LocalizationUtils::symbolProductTypeText(ProductType type, const SymbolInfo* symbol) {
    return text(symbolProductTypeKey(type, symbol));
}

std::vector<std::string> LocalizationUtils::productTypeKeys(const std::vector<ProductType>& types,
                                                            const SymbolInfo* symbol) {
    std::vector<std::string> keys;
    keys.reserve(types.size());
    for (const auto type : types)
        keys.push_back(symbolProductTypeKey(type, symbol));
    return keys;
}

std::string LocalizationUtils::offsetTypeKey(OffsetType type) {
    switch (type) {
    case OffsetType::null: return "settings.offsetType_null";
    case OffsetType::ticks: return "settings.offsetType_tick";
    case OffsetType::points: return "settings.offsetType_points";
    }
    return {};
}

std::string LocalizationUtils::offsetTypeText(OffsetType type) { return text(offsetTypeKey(type)); }

std::string LocalizationUtils::couponCycleText(CouponCycle cycle) {
    switch (cycle) {
    case CouponCycle::cycle1Month: return localized("symbolInfo.bonds.couponCycle.1m");
    case CouponCycle::cycle3Months: return localized("symbolInfo.bonds.couponCycle.3m");
    case CouponCycle::cycle6Months: return localized("symbolInfo.bonds.couponCycle.6m");
    case CouponCycle::cycle1Year: return localized("symbolInfo.bonds.couponCycle.1y");
    }
    return {};
}

std::string LocalizationUtils::deliveryMethodText(DeliveryMethod method) {
    switch (method) {
    case DeliveryMethod::physically: return localized("symbolInfo.Physically");
    case DeliveryMethod::cash: return localized("symbolInfo.Cash");
    default: return {};
    }
}

std::string LocalizationUtils::deliveryStatusText(const SymbolInfo& symbol) {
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

std::string LocalizationUtils::dayPeriodText(TradeSessionDayPeriodType period) {
    switch (period) {
    case TradeSessionDayPeriodType::preOpen: return localized("symbolInfo.PREOPEN");
    case TradeSessionDayPeriodType::main: return localized("symbolInfo.MAIN");
    case TradeSessionDayPeriodType::postClose: return localized("symbolInfo.POSTCLOSE");
    case TradeSessionDayPeriodType::beforeMarket: return localized("symbolInfo.BeforeMarket");
    case TradeSessionDayPeriodType::afterMarket: return localized("symbolInfo.AfterMarket");
    default: return {};
    }
}

std::string LocalizationUtils::boolText(bool value) {
    return localized(value ? "general.bool.true" : "general.bool.false");
}

std::string LocalizationUtils::offsetValueText(double value, bool hideNegative, int offsetMode,
                                               const PriceFormatter& priceFormatter) {
    if (offsetMode == 0)
        return priceFormatter ? priceFormatter(value, 2, true) : std::string();
    if (offsetMode == 1)
        return NumberFormatting::formatAmount(value, 0, 2, "%", false, std::nullopt, hideNegative);
    const std::string unit = localized("general.trading.pips");
    return NumberFormatting::formatAmount(value, 0, 2, std::string_view(unit), true, std::nullopt,
                                          hideNegative);
}

std::string LocalizationUtils::tradingStatusText(const SymbolInfo& symbol) {
    if (auto closed = closedStatusText(symbol))
        return *closed;
    if (symbol.tradingMode() == TradeMode::tradingAllowed)
        return localized("symbolInfo.Open");
    return localized("nothing");
}

std::string LocalizationUtils::allowedOperationsText(const SymbolInfo& symbol) {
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

std::string LocalizationUtils::allowedOperationsSummary(const SymbolInfo& symbol, TradeMode mode) {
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
    if (entering && period->closingOnly)
        texts.push_back(localized("watchlist.allowedOperations.onlyCloseOrders"));
    if (texts.empty())
        return localized("watchlist.allowedOperations.notAllow");
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i)
            out += ", ";
        out += texts[i];
    }
    return out;
}

std::string LocalizationUtils::sessionPeriodText(TradeSessionDayPeriodType period, const SymbolInfo* symbol) {
    if (period == TradeSessionDayPeriodType::null || !symbol || !symbol->tradingSessionName() ||
        !symbol->tradingDayBaseTime() || !symbol->currentSessionPeriod() ||
        !symbol->currentSessionPeriod()->startOffset || !symbol->currentSessionPeriod()->endOffset)
        return localized("symbolInfo.NotDefined");
    const std::int64_t base = *symbol->tradingDayBaseTime();
    const auto& current = *symbol->currentSessionPeriod();
    // Whole seconds, as the session times are shown.
    const auto toDate = [](std::int64_t ms) { return dateFromMilliseconds((ms / 1000) * 1000); };
    const std::string start = FormatType::shortTimeString(toDate(base + *current.startOffset));
    const std::string end = FormatType::shortTimeString(toDate(base + *current.endOffset));
    return dayPeriodText(period) + " (" + *symbol->tradingSessionName() + " " + start + " - " + end + ")";
}

std::string LocalizationUtils::leverageText(double leverage) {
    const std::string number = NumberFormatting::formatDouble(leverage, 0, 2);
    return localizedFormat("panel.newOrderEntry.leverage.value", {number});
}

} // namespace quantelo
