/*
 * Pins the names, raw values and declaration order of the account enumerations. Each table lists
 * the expected cases, and the shared helpers compare it with the enumeration by position, convert
 * every raw value there and back, and probe numbers that belong to no case. The remaining tests
 * spell out single conversions, so a wrong gap or boundary shows up by itself. Text enumerations
 * go through a helper of their own, since their raw values are strings matched without regard to
 * letter case.
 */
#include "protocol/AccountEnums.h"

#include "EnumTestSupport.h"

#include <string>
#include <unordered_map>

namespace quantelo {
namespace {

using test::IntCase;
using test::TextCase;

const std::vector<IntCase> kAccountTypeExpected = {
    {"singleCCY", 0},
    {"multiAsset", 1},
    {"closedFund", 2},
    {"openFund", 3},
};

// Rows follow the declaration order, because the helper compares row i with case i; a new case
// needs its row at the same position.
const std::vector<IntCase> kAccountModeExpected = {
    {"none", -1},
    {"demo", 0},
    {"live", 1},
    {"contest", 2},
};

const std::vector<IntCase> kAccountStateExpected = {
    {"offline", 0}, {"online", 1}, {"removed", 2}, {"initiateAuthRequest", 3}, {"acceptAuthRequest", 4},
};

// Names are compared character for character, so each must be spelled as the enumeration reports
// it.
const std::vector<IntCase> kAccountTradingStatusExpected = {
    {"none", -1},           {"active", 0},   {"closed", 1},
    {"suspensed", 2},       {"tradeOff", 3}, {"FINRADayTradePattern", 4},
    {"liquidationOnly", 5},
};

// The value 10 is left out on purpose of the check: the helper tries each number from -8 to 20 and
// expects nothing for those without a row.
const std::vector<IntCase> kStopTradingReasonExpected = {
    {"none", 0},
    {"unknown", 1},
    {"maxDailyLossLimit", 2},
    {"maxDayVol", 3},
    {"weeklyLossLimit", 4},
    {"trailingDrawdownLimit", 5},
    {"maxUnrealizedLoss", 6},
    {"maxDailyProfit", 7},
    {"maxDrawdownLimit", 8},
    {"maxPerDay", 9},
    {"stopTradingRelativeDrawdownLevel", 11},
    {"nonstopTradingLossLimitPerTrade", 12},
};

// The values are single bits, and only single flags are cases. A combination such as own with
// group, 1 + 2 = 3, has no row and must not convert.
const std::vector<IntCase> kAccountVisibilityFlagExpected = {
    {"none", 0}, {"own", 1}, {"group", 2}, {"link", 4}, {"MAM", 8},
};

// Here the second column is the text raw value, which differs from the case name by its
// underscores as well as its letter case.
const std::vector<TextCase> kAccountExternalFieldTypeExpected = {
    {"caDemoMode", "ca_demo_mode"},
    {"caURL", "ca_url"},
};

// A sparse table: 0, 11, 20, 35 to 39, 48 to 87, 89, 99, 104 and 105 have no row and must convert
// to nothing. The helper probes from -9 to 115, eight either side of the lowest and highest value,
// so a case added to the enumeration without a row here fails on the size check first.
const std::vector<IntCase> kAccountOperationTypeExpected = {
    {"ACC_OP_NULL", -1},
    {"ACC_OP_TRADING", 1},
    {"ACC_OP_DEPOSIT", 2},
    {"ACC_OP_WITHDRAW", 3},
    {"ACC_OP_BROKERAGE", 4},
    {"ACC_OP_SWAP", 5},
    {"ACC_OP_MIN_FEE_ADJ_EQUITY", 6},
    {"ACC_OP_BLOCKING", 7},
    {"ACC_OP_UNBLOCKING", 8},
    {"ACC_OP_MANUFACTURED_DIVIDENDS", 9},
    {"ACC_OP_INTEREST", 10},
    {"ACC_OP_ADJUSTMENT", 12},
    {"ACC_OP_DIVIDENDS", 13},
    {"ACC_OP_STOCK", 14},
    {"ACC_OP_ACCRUED_INTEREST", 15},
    {"ACC_OP_SUBSCRIBE", 16},
    {"ACC_OP_TRANSFER", 17},
    {"ACC_OP_SPREAD", 18},
    {"ACC_OP_CREDIT", 19},
    {"ACC_OP_PREMIUM", 21},
    {"ACC_OP_DELIVERED_FORWARD", 22},
    {"ACC_OP_FUND_TRANSFER", 23},
    {"ACC_OP_DWT", 24},
    {"ACC_OP_VALUE_ADDED_TAX", 25},
    {"ACC_OP_EXCHANGE", 26},
    {"ACC_OP_SECURITIES_TRANSFER_TAX", 27},
    {"ACC_OP_SETTLEMENT_FEE", 28},
    {"ACC_OP_INVESTOR_PROTECTION_LEVY", 29},
    {"ACC_OP_DELIVERY", 30},
    {"ACC_OP_ADD_LIQUIDITY_REBATE", 31},
    {"ACC_OP_REMOVE_LIQUIDITY_REBATE", 32},
    {"ACC_OP_WITHDRAWAL_FEE", 33},
    {"ACC_OP_MARKUP", 34},
    {"ACC_OP_CLEARING_VM_TRANSFER", 40},
    {"ACC_OP_LEVEL1_CHARGING", 41},
    {"ACC_OP_LEVEL2_CHARGING", 42},
    {"ACC_OP_LEVEL3_CHARGING", 43},
    {"ACC_OP_DELAYED_CHARGING", 44},
    {"ACC_OP_NEWS_CHARGING", 45},
    {"ACC_OP_MAM_PERFORMANCE_FEE", 46},
    {"ACC_OP_MAM_MANAGEMENT_FEE", 47},
    {"ACC_INTEREST_ON_CASH", 88},
    {"ACC_INTEREST_ON_MARGIN_AVAILABLE", 90},
    {"ACC_INTEREST_ON_MARGIN_AVAILABLE_AND_UNSETTLED_CASH", 91},
    {"ACC_INTEREST_ON_AVAILABLE_FUNDS", 92},
    {"ACC_INTEREST_ON_AVAILABLE_FUNDS_AND_UNSETTLED_CASH", 93},
    {"ACC_OPEN_OPTION_PREMIUM", 94},
    {"ACC_CLOSE_OPTION_PREMIUM", 95},
    {"ACC_OP_TRANSFER_FEE", 96},
    {"ACC_OP_FIXED_COMMISSION", 97},
    {"ACC_OP_CUSTODY_COMMISSION", 98},
    {"ACC_OP_BALANCE_CREDIT", 100},
    {"ACC_OP_BALANCE_DEBIT", 101},
    {"ACC_OP_ACCURED_DIVIDENDS", 102},
    {"ACC_OP_DIVIDENS_TAX", 103},
    {"ACC_OP_FUNDING", 106},
    {"ACC_OP_FUNDING_MARKUP", 107},
};

const std::vector<IntCase> kPammStatusModeExpected = {
    {"null", -1}, {"initial", 0}, {"incremental", 1}, {"price", 2}, {"removal", 3},
};

// A fatal failure inside a helper ends only that helper call, so the later tables are still
// checked.
TEST(AccountEnumsTest, TablesRoundTripAndGapsGiveNothing) {
    test::expectIntegerTable<AccountType>(kAccountTypeExpected);
    test::expectIntegerTable<AccountMode>(kAccountModeExpected);
    test::expectIntegerTable<AccountState>(kAccountStateExpected);
    test::expectIntegerTable<AccountTradingStatus>(kAccountTradingStatusExpected);
    test::expectIntegerTable<StopTradingReason>(kStopTradingReasonExpected);
    test::expectIntegerTable<AccountVisibilityFlag>(kAccountVisibilityFlagExpected);
    test::expectIntegerTable<AccountOperationType>(kAccountOperationTypeExpected);
    test::expectIntegerTable<PammStatusMode>(kPammStatusModeExpected);
    test::expectTextTable<AccountExternalFieldType>(kAccountExternalFieldTypeExpected);
}

TEST(AccountEnumsTest, SparseValuesAndGaps) {
    EXPECT_FALSE(fromRaw<StopTradingReason>(10));
    EXPECT_FALSE(fromRaw<StopTradingReason>(13));
    EXPECT_FALSE(fromRaw<StopTradingReason>(-1));
    // After the gap at 10 the raw value no longer equals the position counted from zero: 11 sits
    // at position 10. A lookup that used the raw value as an index would return the case for 12
    // here.
    EXPECT_EQ(fromRaw<StopTradingReason>(11), StopTradingReason::stopTradingRelativeDrawdownLevel);
    EXPECT_EQ(fromRaw<StopTradingReason>(12), StopTradingReason::nonstopTradingLossLimitPerTrade);
    EXPECT_EQ(fromRaw<StopTradingReason>(0), StopTradingReason::none);

    // 3 would be own and group together; the conversion accepts one flag at a time.
    EXPECT_FALSE(fromRaw<AccountVisibilityFlag>(3));
    EXPECT_EQ(fromRaw<AccountVisibilityFlag>(8), AccountVisibilityFlag::MAM);

    // The table jumps from -1 to 1, so zero is a gap and not a default case.
    EXPECT_FALSE(fromRaw<AccountOperationType>(0));
    EXPECT_EQ(fromRaw<AccountOperationType>(-1), AccountOperationType::ACC_OP_NULL);
    EXPECT_FALSE(fromRaw<AccountOperationType>(11));
    EXPECT_EQ(fromRaw<AccountOperationType>(88), AccountOperationType::ACC_INTEREST_ON_CASH);
    EXPECT_EQ(fromRaw<AccountOperationType>(107), AccountOperationType::ACC_OP_FUNDING_MARKUP);
    // 107 is the highest value, so this is the first number past the end.
    EXPECT_FALSE(fromRaw<AccountOperationType>(108));

    EXPECT_EQ(fromRaw<AccountMode>(-1), AccountMode::none);
    EXPECT_EQ(fromRaw<AccountMode>(0), AccountMode::demo);
    // The cases run from -1 to 2 without a gap; -2 and 3 are the nearest values outside.
    EXPECT_FALSE(fromRaw<AccountMode>(-2));
    EXPECT_FALSE(fromRaw<AccountMode>(3));
}

TEST(AccountEnumsTest, CaseListsInDeclarationOrder) {
    const auto statuses = allCases<AccountTradingStatus>();
    // Fatal on purpose of the next two lines: front and back may not be called on an empty list.
    ASSERT_EQ(statuses.size(), 7u);
    EXPECT_EQ(statuses.front(), AccountTradingStatus::none);
    EXPECT_EQ(statuses.back(), AccountTradingStatus::liquidationOnly);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(allCases<AccountType>(), (std::vector{AccountType::singleCCY, AccountType::multiAsset,
                                                    AccountType::closedFund, AccountType::openFund}));
    EXPECT_EQ(allCases<AccountExternalFieldType>(),
              (std::vector{AccountExternalFieldType::caDemoMode, AccountExternalFieldType::caURL}));
    // For this enumeration only the names and their order are compared, not raw values.
    EXPECT_EQ(test::caseNames<AccountRiskType>(), (std::vector<std::string_view>{"percentage", "realValue"}));
}

TEST(AccountEnumsTest, ExternalFieldNamesIgnoreLetterCase) {
    // Letter case is folded, but the underscores and the length must still match exactly.
    EXPECT_EQ(fromRaw<AccountExternalFieldType>("Ca_Demo_MODE"), AccountExternalFieldType::caDemoMode);
    EXPECT_EQ(fromRaw<AccountExternalFieldType>("CA_URL"), AccountExternalFieldType::caURL);
    EXPECT_FALSE(fromRaw<AccountExternalFieldType>(""));
    // Surrounding blanks are not trimmed, so one trailing space is enough to lose the match.
    EXPECT_FALSE(fromRaw<AccountExternalFieldType>("ca_url "));
    // This is the case name, not the raw text; without the underscore it does not match.
    EXPECT_FALSE(fromRaw<AccountExternalFieldType>("caURL"));
    // A mere prefix of a raw text is refused, so the comparison must cover the full length.
    EXPECT_FALSE(fromRaw<AccountExternalFieldType>("ca_ur"));
    EXPECT_FALSE(fromRaw<AccountExternalFieldType>("ca_\xC3\xBArl")); // a non-ASCII letter is no match
    // Going back gives the table's own lower-case spelling, whatever letter case was read.
    EXPECT_EQ(rawValue(AccountExternalFieldType::caURL), "ca_url");

    // The external-field dictionary of an account is keyed by the enumeration.
    std::unordered_map<AccountExternalFieldType, std::string> fields;
    // The optional may be dereferenced because this spelling is known to convert; the upper-case
    // text leads to the same key as the enumerator used in the count below.
    fields[*fromRaw<AccountExternalFieldType>("CA_URL")] = "https://example.org";
    EXPECT_EQ(fields.count(AccountExternalFieldType::caURL), 1u);
}

} // namespace
} // namespace quantelo
