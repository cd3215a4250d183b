#pragma once

// The enumerations of the money side of the trading model: assets, commissions, markups, spreads, swaps and
// margin.

#include "protocol/EnumForm.h"

#include <cstdint>

namespace quantelo {

enum class KXAssetType : std::int64_t {
    none = -1,
    currency = 0,
    shares = 1,
    commodities = 2,
    cryptoCurrency = 3,
};
QUANTELO_PROTOCOL_ENUM(KXAssetType)

enum class AssetTradingMode : std::int64_t {
    delivery = 0,
    general = 1,
    all = 2,
};
QUANTELO_PROTOCOL_ENUM(AssetTradingMode)

enum class CalculationMethod : std::int64_t {
    last = 0,
    prevClose = 1,
};
QUANTELO_PROTOCOL_ENUM(CalculationMethod)

// The two special asset ids: the base and the quoting currency.
enum class AssetID : std::int64_t {
    baseCCY = -1,
    quotingCCY = -2,
};
QUANTELO_PROTOCOL_ENUM(AssetID)

// The suffix style of an asset name. No protocol field carries it.
enum class AssetSuffixType {
    simpleOrNone,
    simple,
    full,
    none,
};
QUANTELO_PLAIN_ENUM(AssetSuffixType, false)

enum class CommissionPaymentType : std::int64_t {
    null = -1,
    absolute = 0,
    volumePercent = 1,
};
QUANTELO_PROTOCOL_ENUM(CommissionPaymentType)

enum class KXCommissionType : std::int64_t {
    null = -1,
    perLot = 0,
    perFill = 1,
    pertransaction = 2,
    perphonetransaction = 3,
    vat = 4,
    percent = 5,
    orderVolumePercent = 6,
    percentWithMinPD = 7,
    orderPerLot = 8,
    eod = 9,
    optionExercise = 10,
};
QUANTELO_PROTOCOL_ENUM(KXCommissionType)

// The special instrument ids of a commission plan.
enum class CommissionType : std::int64_t {
    nonTradingInstrument = -2,
    defaultInstrument = -1,
};
QUANTELO_PROTOCOL_ENUM(CommissionType)

// Liquidity rebates; the same numbers as the account operation types
// ACC_OP_ADD_LIQUIDITY_REBATE and ACC_OP_REMOVE_LIQUIDITY_REBATE.
enum class ComissionType : std::int8_t {
    addLiquidityRebate = 31,
    removeLiquidityRebate = 32,
};
QUANTELO_PROTOCOL_ENUM(ComissionType)

// The operation side a commission value applies to. `short` is spelled `short_`.
enum class OperationType : std::int8_t {
    null = -1,
    all = 0,
    buy = 1,
    short_ = 2,
    sell = 3,
    open = 4,
    close = 5,
};
QUANTELO_PROTOCOL_ENUM(OperationType)

enum class MarkupFormulaType : std::int64_t {
    none = -1,
    onOpenOnClose = 0,
    pnL = 1,
    marginOnOpenMarginOnClose = 2,
};
QUANTELO_PROTOCOL_ENUM(MarkupFormulaType)

enum class SpreadMode : std::int64_t {
    null = -1,
    notFixed = 0,
    ask = 1,
    bid = 2,
    bidAsk = 3,
    limen = 4,
};
QUANTELO_PROTOCOL_ENUM(SpreadMode)

enum class SpreadMeasure : std::int64_t {
    null = -1,
    pips = 0,
    currency = 1,
    basisPoints = 2,
    basisPointsPostExecution = 3,
};
QUANTELO_PROTOCOL_ENUM(SpreadMeasure)

enum class SwapMeasureType : std::int64_t {
    currency = 0,
    percent = 1,
    ticks = 2,
};
QUANTELO_PROTOCOL_ENUM(SwapMeasureType)

enum class HedgeMarginType : std::int8_t {
    none = 0,
    exchangeHedging = 1,
    FX_CFDHedging = 2,
};
QUANTELO_PROTOCOL_ENUM(HedgeMarginType)

// Combinations of initial (1), maintenance (2) and warning (4); only the five
// listed combinations are cases.
enum class FieldMarginMode : std::int8_t {
    initial = 1,
    maintenance = 2,
    initMaint = 3,
    warning = 4,
    initMaintWarn = 7,
};
QUANTELO_PROTOCOL_ENUM(FieldMarginMode)

} // namespace quantelo
