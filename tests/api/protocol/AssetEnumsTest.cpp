/*
 * Pins the asset, commission, spread and margin enumerations by the same table method as the
 * account ones. Every integer table is compared by position, converted both ways and probed for
 * gaps, while the edge test names the boundary values one by one. The account enumerations are
 * needed as well, because the rebate numbers must agree between the two sets.
 */
#include "protocol/AssetEnums.h"

#include "protocol/AccountEnums.h"

#include "EnumTestSupport.h"

namespace quantelo {
namespace {

using test::IntCase;

const std::vector<IntCase> kKXAssetTypeExpected = {
    {"none", -1}, {"currency", 0}, {"shares", 1}, {"commodities", 2}, {"cryptoCurrency", 3},
};

const std::vector<IntCase> kAssetTradingModeExpected = {
    {"delivery", 0},
    {"general", 1},
    {"all", 2},
};

const std::vector<IntCase> kCalculationMethodExpected = {
    {"last", 0},
    {"prevClose", 1},
};

// The order is that of the declaration, not of the numbers, so -1 stands before -2; sorting the
// rows would break the check by position.
const std::vector<IntCase> kAssetIDExpected = {
    {"baseCCY", -1},
    {"quotingCCY", -2},
};

const std::vector<IntCase> kCommissionPaymentTypeExpected = {
    {"null", -1},
    {"absolute", 0},
    {"volumePercent", 1},
};

// The values run from -1 to 10 without a gap, so the raw value is always the position less one:
// perLot is at position 1 with value 0.
const std::vector<IntCase> kKXCommissionTypeExpected = {
    {"null", -1},
    {"perLot", 0},
    {"perFill", 1},
    {"pertransaction", 2},
    {"perphonetransaction", 3},
    {"vat", 4},
    {"percent", 5},
    {"orderVolumePercent", 6},
    {"percentWithMinPD", 7},
    {"orderPerLot", 8},
    {"eod", 9},
    {"optionExercise", 10},
};

const std::vector<IntCase> kCommissionTypeExpected = {
    {"nonTradingInstrument", -2},
    {"defaultInstrument", -1},
};

// A separate enumeration from the one above, despite names that differ by one letter. Both tables
// have the same C++ type and two rows, so a mix-up would compile and show only as failing names
// and values.
const std::vector<IntCase> kComissionTypeExpected = {
    {"addLiquidityRebate", 31},
    {"removeLiquidityRebate", 32},
};

// The name column holds the protocol's word "short"; the enumerator is short_, since short is a
// C++ keyword.
const std::vector<IntCase> kOperationTypeExpected = {
    {"null", -1}, {"all", 0}, {"buy", 1}, {"short", 2}, {"sell", 3}, {"open", 4}, {"close", 5},
};

const std::vector<IntCase> kMarkupFormulaTypeExpected = {
    {"none", -1},
    {"onOpenOnClose", 0},
    {"pnL", 1},
    {"marginOnOpenMarginOnClose", 2},
};

const std::vector<IntCase> kSpreadModeExpected = {
    {"null", -1}, {"notFixed", 0}, {"ask", 1}, {"bid", 2}, {"bidAsk", 3}, {"limen", 4},
};

const std::vector<IntCase> kSpreadMeasureExpected = {
    {"null", -1}, {"pips", 0}, {"currency", 1}, {"basisPoints", 2}, {"basisPointsPostExecution", 3},
};

const std::vector<IntCase> kSwapMeasureTypeExpected = {
    {"currency", 0},
    {"percent", 1},
    {"ticks", 2},
};

const std::vector<IntCase> kHedgeMarginTypeExpected = {
    {"none", 0},
    {"exchangeHedging", 1},
    {"FX_CFDHedging", 2},
};

// The combined cases are sums of the single ones: initMaint is 1 + 2 = 3 and initMaintWarn is 1 +
// 2 + 4 = 7. The sums 5 and 6 have no case.
const std::vector<IntCase> kFieldMarginModeExpected = {
    {"initial", 1}, {"maintenance", 2}, {"initMaint", 3}, {"warning", 4}, {"initMaintWarn", 7},
};
TEST(AssetEnumsTest, TablesRoundTripAndGapsGiveNothing) {
    test::expectIntegerTable<KXAssetType>(kKXAssetTypeExpected);
    test::expectIntegerTable<AssetTradingMode>(kAssetTradingModeExpected);
    test::expectIntegerTable<CalculationMethod>(kCalculationMethodExpected);
    test::expectIntegerTable<AssetID>(kAssetIDExpected);
    test::expectIntegerTable<CommissionPaymentType>(kCommissionPaymentTypeExpected);
    test::expectIntegerTable<KXCommissionType>(kKXCommissionTypeExpected);
    test::expectIntegerTable<CommissionType>(kCommissionTypeExpected);
    test::expectIntegerTable<ComissionType>(kComissionTypeExpected);
    test::expectIntegerTable<OperationType>(kOperationTypeExpected);
    test::expectIntegerTable<MarkupFormulaType>(kMarkupFormulaTypeExpected);
    test::expectIntegerTable<SpreadMode>(kSpreadModeExpected);
    test::expectIntegerTable<SpreadMeasure>(kSpreadMeasureExpected);
    test::expectIntegerTable<SwapMeasureType>(kSwapMeasureTypeExpected);
    test::expectIntegerTable<HedgeMarginType>(kHedgeMarginTypeExpected);
    test::expectIntegerTable<FieldMarginMode>(kFieldMarginModeExpected);
    // Only names and order are checked for this enumeration, so it has no table of raw values.
    EXPECT_EQ(test::caseNames<AssetSuffixType>(),
              (std::vector<std::string_view>{"simpleOrNone", "simple", "full", "none"}));
}

TEST(AssetEnumsTest, EdgeValues) {
    // Both enumerations here hold only -1 and -2, so zero must not be taken for a default.
    EXPECT_FALSE(fromRaw<AssetID>(0));
    EXPECT_FALSE(fromRaw<CommissionType>(0));
    EXPECT_EQ(fromRaw<AssetID>(-1), AssetID::baseCCY);
    EXPECT_EQ(fromRaw<AssetID>(-2), AssetID::quotingCCY);
    EXPECT_EQ(fromRaw<CommissionType>(-1), CommissionType::defaultInstrument);
    EXPECT_EQ(fromRaw<CommissionType>(-2), CommissionType::nonTradingInstrument);

    EXPECT_FALSE(fromRaw<KXCommissionType>(11));
    EXPECT_EQ(fromRaw<KXCommissionType>(-1), KXCommissionType::null);

    // 5 would be initial with warning and 6 maintenance with warning; neither pair is a case,
    // although all three bits together are.
    EXPECT_FALSE(fromRaw<FieldMarginMode>(5));
    EXPECT_FALSE(fromRaw<FieldMarginMode>(0));
    EXPECT_FALSE(fromRaw<FieldMarginMode>(6));
    EXPECT_EQ(fromRaw<FieldMarginMode>(7), FieldMarginMode::initMaintWarn);

    // 33 is a case of the account operation types but not of this enumeration, which shares only
    // 31 and 32 with them.
    EXPECT_FALSE(fromRaw<ComissionType>(33));
    // The rebates share their numbers with the account operation types.
    EXPECT_EQ(rawValue(ComissionType::addLiquidityRebate),
              rawValue(AccountOperationType::ACC_OP_ADD_LIQUIDITY_REBATE));
    EXPECT_EQ(rawValue(ComissionType::removeLiquidityRebate),
              rawValue(AccountOperationType::ACC_OP_REMOVE_LIQUIDITY_REBATE));

    // The valid range is -1 to 5, so -2 and 6 are its nearest outside neighbours.
    EXPECT_FALSE(fromRaw<OperationType>(-2));
    EXPECT_EQ(fromRaw<OperationType>(5), OperationType::close);
    EXPECT_FALSE(fromRaw<OperationType>(6));
    EXPECT_EQ(fromRaw<OperationType>(2), OperationType::short_);
}

} // namespace
} // namespace quantelo
