/*
 * Finds an instrument's extra fields by name and turns four of them into surveillance flags. The
 * tables come first and tie each enum case to its name, and the field cases to display texts as
 * well. A flag is then read in three steps that share no state: the field's text is found, the
 * text becomes a whole number, and the number is matched to a case. A step that yields nothing
 * ends the reading with no flag. For display, a flag goes the other way, from case to name to
 * localized text.
 */
#include "messages/InstrumentExternalFieldEnums.h"

#include "foundation/locale/LanguageSwitch.h"
#include "protocol/EnumTable.h"

#include <charconv>

namespace quantelo {

namespace {

// These strings are matched against the names received with an instrument, so changing one stops
// its field from being found.
constexpr EnumCase<InstrumentExternalFieldType> kInstrumentExternalFieldTypeCases[] = {
    {InstrumentExternalFieldType::token, "token"},
    {InstrumentExternalFieldType::instrumentName, "instrumentName"},
    {InstrumentExternalFieldType::marketType, "marketType"},
    {InstrumentExternalFieldType::series, "series"},
    {InstrumentExternalFieldType::symbol, "symbol"},
    {InstrumentExternalFieldType::tickerForTC, "tickerForTC"},
    {InstrumentExternalFieldType::normalMarketSize, "normalMarketSize"},
    {InstrumentExternalFieldType::latestHistrShortSwap, "latestHistrShortSwap"},
    {InstrumentExternalFieldType::latestHistrLongSwap, "latestHistrLongSwap"},
    {InstrumentExternalFieldType::histrSwapLastUpdated, "histrSwapLastUpdated"},
    {InstrumentExternalFieldType::disclosedQty, "disclosedQty"},
    {InstrumentExternalFieldType::etbIndicator, "etbIndicator"},
    {InstrumentExternalFieldType::etbTradeRouteId, "etbTradeRouteId"},
    {InstrumentExternalFieldType::tradingUnit, "tradingUnit"},
    {InstrumentExternalFieldType::priceQuoteUnit, "priceQuoteUnit"},
    {InstrumentExternalFieldType::deliveryUnit, "deliveryUnit"},
    {InstrumentExternalFieldType::specification, "specification"},
    {InstrumentExternalFieldType::lotSize, "lotSize"},
    {InstrumentExternalFieldType::tenderPeriodStartDate, "tenderPeriodStartDate"},
    {InstrumentExternalFieldType::tenderPeriodEndDate, "tenderPeriodEndDate"},
    {InstrumentExternalFieldType::gsmFlag, "gsmFlag"},
    {InstrumentExternalFieldType::esmFlag, "esmFlag"},
    {InstrumentExternalFieldType::longTermASMFlag, "longTermASMFlag"},
    {InstrumentExternalFieldType::shortTermASMFlag, "shortTermASMFlag"},
};
// The texts carry no case of their own: position alone links them to the table above, so the two
// must keep the same order and length. A new field needs its entry at the same place in both.
constexpr std::string_view kInstrumentExternalFieldTypeTexts[] = {
    "Token",
    "Instrument name",
    "Market type",
    "Series",
    "Symbol",
    "Ticker for TC",
    "Normal market size",
    "Latest historical short swap",
    "Latest historical long swap",
    "Historical swap last updated on",
    "Disclosed qty",
    "ETB indicator",
    "ETB Trade route ID",
    "Trading unit",
    "Price quote unit",
    "Delivery unit",
    "Specification",
    "Lot size",
    "Tender period start date",
    "Tender period end date",
    "GSM flag",
    "ESM flag",
    "Long term ASM flag",
    "Short term ASM flag",
};

// The strings here also serve as localization keys, so renaming one changes which translation is
// looked up. The numbers received are matched against the enum's own values, which leaves the row
// order free of meaning.
constexpr EnumCase<EGSMFlag> kEGSMFlagCases[] = {
    {EGSMFlag::scripsInGSM, "scripsInGSM"},
    {EGSMFlag::stage1GSMScrip, "stage1GSMScrip"},
    {EGSMFlag::stage2GSMScrip, "stage2GSMScrip"},
    {EGSMFlag::stage3GSMScrip, "stage3GSMScrip"},
    {EGSMFlag::stage4GSMScrip, "stage4GSMScrip"},
    {EGSMFlag::stage1GSMScripAsPerNotice, "stage1GSMScripAsPerNotice"},
    {EGSMFlag::shortlistedUnderGSM, "shortlistedUnderGSM"},
    {EGSMFlag::gsmStage1, "gsmStage1"},
    {EGSMFlag::gsmStage2, "gsmStage2"},
    {EGSMFlag::gsmStage3, "gsmStage3"},
    {EGSMFlag::gsmStage4, "gsmStage4"},
    {EGSMFlag::gsmStage5, "gsmStage5"},
    {EGSMFlag::gsmStage6, "gsmStage6"},
    {EGSMFlag::stasmStage1, "stasmStage1"},
    {EGSMFlag::stasmStage2, "stasmStage2"},
    {EGSMFlag::ltasmStage1, "ltasmStage1"},
    {EGSMFlag::ltasmStage2, "ltasmStage2"},
    {EGSMFlag::ltasmStage3, "ltasmStage3"},
    {EGSMFlag::ltasmStage4, "ltasmStage4"},
    {EGSMFlag::ibcReceipt, "ibcReceipt"},
    {EGSMFlag::asmIbcStage1, "asmIbcStage1"},
    {EGSMFlag::asmIbcStage2, "asmIbcStage2"},
    {EGSMFlag::asmIcaStage1, "asmIcaStage1"},
    {EGSMFlag::asmIcaStage2, "asmIcaStage2"},
    {EGSMFlag::highPromoterEncumbrance, "highPromoterEncumbrance"},
    {EGSMFlag::highNonPromoterEncumbrance, "highNonPromoterEncumbrance"},
    {EGSMFlag::smsInfoList, "smsInfoList"},
    {EGSMFlag::smsWatchList, "smsWatchList"},
    {EGSMFlag::unsolicitedVideo, "unsolicitedVideo"},
    {EGSMFlag::unsolicitedVideoAndLtasmSt4, "unsolicitedVideoAndLtasmSt4"},
    {EGSMFlag::esmStage1, "esmStage1"},
    {EGSMFlag::esmStage2, "esmStage2"},
    {EGSMFlag::esm1AndGsm0, "esm1AndGsm0"},
    {EGSMFlag::esm2AndGsm0, "esm2AndGsm0"},
    {EGSMFlag::ltasm1AndGsm0, "ltasm1AndGsm0"},
    {EGSMFlag::ltasm2AndGsm0, "ltasm2AndGsm0"},
    {EGSMFlag::ltasm3AndGsm0, "ltasm3AndGsm0"},
    {EGSMFlag::ltasm4AndGsm0, "ltasm4AndGsm0"},
    {EGSMFlag::stasm1AndGsm0, "stasm1AndGsm0"},
    {EGSMFlag::stasm2AndGsm0, "stasm2AndGsm0"},
    {EGSMFlag::highNonPromoterEncumbranceAndGsm0, "highNonPromoterEncumbranceAndGsm0"},
    {EGSMFlag::highPromoterEncumbranceAndGsm0, "highPromoterEncumbranceAndGsm0"},
    {EGSMFlag::ibc1AndGsm0, "ibc1AndGsm0"},
    {EGSMFlag::ibc2AndGsm0, "ibc2AndGsm0"},
    {EGSMFlag::ica1AndGsm0, "ica1AndGsm0"},
    {EGSMFlag::ica2AndGsm0, "ica2AndGsm0"},
    {EGSMFlag::ibcReceiptAndGsm0, "ibcReceiptAndGsm0"},
    {EGSMFlag::gsm1AndIbcReceipt, "gsm1AndIbcReceipt"},
    {EGSMFlag::gsm2AndIbcReceipt, "gsm2AndIbcReceipt"},
    {EGSMFlag::gsm3AndIbcReceipt, "gsm3AndIbcReceipt"},
    {EGSMFlag::gsm4AndIbcReceipt, "gsm4AndIbcReceipt"},
};

// Raw values repeat between the flag enums: 11 is stage1ESMScrip here but stage1GSMScrip in
// EGSMFlag. A number therefore means something only together with the field it came from.
constexpr EnumCase<EESMFlag> kEESMFlagCases[] = {
    {EESMFlag::stage1ESMScrip, "stage1ESMScrip"},
    {EESMFlag::stage2ESMScrip, "stage2ESMScrip"},
};

constexpr EnumCase<ELongTermASMFlag> kELongTermASMFlagCases[] = {
    {ELongTermASMFlag::stage1LongTermASMScrip, "stage1LongTermASMScrip"},
    {ELongTermASMFlag::stage2LongTermASMScrip, "stage2LongTermASMScrip"},
    {ELongTermASMFlag::stage3LongTermASMScrip, "stage3LongTermASMScrip"},
    {ELongTermASMFlag::stage4LongTermASMScrip, "stage4LongTermASMScrip"},
};

constexpr EnumCase<EShortTermASMFlag> kEShortTermASMFlagCases[] = {
    {EShortTermASMFlag::stage1ShortTermASMScrip, "stage1ShortTermASMScrip"},
    {EShortTermASMFlag::stage2ShortTermASMScrip, "stage2ShortTermASMScrip"},
};

} // namespace

// The field enum takes a second table for its display texts, while the flag enums have none and
// get theirs through localizedText below.
QUANTELO_DEFINE_TEXT_ENUM(InstrumentExternalFieldType, kInstrumentExternalFieldTypeCases,
                          kInstrumentExternalFieldTypeTexts)
QUANTELO_DEFINE_PROTOCOL_ENUM(EGSMFlag, kEGSMFlagCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(EESMFlag, kEESMFlagCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(ELongTermASMFlag, kELongTermASMFlagCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(EShortTermASMFlag, kEShortTermASMFlagCases)

std::string_view localizationKey(EGSMFlag flag) { return caseName(flag); }
std::string_view localizationKey(EESMFlag flag) { return caseName(flag); }
std::string_view localizationKey(ELongTermASMFlag flag) { return caseName(flag); }
std::string_view localizationKey(EShortTermASMFlag flag) { return caseName(flag); }
// The case name, not the raw number, is what gets translated: a flag received as 299 is looked up
// as "shortlistedUnderGSM".
std::string localizedText(EGSMFlag flag) { return localized(localizationKey(flag)); }
std::string localizedText(EESMFlag flag) { return localized(localizationKey(flag)); }
std::string localizedText(ELongTermASMFlag flag) { return localized(localizationKey(flag)); }
std::string localizedText(EShortTermASMFlag flag) { return localized(localizationKey(flag)); }

std::optional<std::int64_t> parseFlagNumber(std::string_view text) {
    // std::from_chars accepts a leading minus but no plus, so "+21" has to lose its sign first to
    // be read as 21.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // Catches both an empty text and a lone "+".
    if (text.empty())
        return std::nullopt;
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    // Works on the bounds of the view, so the text needs no terminating zero, and the result does
    // not depend on the locale.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The error code covers text without leading digits and numbers beyond 64 bits. The pointer
    // check refuses leftovers: "11a" parses as 11 but stops at the "a", and a trailing space is
    // refused the same way.
    if (ec != std::errc{} || ptr != end)
        return std::nullopt;
    return value;
}

// Returns a copy of the text. A field that is present but empty gives an empty string, which
// callers can tell apart from a missing field.
std::optional<std::string> externalFieldText(const ExtendedFields& fields, InstrumentExternalFieldType type) {
    // The latest entry first, should two names still match the field.
    for (auto it = fields.end(); it != fields.begin();) {
        // The step back comes before the access because end() refers to no entry. With no fields
        // at all the loop body never runs.
        --it;
        // Comparing cases instead of strings applies the enum's letter-case rule, so an entry
        // named "GSMFLAG" is found for gsmFlag.
        if (fromRaw<InstrumentExternalFieldType>(it->first) == type)
            return it->second;
    }
    return std::nullopt;
}

namespace {

// For example, a gsmFlag entry "21" becomes the number 21 and then EGSMFlag::gsmStage1. Only the
// latest matching entry is tried: when its text is no number, an older entry of the same name is
// not consulted.
template <class Flag>
std::optional<Flag> readFlag(const ExtendedFields& fields, InstrumentExternalFieldType type) {
    const auto text = externalFieldText(fields, type);
    if (!text)
        return std::nullopt;
    const auto number = parseFlagNumber(*text);
    if (!number)
        return std::nullopt;
    // A lookup is needed because the values have gaps. A plain cast would turn 15 into an EGSMFlag
    // that matches no case, whereas here it gives no flag.
    return fromRaw<Flag>(*number);
}

} // namespace

// In this and the next three functions the enum and the field must belong together. The compiler
// does not check the field argument, and since the raw values overlap, a wrong one could yield a
// plausible but false stage.
std::optional<EGSMFlag> gsmFlag(const ExtendedFields& fields) {
    return readFlag<EGSMFlag>(fields, InstrumentExternalFieldType::gsmFlag);
}
std::optional<EESMFlag> esmFlag(const ExtendedFields& fields) {
    return readFlag<EESMFlag>(fields, InstrumentExternalFieldType::esmFlag);
}
std::optional<ELongTermASMFlag> longTermASMFlag(const ExtendedFields& fields) {
    return readFlag<ELongTermASMFlag>(fields, InstrumentExternalFieldType::longTermASMFlag);
}
// A text of "12" gives stage2ShortTermASMScrip, while "13" gives no flag, although the long-term
// enum has a stage for it.
std::optional<EShortTermASMFlag> shortTermASMFlag(const ExtendedFields& fields) {
    return readFlag<EShortTermASMFlag>(fields, InstrumentExternalFieldType::shortTermASMFlag);
}

} // namespace quantelo
