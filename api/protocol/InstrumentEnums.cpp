/*
 * Defines the conversions of the instrument-related enumerations and the display names of
 * instrument types. Each case table feeds one macro line further down, which builds its index at
 * compile time. Display names take a second path: a type is turned into a localization key, with
 * the wording settings able to swap one type for another, and the key is then looked up as text. A
 * separate table leads back from fixed English type names to the type.
 */
#include "protocol/InstrumentEnums.h"

#include "protocol/EnumTable.h"

#include "foundation/locale/LanguageSwitch.h"
#include "protocol/LocalizationSettings.h"

#include <array>

namespace quantelo {

namespace {

// Read the rows left to right, then down: that is the order cases() hands out. A case without a
// row here still compiles, but name() returns an empty text for it and fromRaw() never yields it.
constexpr EnumCase<KXInstrumentType> kKXInstrumentTypeCases[] = {
    {KXInstrumentType::general, "general"},     {KXInstrumentType::forex, "forex"},
    {KXInstrumentType::equities, "equities"},   {KXInstrumentType::futures, "futures"},
    {KXInstrumentType::options, "options"},     {KXInstrumentType::cfdEquities, "cfdEquities"},
    {KXInstrumentType::forward, "forward"},     {KXInstrumentType::cfdFutures, "cfdFutures"},
    {KXInstrumentType::indices, "indices"},     {KXInstrumentType::portfolio, "portfolio"},
    {KXInstrumentType::crypto, "crypto"},       {KXInstrumentType::spteadbet, "spteadbet"},
    {KXInstrumentType::bond, "bond"},           {KXInstrumentType::exchangeTradedFund, "exchangeTradedFund"},
    {KXInstrumentType::tBill, "tBill"},         {KXInstrumentType::spot, "spot"},
    {KXInstrumentType::corporate, "corporate"}, {KXInstrumentType::unknown, "unknown"},
};

// There is no null row, so a raw value that matches none of these four comes back as nullopt and
// the caller has to handle it.
constexpr EnumCase<CouponCycle> kCouponCycleCases[] = {
    {CouponCycle::cycle1Month, "cycle1Month"},
    {CouponCycle::cycle3Months, "cycle3Months"},
    {CouponCycle::cycle6Months, "cycle6Months"},
    {CouponCycle::cycle1Year, "cycle1Year"},
};

// The null row is a real case: its raw value converts successfully and its name is the text
// "null". That differs from nullopt, which stands for a raw value without a row.
constexpr EnumCase<QuoteBarType> kQuoteBarTypeCases[] = {
    {QuoteBarType::null, "null"}, {QuoteBarType::bid, "bid"},       {QuoteBarType::trade, "trade"},
    {QuoteBarType::ask, "ask"},   {QuoteBarType::askBid, "askBid"},
};

constexpr EnumCase<InstrumentQuotingType> kInstrumentQuotingTypeCases[] = {
    {InstrumentQuotingType::tickCostSize, "tickCostSize"},
    {InstrumentQuotingType::lotSize, "lotSize"},
};

constexpr EnumCase<TradeMode> kTradeModeCases[] = {
    {TradeMode::null, "null"},
    {TradeMode::notAllowed, "notAllowed"},
    {TradeMode::tradingAllowed, "tradingAllowed"},
    {TradeMode::tradingHalt, "tradingHalt"},
    {TradeMode::liquidationOnly, "liquidationOnly"},
};

constexpr EnumCase<PriceForRiskType> kPriceForRiskTypeCases[] = {
    {PriceForRiskType::latestBidAsk, "latestBidAsk"},
    {PriceForRiskType::latestTrade, "latestTrade"},
    {PriceForRiskType::latestBidAskTrade, "latestBidAskTrade"},
};

constexpr EnumCase<MarginMode> kMarginModeCases[] = {
    {MarginMode::doNotUseProfit, "doNotUseProfit"},
    {MarginMode::useProfitLoss, "useProfitLoss"},
    {MarginMode::useProfitInMarginAvailable, "useProfitInMarginAvailable"},
};

// Row order does not affect the lookup, because the index is filled by raw value; it only sets the
// order of cases(). Two rows with the same raw value stop the build.
constexpr EnumCase<PriceLimitMeasure> kPriceLimitMeasureCases[] = {
    {PriceLimitMeasure::disable, "disable"},
    {PriceLimitMeasure::percentage, "percentage"},
    {PriceLimitMeasure::offset, "offset"},
    {PriceLimitMeasure::exchangeLimits, "exchangeLimits"},
    {PriceLimitMeasure::percentChangeFromPrevClosePrice, "percentChangeFromPrevClosePrice"},
    {PriceLimitMeasure::offsetFromPrevClosePrice, "offsetFromPrevClosePrice"},
    {PriceLimitMeasure::percentChangeFromReferencePrice, "percentChangeFromReferencePrice"},
    {PriceLimitMeasure::validationOnFrontEnds, "validationOnFrontEnds"},
};

// The row none sits among the others as an ordinary case, so its raw value converts to a case
// rather than to nullopt. The names are returned exactly as spelled here, including the capitals
// and underscores of KXS_ACC and VaR_Margin.
constexpr EnumCase<InstrumentMarginType> kInstrumentMarginTypeCases[] = {
    {InstrumentMarginType::priceBasedCustomCoef, "priceBasedCustomCoef"},
    {InstrumentMarginType::MT, "MT"},
    {InstrumentMarginType::fixedCCYValue, "fixedCCYValue"},
    {InstrumentMarginType::INT, "INT"},
    {InstrumentMarginType::fullyPaid, "fullyPaid"},
    {InstrumentMarginType::exposition, "exposition"},
    {InstrumentMarginType::derivativesRiskModule, "derivativesRiskModule"},
    {InstrumentMarginType::setlemen, "setlemen"},
    {InstrumentMarginType::CBOE, "CBOE"},
    {InstrumentMarginType::KXS_ACC, "KXS_ACC"},
    {InstrumentMarginType::treg, "treg"},
    {InstrumentMarginType::stocksPrePaid, "stocksPrePaid"},
    {InstrumentMarginType::VaR_Margin, "VaR_Margin"},
    {InstrumentMarginType::derivativesRiskModulePlusExposure, "derivativesRiskModulePlusExposure"},
    {InstrumentMarginType::none, "none"},
    {InstrumentMarginType::customCoefWithFixedValue, "customCoefWithFixedValue"},
    {InstrumentMarginType::longOptionsFullyPaid, "longOptionsFullyPaid"},
    {InstrumentMarginType::tieredPriceBasedCustomCoef, "tieredPriceBasedCustomCoef"},
    {InstrumentMarginType::priceBasedMultipleCoef, "priceBasedMultipleCoef"},
    {InstrumentMarginType::fixedCustomCCYValue, "fixedCustomCCYValue"},
    {InstrumentMarginType::tieredPriceBasedCustomCoefWithRangeInQty,
     "tieredPriceBasedCustomCoefWithRangeInQty"},
};

constexpr EnumCase<SettlementSystem> kSettlementSystemCases[] = {
    {SettlementSystem::immediate, "immediate"},
    {SettlementSystem::T0, "T0"},
};

constexpr EnumCase<DeliveryStatus> kDeliveryStatusCases[] = {
    {DeliveryStatus::null, "null"},
    {DeliveryStatus::waitForPrice, "waitForPrice"},
    {DeliveryStatus::delivered, "delivered"},
    {DeliveryStatus::ready, "ready"},
};

constexpr EnumCase<DeliveryMethod> kDeliveryMethodCases[] = {
    {DeliveryMethod::null, "null"},
    {DeliveryMethod::physically, "physically"},
    {DeliveryMethod::cash, "cash"},
};

// The first three names begin alike, but lookups go by raw value, so the shared beginnings cannot
// cause a mix-up.
constexpr EnumCase<ExpirationTemplate> kExpirationTemplateCases[] = {
    {ExpirationTemplate::contract, "contract"},
    {ExpirationTemplate::contractLastTradeSettlementFirstTrade, "contractLastTradeSettlementFirstTrade"},
    {ExpirationTemplate::contractLastTradeSettlement, "contractLastTradeSettlement"},
    {ExpirationTemplate::contractLastTrade, "contractLastTrade"},
};

// Keys by raw value (0 to 17).
constexpr std::array<std::string_view, 18> kInstrumentTypeKeys = {
    "general.instrumentType_general",   "general.instrumentType_forex",
    "general.instrumentType_equities",  "general.instrumentType_futures",
    "general.instrumentType_options",   "general.instrumentType_cfd",
    "general.instrumentType_forward",   "general.instrumentType_cfd",
    "general.instrumentType_indices",   "general.instrumentType_portfolio",
    "general.instrumentType_crypto",    "general.instrumentType_spreadbet",
    "general.instrumentType_bond",      "general.instrumentType_etf",
    "general.instrumentType_tBill",     "general.instrumentType_spot",
    "general.instrumentType_corporate", "",
};

// One row of the table below, pairing a fixed English type name with its type. The view points to
// a string literal, so it stays valid for the whole run.
struct TypeName {
    std::string_view text;
    KXInstrumentType type;
};

// These texts are matched by fromTypeName and are separate from both the case names and the
// localization keys: exchangeTradedFund is "ETF" here. KXInstrumentType::unknown has no row
// because it is the result when nothing matches.
constexpr TypeName kInstrumentTypeNames[] = {
    {"General", KXInstrumentType::general},     {"Forex", KXInstrumentType::forex},
    {"Equities", KXInstrumentType::equities},   {"Futures", KXInstrumentType::futures},
    {"Options", KXInstrumentType::options},     {"Equities CFD", KXInstrumentType::cfdEquities},
    {"Forward", KXInstrumentType::forward},     {"Futures CFD", KXInstrumentType::cfdFutures},
    {"Indices", KXInstrumentType::indices},     {"Portfolio", KXInstrumentType::portfolio},
    {"Crypto ccy", KXInstrumentType::crypto},   {"Spteadbet", KXInstrumentType::spteadbet},
    {"Bonds", KXInstrumentType::bond},          {"ETF", KXInstrumentType::exchangeTradedFund},
    {"T-Bills", KXInstrumentType::tBill},       {"Spot", KXInstrumentType::spot},
    {"Corporate", KXInstrumentType::corporate},
};

// An empty key means there is nothing to show, so it gives an empty text without a call to
// localized().
std::string localizedOrEmpty(std::string_view key) { return key.empty() ? std::string() : localized(key); }

} // namespace

// These lines must stay outside the unnamed namespace above, since they define members of
// EnumTraits in quantelo; the macro opens an unnamed namespace of its own for the index. The index
// takes its name from the case table, so each table in this file needs a distinct name.
QUANTELO_DEFINE_PROTOCOL_ENUM(KXInstrumentType, kKXInstrumentTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(CouponCycle, kCouponCycleCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(QuoteBarType, kQuoteBarTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(InstrumentQuotingType, kInstrumentQuotingTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(TradeMode, kTradeModeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(PriceForRiskType, kPriceForRiskTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(MarginMode, kMarginModeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(PriceLimitMeasure, kPriceLimitMeasureCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(InstrumentMarginType, kInstrumentMarginTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(SettlementSystem, kSettlementSystemCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(DeliveryStatus, kDeliveryStatusCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(DeliveryMethod, kDeliveryMethodCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(ExpirationTemplate, kExpirationTemplateCases)

std::string_view localizationKey(KXInstrumentType type, const LocalizationSettings& wording) {
    // With this setting on, spot takes the key "general.instrumentType_futures". The call goes
    // only one level deep, because futures does not meet this condition again.
    if (type == KXInstrumentType::spot && wording.futuresInsteadOfSpot())
        return localizationKey(KXInstrumentType::futures, wording);
    const auto raw = rawValue(type);
    // An enumeration variable can hold a number that is no case, so the range is checked before
    // the array is read. The array has 18 entries: 17 reads the last one, which is empty, and 18
    // returns an empty view here. Callers see the same result for both.
    if (raw < 0 || raw >= static_cast<std::int64_t>(kInstrumentTypeKeys.size()))
        return {};
    return kInstrumentTypeKeys[static_cast<std::size_t>(raw)];
}

std::string localizedName(KXInstrumentType type, const LocalizationSettings& wording) {
    // The key is a view of a string literal, so passing it straight on leaves nothing dangling.
    // The result is an empty string when the type has no key.
    return localizedOrEmpty(localizationKey(type, wording));
}

std::string_view detailedLocalizationKey(KXInstrumentType type, const LocalizationSettings& wording) {
    // The plain keys hold "general.instrumentType_cfd" twice, so the two CFD types would read the
    // same. Here cfdEquities and cfdFutures get keys of their own.
    switch (type) {
    case KXInstrumentType::cfdEquities: return "general.instrumentType_equities_cfd";
    case KXInstrumentType::cfdFutures: return "general.instrumentType_futures_cfd";
    // Everything else falls back to the plain key, so the swap of spot for futures applies to
    // detailed names too.
    default: return localizationKey(type, wording);
    }
}

std::string detailedLocalizedName(KXInstrumentType type, const LocalizationSettings& wording) {
    return localizedOrEmpty(detailedLocalizationKey(type, wording));
}

KXInstrumentType fromTypeName(std::string_view typeName) {
    // The comparison is exact, including case and spaces: "Equities CFD" gives cfdEquities, while
    // "equities cfd" matches no row.
    for (const auto& entry : kInstrumentTypeNames)
        if (entry.text == typeName)
            return entry.type;
    // Unrecognized and empty texts both end here, so a caller cannot tell them apart by the
    // result.
    return KXInstrumentType::unknown;
}

} // namespace quantelo
