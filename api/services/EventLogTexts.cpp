#include "services/EventLogTexts.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"
#include "instruments/SymbolNumberFormatting.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/KXPanelId.h"
#include "protocol/LocalizationSettings.h"
#include "protocol/LocalizationUtils.h"
#include "session/settings/ICommonSettings.h"
#include "trading/Order.h"

namespace quantelo::EventLogTexts {

namespace {

std::string offsetText(const std::optional<Decimal>& ticks, const SymbolInfo& symbol,
                       const ICommonSettings& settings, bool refuseNegative) {
    return NumberFormatting::formatPipsOrPoints(ticks, symbol, settings.offsetType(),
                                                OffsetSuffixFormatType::full, refuseNegative);
}

bool isNumber(const std::optional<Decimal>& value) { return value && !value->isNaN(); }

std::optional<std::string> triggerText(SLTPTriggerType trigger) {
    switch (trigger) {
    case SLTPTriggerType::ask: return localized("slTpTrigger.type.ask");
    case SLTPTriggerType::bid: return localized("slTpTrigger.type.bid");
    default: return std::nullopt;
    }
}

bool customTriggersAllowed(const SymbolInfo& symbol, const Account& account) {
    return symbol.instrument() && symbol.instrument()->allowCustomSlTpTriggerPrice &&
           account.rules.userAllowCustomSLTPTrigerPrice;
}

} // namespace

std::shared_ptr<const SymbolInfo> resolveSymbol(const MarketOperation& operation, const DataCache* cache) {
    if (operation.symbol()) {
        return operation.symbol();
    }
    if (!cache || !operation.symbolID) {
        return nullptr;
    }
    auto symbols = cache->symbolsDictionary.get();
    return symbols ? symbols->valueForKey(*operation.symbolID).value_or(nullptr) : nullptr;
}

std::shared_ptr<const Account> resolveAccount(const MarketOperation& operation, const DataCache* cache) {
    if (operation.account) {
        return operation.account;
    }
    if (!cache) {
        return nullptr;
    }
    return cache->accountsDictionary.valueForKey(operation.accountID).value_or(nullptr);
}

std::optional<std::string> quantityText(const SymbolInfo& symbol, const Decimal& lots, bool inLots) {
    if (inLots) {
        const int decimals = symbol.lotStepPrecision();
        return NumberFormatting::formatLocalized(decimals, decimals, lots.doubleValue());
    }
    const auto& lotSize = symbol.fields().lotSize;
    if (!lotSize) {
        return std::nullopt;
    }
    return (lots * *lotSize).stringValue();
}

std::string priceText(const SymbolInfo& symbol, const std::optional<Decimal>& price) {
    return symbol.formatPrice(price);
}

std::string symbolName(const SymbolInfo& symbol) {
    if (std::string name = symbol.symbol(); !name.empty()) {
        return name;
    }
    if (std::string name = symbol.fullSymbolName(); !name.empty()) {
        return name;
    }
    return symbol.name();
}

std::string dateText(Date date) { return FormatType::stringFromDateShortDateMediumTime(date); }

std::string validityText(OrderValidity validity, const std::optional<Date>& expireAtDate) {
    if (validity == OrderValidity::null) {
        return {};
    }
    std::string text = localized("general.tif_" + std::string(caseName(validity)));
    if (validity == OrderValidity::gtd && expireAtDate) {
        text += ' ';
        text += FormatType::stringFromDateCurrentLocale(FormatType::globalTimeZone(), *expireAtDate);
    }
    return text;
}

std::string instrumentTypeText(const SymbolInfo& symbol, const LocalizationSettings& wording) {
    if (!symbol.instrument()) {
        return {};
    }
    return localizedName(symbol.instrument()->type, wording);
}

std::optional<std::string> routeText(const SymbolInfo& symbol) {
    if (symbol.fields().routeAppendix.empty() || !symbol.route()) {
        return std::nullopt;
    }
    return symbol.route()->name;
}

std::optional<std::string> productTypeText(const MarketOperation& operation, const SymbolInfo& symbol) {
    if (operation.productType == ProductType::null || operation.productType == ProductType::general ||
        !symbol.instrument()) {
        return std::nullopt;
    }
    const auto key = LocalizationUtils::productTypeKey(static_cast<std::int64_t>(operation.productType),
                                                       symbol.instrument()->type);
    return key.empty() ? std::nullopt : std::optional<std::string>(localized(key));
}

std::string sendFromText(const MarketOperation& operation) { return localizedName(operation.clientPanelID); }

std::optional<EventKeyValue> exchangeRow(const SymbolInfo& symbol) {
    if (!symbol.instrument() || symbol.isForex()) {
        return std::nullopt;
    }
    return eventRow("common.trading.exchange", symbol.instrument()->tradingEx);
}

std::optional<EventKeyValue> leverageRow(const MarketOperation& operation) {
    if (!operation.leverageShort) {
        return std::nullopt;
    }
    return eventRow(localized("symbolInfo.Margin.Leverage"),
                    LocalizationUtils::leverageText(*operation.leverageShort));
}

EventKeyValue slPriceRow(const MarketOperation& operation, const SymbolInfo& symbol,
                         const ICommonSettings& settings) {
    if (!isNumber(operation.stopLossPrice)) {
        return eventRow("event_SL_price", std::nullopt);
    }
    switch (operation.slPriceType) {
    case PriceType::price:
    case PriceType::protectiveAbsolute:
        return eventRow("event_SL_price", priceText(symbol, operation.stopLossPrice));
    case PriceType::offset:
        return eventRow("event_SL_offset", offsetText(operation.stopLossPrice, symbol, settings, true));
    case PriceType::trailingOffset:
        return eventRow("event_SL_trailing_offset",
                        offsetText(operation.stopLossPrice, symbol, settings, true));
    default: return eventRow("event_SL_price", std::nullopt);
    }
}

EventKeyValue slLimitPriceRow(const MarketOperation& operation, const SymbolInfo& symbol,
                              const ICommonSettings& settings) {
    if (!isNumber(operation.slLimitPrice)) {
        return eventRow("event_SL_Limit_price", std::nullopt);
    }
    switch (operation.slPriceType) {
    case PriceType::price: return eventRow("event_SL_Limit_price", priceText(symbol, operation.slLimitPrice));
    case PriceType::offset:
        return eventRow("event_SL_Limit_offset", offsetText(operation.slLimitPrice, symbol, settings, false));
    default: return eventRow("event_SL_Limit_price", std::nullopt);
    }
}

EventKeyValue tpPriceRow(const MarketOperation& operation, const SymbolInfo& symbol,
                         const ICommonSettings& settings) {
    if (!operation.takeProfitPrice) {
        return eventRow("event_TP_price", std::nullopt);
    }
    if (operation.tpPriceType == PriceType::price || operation.slPriceType == PriceType::protectiveAbsolute) {
        return eventRow("event_TP_price", priceText(symbol, operation.takeProfitPrice));
    }
    if (operation.tpPriceType == PriceType::offset) {
        return eventRow("event_TP_offset", offsetText(operation.takeProfitPrice, symbol, settings, true));
    }
    return eventRow("event_TP_price", std::nullopt);
}

EventKeyValue slTriggerRow(const MarketOperation& operation, const SymbolInfo& symbol,
                           const Account& account) {
    if (!customTriggersAllowed(symbol, account) || !isNumber(operation.stopLossPrice)) {
        return eventRow("event_SL_trigger", std::nullopt);
    }
    return eventRow("event_SL_trigger", triggerText(operation.slTrigger));
}

EventKeyValue tpTriggerRow(const MarketOperation& operation, const SymbolInfo& symbol,
                           const Account& account) {
    if (!customTriggersAllowed(symbol, account) || !isNumber(operation.takeProfitPrice)) {
        return eventRow("event_TP_trigger", std::nullopt);
    }
    return eventRow("event_TP_trigger", triggerText(operation.tpTrigger));
}

EventKeyValue sltpTriggerRow(const Order& order, const SymbolInfo& symbol, const Account& account) {
    if (order.isOpen || !customTriggersAllowed(symbol, account)) {
        return eventRow("event_SLTP_trigger", std::nullopt);
    }
    return eventRow("event_SLTP_trigger", triggerText(order.slTpTrigger));
}

} // namespace quantelo::EventLogTexts
