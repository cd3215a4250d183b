/*
 * Holds the case names for the asset, commission, markup, spread, swap and margin enumerations and
 * binds each table to the traits its header declares. The tables are private to this unit, so
 * other code reaches them through enumCases, caseName and fromRaw. A new enumerator needs a row
 * here as well, since the compiler does not compare a table with its enum.
 */
#include "protocol/AssetEnums.h"

#include "protocol/EnumTable.h"

namespace quantelo {

namespace {

constexpr EnumCase<KXAssetType> kKXAssetTypeCases[] = {
    {KXAssetType::none, "none"},
    {KXAssetType::currency, "currency"},
    {KXAssetType::shares, "shares"},
    {KXAssetType::commodities, "commodities"},
    {KXAssetType::cryptoCurrency, "cryptoCurrency"},
};

// The case all has its own raw value, 2; it is not a mask of the other two.
constexpr EnumCase<AssetTradingMode> kAssetTradingModeCases[] = {
    {AssetTradingMode::delivery, "delivery"},
    {AssetTradingMode::general, "general"},
    {AssetTradingMode::all, "all"},
};

constexpr EnumCase<CalculationMethod> kCalculationMethodCases[] = {
    {CalculationMethod::last, "last"},
    {CalculationMethod::prevClose, "prevClose"},
};

// Both raw values are negative, -1 and -2, so an ordinary positive asset id read through fromRaw
// gives no value.
constexpr EnumCase<AssetID> kAssetIDCases[] = {
    {AssetID::baseCCY, "baseCCY"},
    {AssetID::quotingCCY, "quotingCCY"},
};

// These rows only supply names and order; the enum has no raw value to convert from.
constexpr EnumCase<AssetSuffixType> kAssetSuffixTypeCases[] = {
    {AssetSuffixType::simpleOrNone, "simpleOrNone"},
    {AssetSuffixType::simple, "simple"},
    {AssetSuffixType::full, "full"},
    {AssetSuffixType::none, "none"},
};

// The null row is a real case with raw value -1: fromRaw gives null for -1 but an empty optional
// for 2. Callers have to tell the two apart.
constexpr EnumCase<CommissionPaymentType> kCommissionPaymentTypeCases[] = {
    {CommissionPaymentType::null, "null"},
    {CommissionPaymentType::absolute, "absolute"},
    {CommissionPaymentType::volumePercent, "volumePercent"},
};

constexpr EnumCase<KXCommissionType> kKXCommissionTypeCases[] = {
    {KXCommissionType::null, "null"},
    {KXCommissionType::perLot, "perLot"},
    {KXCommissionType::perFill, "perFill"},
    {KXCommissionType::pertransaction, "pertransaction"},
    {KXCommissionType::perphonetransaction, "perphonetransaction"},
    {KXCommissionType::vat, "vat"},
    {KXCommissionType::percent, "percent"},
    {KXCommissionType::orderVolumePercent, "orderVolumePercent"},
    {KXCommissionType::percentWithMinPD, "percentWithMinPD"},
    {KXCommissionType::orderPerLot, "orderPerLot"},
    {KXCommissionType::eod, "eod"},
    {KXCommissionType::optionExercise, "optionExercise"},
};

constexpr EnumCase<CommissionType> kCommissionTypeCases[] = {
    {CommissionType::nonTradingInstrument, "nonTradingInstrument"},
    {CommissionType::defaultInstrument, "defaultInstrument"},
};

// The enum name differs from CommissionType by one letter, and the two share no raw value. The raw
// type is 8 bits wide, yet a wider field does not wrap onto a case: 287, which is 256 + 31, gives
// no value instead of addLiquidityRebate.
constexpr EnumCase<ComissionType> kComissionTypeCases[] = {
    {ComissionType::addLiquidityRebate, "addLiquidityRebate"},
    {ComissionType::removeLiquidityRebate, "removeLiquidityRebate"},
};

// The name has no trailing underscore, unlike the enumerator, which needs it because short is a
// C++ keyword. Raw 0 is all and -1 is null, so a zeroed field means every side, not a missing one.
constexpr EnumCase<OperationType> kOperationTypeCases[] = {
    {OperationType::null, "null"},    {OperationType::all, "all"},   {OperationType::buy, "buy"},
    {OperationType::short_, "short"}, {OperationType::sell, "sell"}, {OperationType::open, "open"},
    {OperationType::close, "close"},
};

constexpr EnumCase<MarkupFormulaType> kMarkupFormulaTypeCases[] = {
    {MarkupFormulaType::none, "none"},
    {MarkupFormulaType::onOpenOnClose, "onOpenOnClose"},
    {MarkupFormulaType::pnL, "pnL"},
    {MarkupFormulaType::marginOnOpenMarginOnClose, "marginOnOpenMarginOnClose"},
};

constexpr EnumCase<SpreadMode> kSpreadModeCases[] = {
    {SpreadMode::null, "null"}, {SpreadMode::notFixed, "notFixed"}, {SpreadMode::ask, "ask"},
    {SpreadMode::bid, "bid"},   {SpreadMode::bidAsk, "bidAsk"},     {SpreadMode::limen, "limen"},
};

// Raw values do not carry over between the measure enums: currency is 1 here but 0 in
// SwapMeasureType.
constexpr EnumCase<SpreadMeasure> kSpreadMeasureCases[] = {
    {SpreadMeasure::null, "null"},
    {SpreadMeasure::pips, "pips"},
    {SpreadMeasure::currency, "currency"},
    {SpreadMeasure::basisPoints, "basisPoints"},
    {SpreadMeasure::basisPointsPostExecution, "basisPointsPostExecution"},
};

constexpr EnumCase<SwapMeasureType> kSwapMeasureTypeCases[] = {
    {SwapMeasureType::currency, "currency"},
    {SwapMeasureType::percent, "percent"},
    {SwapMeasureType::ticks, "ticks"},
};

constexpr EnumCase<HedgeMarginType> kHedgeMarginTypeCases[] = {
    {HedgeMarginType::none, "none"},
    {HedgeMarginType::exchangeHedging, "exchangeHedging"},
    {HedgeMarginType::FX_CFDHedging, "FX_CFDHedging"},
};

// The combined rows are sums of the single ones: 1 + 2 = 3 is initMaint and 1 + 2 + 4 = 7 is
// initMaintWarn. Initial with warning, 5, and maintenance with warning, 6, have no row and so give
// no value.
constexpr EnumCase<FieldMarginMode> kFieldMarginModeCases[] = {
    {FieldMarginMode::initial, "initial"},
    {FieldMarginMode::maintenance, "maintenance"},
    {FieldMarginMode::initMaint, "initMaint"},
    {FieldMarginMode::warning, "warning"},
    {FieldMarginMode::initMaintWarn, "initMaintWarn"},
};

} // namespace

// AssetSuffixType takes the plain form because its traits declare no fromRaw; the form used here
// has to match the macro used in the header.
QUANTELO_DEFINE_PROTOCOL_ENUM(KXAssetType, kKXAssetTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(AssetTradingMode, kAssetTradingModeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(CalculationMethod, kCalculationMethodCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(AssetID, kAssetIDCases)
QUANTELO_DEFINE_PLAIN_ENUM(AssetSuffixType, kAssetSuffixTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(CommissionPaymentType, kCommissionPaymentTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(KXCommissionType, kKXCommissionTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(CommissionType, kCommissionTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(ComissionType, kComissionTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(OperationType, kOperationTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(MarkupFormulaType, kMarkupFormulaTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(SpreadMode, kSpreadModeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(SpreadMeasure, kSpreadMeasureCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(SwapMeasureType, kSwapMeasureTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(HedgeMarginType, kHedgeMarginTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(FieldMarginMode, kFieldMarginModeCases)

} // namespace quantelo
