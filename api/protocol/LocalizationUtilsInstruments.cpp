/*
 * Turns instrument values, offsets and leverage into display text. Product and offset types are
 * split into a key function and a text function, with instrumentText doing the lookup between
 * them, while the other enumerations go straight from case to localized text. Numbers are turned
 * into text by NumberFormatting or by a formatter the caller supplies.
 */
#include "protocol/LocalizationUtils.h"

#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "protocol/LocalizationUtilsFormat.h"

namespace quantelo {

namespace {

// An empty key means there is no text, so the lookup is skipped and the empty string returned.
std::string instrumentText(std::string_view key) { return key.empty() ? std::string() : localized(key); }

// Decides the wording for raw product types 2 and 3 alike. forward and cfdEquities are not in the
// list and keep the delivery wording.
bool instrumentReadsCarryForward(KXInstrumentType type) {
    return type == KXInstrumentType::futures || type == KXInstrumentType::options ||
           type == KXInstrumentType::cfdFutures;
}

} // namespace

std::string LocalizationUtils::productTypeKey(std::int64_t productTypeRaw, KXInstrumentType instrumentType) {
    switch (productTypeRaw) {
    case 0: return "symbolInfo.ProductType.general";
    case 1: return "symbolInfo.ProductType.intraday";
    case 2:
        return instrumentReadsCarryForward(instrumentType) ? "symbolInfo.ProductType.carryForward"
                                                           : "symbolInfo.ProductType.delivery";
    case 3:
        return instrumentReadsCarryForward(instrumentType) ? "symbolInfo.ProductType.intradayCarryForward"
                                                           : "symbolInfo.ProductType.intradayDelivery";
    // The raw number may have no case, for example 7; the empty key then becomes the empty text in
    // productTypeText.
    default: return {};
    }
}

std::string LocalizationUtils::productTypeText(std::int64_t productTypeRaw, KXInstrumentType instrumentType) {
    return instrumentText(productTypeKey(productTypeRaw, instrumentType));
}

std::string LocalizationUtils::offsetTypeKey(OffsetType type) {
    switch (type) {
    case OffsetType::null: return "settings.offsetType_null";
    case OffsetType::ticks: return "settings.offsetType_tick";
    case OffsetType::points: return "settings.offsetType_points";
    }
    return {};
}

std::string LocalizationUtils::offsetTypeText(OffsetType type) { return instrumentText(offsetTypeKey(type)); }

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
    // An empty std::function throws when called, so it is tested first. The formatter is asked for
    // 2 decimals, and hideNegative has no part in this branch.
    if (offsetMode == 0)
        return priceFormatter ? priceFormatter(value, 2, true) : std::string();
    if (offsetMode == 1)
        return NumberFormatting::formatAmount(value, 0, 2, "%", false, std::nullopt, hideNegative);
    // Taken by every mode other than 0 and 1, negative ones included. unit owns the text that the
    // string_view below points to, so it must live until formatAmount returns.
    const std::string unit = localized("general.trading.pips");
    return NumberFormatting::formatAmount(value, 0, 2, std::string_view(unit), true, std::nullopt,
                                          hideNegative);
}

std::string LocalizationUtils::leverageText(double leverage) {
    const std::string number = NumberFormatting::formatDouble(leverage, 0, 2);
    // The number goes in as finished text, so a precision in the localized format, such as "%.1f",
    // does not round it again. The list holds a view of number, which lives until the call is
    // done.
    return localizedFormat("panel.newOrderEntry.leverage.value", {number});
}

} // namespace quantelo
