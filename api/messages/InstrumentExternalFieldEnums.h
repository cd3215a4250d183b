#pragma once

// The named extra fields that some exchanges attach to their instruments, and
// the surveillance flags of the exchange carried in four of them.

#include "messages/ExtendedFields.h"
#include "protocol/EnumForm.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

// The raw value of a case is the field's name as the platform sends it,
// compared without regard to letter case.
enum class InstrumentExternalFieldType {
    token,
    instrumentName,
    marketType,
    series,
    symbol,
    tickerForTC,
    normalMarketSize,
    latestHistrShortSwap,
    latestHistrLongSwap,
    histrSwapLastUpdated,
    disclosedQty,
    etbIndicator,
    etbTradeRouteId,
    tradingUnit,
    priceQuoteUnit,
    deliveryUnit,
    specification,
    lotSize,
    tenderPeriodStartDate,
    tenderPeriodEndDate,
    gsmFlag,
    esmFlag,
    longTermASMFlag,
    shortTermASMFlag,
};
QUANTELO_TEXT_ENUM(InstrumentExternalFieldType, true)

// The graded surveillance stage. Sparse; declared out of raw-value order.
enum class EGSMFlag : std::int64_t {
    scripsInGSM = 10,
    stage1GSMScrip = 11,
    stage2GSMScrip = 12,
    stage3GSMScrip = 13,
    stage4GSMScrip = 14,
    stage1GSMScripAsPerNotice = 16,
    shortlistedUnderGSM = 299,
    gsmStage1 = 21,
    gsmStage2 = 22,
    gsmStage3 = 23,
    gsmStage4 = 24,
    gsmStage5 = 25,
    gsmStage6 = 26,
    stasmStage1 = 211,
    stasmStage2 = 212,
    ltasmStage1 = 213,
    ltasmStage2 = 214,
    ltasmStage3 = 215,
    ltasmStage4 = 216,
    ibcReceipt = 220,
    asmIbcStage1 = 221,
    asmIbcStage2 = 222,
    asmIcaStage1 = 223,
    asmIcaStage2 = 224,
    highPromoterEncumbrance = 225,
    highNonPromoterEncumbrance = 226,
    smsInfoList = 230,
    smsWatchList = 231,
    unsolicitedVideo = 232,
    unsolicitedVideoAndLtasmSt4 = 233,
    esmStage1 = 234,
    esmStage2 = 235,
    esm1AndGsm0 = 236,
    esm2AndGsm0 = 237,
    ltasm1AndGsm0 = 250,
    ltasm2AndGsm0 = 251,
    ltasm3AndGsm0 = 252,
    ltasm4AndGsm0 = 253,
    stasm1AndGsm0 = 254,
    stasm2AndGsm0 = 255,
    highNonPromoterEncumbranceAndGsm0 = 256,
    highPromoterEncumbranceAndGsm0 = 257,
    ibc1AndGsm0 = 258,
    ibc2AndGsm0 = 259,
    ica1AndGsm0 = 260,
    ica2AndGsm0 = 261,
    ibcReceiptAndGsm0 = 262,
    gsm1AndIbcReceipt = 263,
    gsm2AndIbcReceipt = 264,
    gsm3AndIbcReceipt = 265,
    gsm4AndIbcReceipt = 266,
};
QUANTELO_PROTOCOL_ENUM(EGSMFlag)

// The enhanced surveillance stage.
enum class EESMFlag : std::int64_t {
    stage1ESMScrip = 11,
    stage2ESMScrip = 12,
};
QUANTELO_PROTOCOL_ENUM(EESMFlag)

// The long-term additional surveillance stage.
enum class ELongTermASMFlag : std::int64_t {
    stage1LongTermASMScrip = 11,
    stage2LongTermASMScrip = 12,
    stage3LongTermASMScrip = 13,
    stage4LongTermASMScrip = 14,
};
QUANTELO_PROTOCOL_ENUM(ELongTermASMFlag)

// The short-term additional surveillance stage.
enum class EShortTermASMFlag : std::int64_t {
    stage1ShortTermASMScrip = 11,
    stage2ShortTermASMScrip = 12,
};
QUANTELO_PROTOCOL_ENUM(EShortTermASMFlag)

// The localization key of a flag (its case name) and its display text.
std::string_view localizationKey(EGSMFlag flag);
std::string_view localizationKey(EESMFlag flag);
std::string_view localizationKey(ELongTermASMFlag flag);
std::string_view localizationKey(EShortTermASMFlag flag);
std::string localizedText(EGSMFlag flag);
std::string localizedText(EESMFlag flag);
std::string localizedText(ELongTermASMFlag flag);
std::string localizedText(EShortTermASMFlag flag);

// A whole decimal integer with an optional sign; anything else gives no number.
std::optional<std::int64_t> parseFlagNumber(std::string_view text);

// The text of an extra field of an instrument: the entry whose name is the
// field's raw name without regard to letter case (the latest received).
std::optional<std::string> externalFieldText(const ExtendedFields& fields, InstrumentExternalFieldType type);

// The surveillance flags of an instrument. A missing field, a text that is not a
// decimal integer or a number that is no stage all give no flag.
std::optional<EGSMFlag> gsmFlag(const ExtendedFields& fields);
std::optional<EESMFlag> esmFlag(const ExtendedFields& fields);
std::optional<ELongTermASMFlag> longTermASMFlag(const ExtendedFields& fields);
std::optional<EShortTermASMFlag> shortTermASMFlag(const ExtendedFields& fields);

} // namespace quantelo
