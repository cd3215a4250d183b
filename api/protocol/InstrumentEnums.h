#pragma once

// The enumerations of an instrument and how it trades.

#include "protocol/EnumForm.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quantelo {

// The type of an instrument. `unknown` is an ordinary case (17).
enum class KXInstrumentType : std::int64_t {
    general = 0,
    forex = 1,
    equities = 2,
    futures = 3,
    options = 4,
    cfdEquities = 5,
    forward = 6,
    cfdFutures = 7,
    indices = 8,
    portfolio = 9,
    crypto = 10,
    spteadbet = 11,
    bond = 12,
    exchangeTradedFund = 13,
    tBill = 14,
    spot = 15,
    corporate = 16,
    unknown = 17,
};
QUANTELO_PROTOCOL_ENUM_ALL_CASES(KXInstrumentType)

class LocalizationSettings;

// The localization key of the type; empty for `unknown`. Spot instruments take
// the futures key while the wording's futuresInsteadOfSpot is on.
std::string_view localizationKey(KXInstrumentType type, const LocalizationSettings& wording);
// The display text of localizationKey; empty for `unknown`.
std::string localizedName(KXInstrumentType type, const LocalizationSettings& wording);
// Like localizationKey, but the two CFD kinds are told apart.
std::string_view detailedLocalizationKey(KXInstrumentType type, const LocalizationSettings& wording);
std::string detailedLocalizedName(KXInstrumentType type, const LocalizationSettings& wording);
// The type named by its English type name ("Bonds", "Equities CFD"); letter case
// counts, and any other text gives `unknown`.
KXInstrumentType fromTypeName(std::string_view typeName);

// The coupon period of a bond-like instrument.
enum class CouponCycle : std::int64_t {
    cycle1Month = 0,
    cycle3Months = 1,
    cycle6Months = 2,
    cycle1Year = 3,
};
QUANTELO_PROTOCOL_ENUM(CouponCycle)

// Which price a history bar series is built from.
enum class QuoteBarType : std::int64_t {
    null = -1,
    bid = 0,
    trade = 1,
    ask = 2,
    askBid = 3,
};
QUANTELO_PROTOCOL_ENUM(QuoteBarType)

enum class InstrumentQuotingType : std::int64_t {
    tickCostSize = 0,
    lotSize = 1,
};
QUANTELO_PROTOCOL_ENUM(InstrumentQuotingType)

// Whether an instrument, an expiration or an option contract may be traded.
enum class TradeMode : std::int64_t {
    null = -1,
    notAllowed = 0,
    tradingAllowed = 1,
    tradingHalt = 2,
    liquidationOnly = 3,
};
QUANTELO_PROTOCOL_ENUM(TradeMode)

// Which price the risk calculation uses.
enum class PriceForRiskType : std::int64_t {
    latestBidAsk = 0,
    latestTrade = 1,
    latestBidAskTrade = 2,
};
QUANTELO_PROTOCOL_ENUM(PriceForRiskType)

// How profit counts toward margin in a risk-plan entry.
enum class MarginMode : std::int64_t {
    doNotUseProfit = 0,
    useProfitLoss = 1,
    useProfitInMarginAvailable = 2,
};
QUANTELO_PROTOCOL_ENUM(MarginMode)

// How price limits are expressed; 2 and 7 are no case.
enum class PriceLimitMeasure : std::int64_t {
    disable = -1,
    percentage = 0,
    offset = 1,
    exchangeLimits = 3,
    percentChangeFromPrevClosePrice = 4,
    offsetFromPrevClosePrice = 5,
    percentChangeFromReferencePrice = 6,
    validationOnFrontEnds = 8,
};
QUANTELO_PROTOCOL_ENUM(PriceLimitMeasure)

// The margin calculation type of a risk-plan entry; 9 and 15 are no case.
enum class InstrumentMarginType : std::int64_t {
    priceBasedCustomCoef = 0,
    MT = 1,
    fixedCCYValue = 2,
    INT = 3,
    fullyPaid = 4,
    exposition = 5,
    derivativesRiskModule = 6,
    setlemen = 7,
    CBOE = 8,
    KXS_ACC = 10,
    treg = 11,
    stocksPrePaid = 12,
    VaR_Margin = 13,
    derivativesRiskModulePlusExposure = 14,
    none = 16,
    customCoefWithFixedValue = 17,
    longOptionsFullyPaid = 18,
    tieredPriceBasedCustomCoef = 19,
    priceBasedMultipleCoef = 20,
    fixedCustomCCYValue = 21,
    tieredPriceBasedCustomCoefWithRangeInQty = 22,
};
QUANTELO_PROTOCOL_ENUM(InstrumentMarginType)

enum class SettlementSystem : std::int64_t {
    immediate = -2,
    T0 = -1,
};
QUANTELO_PROTOCOL_ENUM(SettlementSystem)

// The delivery state of an expiration.
enum class DeliveryStatus : std::int64_t {
    null = -1,
    waitForPrice = 0,
    delivered = 1,
    ready = 2,
};
QUANTELO_PROTOCOL_ENUM(DeliveryStatus)

// How a contract is settled at expiry.
enum class DeliveryMethod : std::int64_t {
    null = -1,
    physically = 0,
    cash = 1,
};
QUANTELO_PROTOCOL_ENUM_ALL_CASES(DeliveryMethod)

enum class ExpirationTemplate : std::int64_t {
    contract = 0,
    contractLastTradeSettlementFirstTrade = 1,
    contractLastTradeSettlement = 2,
    contractLastTrade = 3,
};
QUANTELO_PROTOCOL_ENUM(ExpirationTemplate)

} // namespace quantelo
