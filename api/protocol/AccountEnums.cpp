/*
 * Holds the tables that pair each listed enumerator with its text, one table per enum, and hands
 * them to the macros at the end, which take the enum's type and its table. The tables are
 * compile-time constants private to this file, so the macro lines are where the enums and their
 * texts meet. A new enumerator needs an entry in its table; a new enum needs both a table and a
 * macro line.
 */
#include "protocol/AccountEnums.h"

#include "protocol/EnumTable.h"

namespace quantelo {

namespace {

// The array's length is deduced from its entries, here and in the tables below, so adding a case
// needs no count to be changed.
constexpr EnumCase<AccountType> kAccountTypeCases[] = {
    {AccountType::singleCCY, "singleCCY"},
    {AccountType::multiAsset, "multiAsset"},
    {AccountType::closedFund, "closedFund"},
    {AccountType::openFund, "openFund"},
};

// The case none has a text of its own, "none", and is not the same as an empty text.
constexpr EnumCase<AccountMode> kAccountModeCases[] = {
    {AccountMode::none, "none"},
    {AccountMode::demo, "demo"},
    {AccountMode::live, "live"},
    {AccountMode::contest, "contest"},
};

// Connection states and steps of an authorisation request stand side by side in one enum, so an
// account holds one or the other as its state, not both.
constexpr EnumCase<AccountState> kAccountStateCases[] = {
    {AccountState::offline, "offline"},
    {AccountState::online, "online"},
    {AccountState::removed, "removed"},
    {AccountState::initiateAuthRequest, "initiateAuthRequest"},
    {AccountState::acceptAuthRequest, "acceptAuthRequest"},
};

// The texts repeat the enumerators letter for letter, including the mixed case of
// "FINRADayTradePattern". Renaming an enumerator does not change its text, since the text is a
// separate literal; the two have to be edited together if they are to stay alike.
constexpr EnumCase<AccountTradingStatus> kAccountTradingStatusCases[] = {
    {AccountTradingStatus::none, "none"},
    {AccountTradingStatus::active, "active"},
    {AccountTradingStatus::closed, "closed"},
    {AccountTradingStatus::suspensed, "suspensed"},
    {AccountTradingStatus::tradeOff, "tradeOff"},
    {AccountTradingStatus::FINRADayTradePattern, "FINRADayTradePattern"},
    {AccountTradingStatus::liquidationOnly, "liquidationOnly"},
};

// The cases none and unknown are separate entries with separate texts, so code that asks whether a
// reason is present should not treat them as one.
constexpr EnumCase<StopTradingReason> kStopTradingReasonCases[] = {
    {StopTradingReason::none, "none"},
    {StopTradingReason::unknown, "unknown"},
    {StopTradingReason::maxDailyLossLimit, "maxDailyLossLimit"},
    {StopTradingReason::maxDayVol, "maxDayVol"},
    {StopTradingReason::weeklyLossLimit, "weeklyLossLimit"},
    {StopTradingReason::trailingDrawdownLimit, "trailingDrawdownLimit"},
    {StopTradingReason::maxUnrealizedLoss, "maxUnrealizedLoss"},
    {StopTradingReason::maxDailyProfit, "maxDailyProfit"},
    {StopTradingReason::maxDrawdownLimit, "maxDrawdownLimit"},
    {StopTradingReason::maxPerDay, "maxPerDay"},
    {StopTradingReason::stopTradingRelativeDrawdownLevel, "stopTradingRelativeDrawdownLevel"},
    {StopTradingReason::nonstopTradingLossLimitPerTrade, "nonstopTradingLossLimitPerTrade"},
};

// Only single cases are listed; there is no entry for a combination such as own together with
// group.
constexpr EnumCase<AccountVisibilityFlag> kAccountVisibilityFlagCases[] = {
    {AccountVisibilityFlag::none, "none"},   {AccountVisibilityFlag::own, "own"},
    {AccountVisibilityFlag::group, "group"}, {AccountVisibilityFlag::link, "link"},
    {AccountVisibilityFlag::MAM, "MAM"},
};

// This enum has two sets of texts: the enumerator names here and the spellings in the table that
// follows.
constexpr EnumCase<AccountExternalFieldType> kAccountExternalFieldTypeCases[] = {
    {AccountExternalFieldType::caDemoMode, "caDemoMode"},
    {AccountExternalFieldType::caURL, "caURL"},
};
// Nothing but position ties a text to its case: "ca_demo_mode" is first because caDemoMode is
// first above, and "ca_url" second because of caURL. An entry added, removed or moved in one table
// needs the same change at the same place in the other, or the pairs would shift.
constexpr std::string_view kAccountExternalFieldTypeTexts[] = {
    "ca_demo_mode",
    "ca_url",
};

// Most texts start with "ACC_OP_", but seven do not: the five that start with "ACC_INTEREST_ON_",
// and "ACC_OPEN_OPTION_PREMIUM" and "ACC_CLOSE_OPTION_PREMIUM". A test on that prefix would
// therefore miss some operations. Note also that "ACC_OP_INTEREST" and "ACC_INTEREST_ON_CASH" are
// different cases.
constexpr EnumCase<AccountOperationType> kAccountOperationTypeCases[] = {
    {AccountOperationType::ACC_OP_NULL, "ACC_OP_NULL"},
    {AccountOperationType::ACC_OP_TRADING, "ACC_OP_TRADING"},
    {AccountOperationType::ACC_OP_DEPOSIT, "ACC_OP_DEPOSIT"},
    {AccountOperationType::ACC_OP_WITHDRAW, "ACC_OP_WITHDRAW"},
    {AccountOperationType::ACC_OP_BROKERAGE, "ACC_OP_BROKERAGE"},
    {AccountOperationType::ACC_OP_SWAP, "ACC_OP_SWAP"},
    {AccountOperationType::ACC_OP_MIN_FEE_ADJ_EQUITY, "ACC_OP_MIN_FEE_ADJ_EQUITY"},
    {AccountOperationType::ACC_OP_BLOCKING, "ACC_OP_BLOCKING"},
    {AccountOperationType::ACC_OP_UNBLOCKING, "ACC_OP_UNBLOCKING"},
    {AccountOperationType::ACC_OP_MANUFACTURED_DIVIDENDS, "ACC_OP_MANUFACTURED_DIVIDENDS"},
    {AccountOperationType::ACC_OP_INTEREST, "ACC_OP_INTEREST"},
    {AccountOperationType::ACC_OP_ADJUSTMENT, "ACC_OP_ADJUSTMENT"},
    {AccountOperationType::ACC_OP_DIVIDENDS, "ACC_OP_DIVIDENDS"},
    {AccountOperationType::ACC_OP_STOCK, "ACC_OP_STOCK"},
    {AccountOperationType::ACC_OP_ACCRUED_INTEREST, "ACC_OP_ACCRUED_INTEREST"},
    {AccountOperationType::ACC_OP_SUBSCRIBE, "ACC_OP_SUBSCRIBE"},
    {AccountOperationType::ACC_OP_TRANSFER, "ACC_OP_TRANSFER"},
    {AccountOperationType::ACC_OP_SPREAD, "ACC_OP_SPREAD"},
    {AccountOperationType::ACC_OP_CREDIT, "ACC_OP_CREDIT"},
    {AccountOperationType::ACC_OP_PREMIUM, "ACC_OP_PREMIUM"},
    {AccountOperationType::ACC_OP_DELIVERED_FORWARD, "ACC_OP_DELIVERED_FORWARD"},
    {AccountOperationType::ACC_OP_FUND_TRANSFER, "ACC_OP_FUND_TRANSFER"},
    {AccountOperationType::ACC_OP_DWT, "ACC_OP_DWT"},
    {AccountOperationType::ACC_OP_VALUE_ADDED_TAX, "ACC_OP_VALUE_ADDED_TAX"},
    {AccountOperationType::ACC_OP_EXCHANGE, "ACC_OP_EXCHANGE"},
    {AccountOperationType::ACC_OP_SECURITIES_TRANSFER_TAX, "ACC_OP_SECURITIES_TRANSFER_TAX"},
    {AccountOperationType::ACC_OP_SETTLEMENT_FEE, "ACC_OP_SETTLEMENT_FEE"},
    {AccountOperationType::ACC_OP_INVESTOR_PROTECTION_LEVY, "ACC_OP_INVESTOR_PROTECTION_LEVY"},
    {AccountOperationType::ACC_OP_DELIVERY, "ACC_OP_DELIVERY"},
    {AccountOperationType::ACC_OP_ADD_LIQUIDITY_REBATE, "ACC_OP_ADD_LIQUIDITY_REBATE"},
    {AccountOperationType::ACC_OP_REMOVE_LIQUIDITY_REBATE, "ACC_OP_REMOVE_LIQUIDITY_REBATE"},
    {AccountOperationType::ACC_OP_WITHDRAWAL_FEE, "ACC_OP_WITHDRAWAL_FEE"},
    {AccountOperationType::ACC_OP_MARKUP, "ACC_OP_MARKUP"},
    {AccountOperationType::ACC_OP_CLEARING_VM_TRANSFER, "ACC_OP_CLEARING_VM_TRANSFER"},
    {AccountOperationType::ACC_OP_LEVEL1_CHARGING, "ACC_OP_LEVEL1_CHARGING"},
    {AccountOperationType::ACC_OP_LEVEL2_CHARGING, "ACC_OP_LEVEL2_CHARGING"},
    {AccountOperationType::ACC_OP_LEVEL3_CHARGING, "ACC_OP_LEVEL3_CHARGING"},
    {AccountOperationType::ACC_OP_DELAYED_CHARGING, "ACC_OP_DELAYED_CHARGING"},
    {AccountOperationType::ACC_OP_NEWS_CHARGING, "ACC_OP_NEWS_CHARGING"},
    {AccountOperationType::ACC_OP_MAM_PERFORMANCE_FEE, "ACC_OP_MAM_PERFORMANCE_FEE"},
    {AccountOperationType::ACC_OP_MAM_MANAGEMENT_FEE, "ACC_OP_MAM_MANAGEMENT_FEE"},
    {AccountOperationType::ACC_INTEREST_ON_CASH, "ACC_INTEREST_ON_CASH"},
    {AccountOperationType::ACC_INTEREST_ON_MARGIN_AVAILABLE, "ACC_INTEREST_ON_MARGIN_AVAILABLE"},
    {AccountOperationType::ACC_INTEREST_ON_MARGIN_AVAILABLE_AND_UNSETTLED_CASH,
     "ACC_INTEREST_ON_MARGIN_AVAILABLE_AND_UNSETTLED_CASH"},
    {AccountOperationType::ACC_INTEREST_ON_AVAILABLE_FUNDS, "ACC_INTEREST_ON_AVAILABLE_FUNDS"},
    {AccountOperationType::ACC_INTEREST_ON_AVAILABLE_FUNDS_AND_UNSETTLED_CASH,
     "ACC_INTEREST_ON_AVAILABLE_FUNDS_AND_UNSETTLED_CASH"},
    {AccountOperationType::ACC_OPEN_OPTION_PREMIUM, "ACC_OPEN_OPTION_PREMIUM"},
    {AccountOperationType::ACC_CLOSE_OPTION_PREMIUM, "ACC_CLOSE_OPTION_PREMIUM"},
    {AccountOperationType::ACC_OP_TRANSFER_FEE, "ACC_OP_TRANSFER_FEE"},
    {AccountOperationType::ACC_OP_FIXED_COMMISSION, "ACC_OP_FIXED_COMMISSION"},
    {AccountOperationType::ACC_OP_CUSTODY_COMMISSION, "ACC_OP_CUSTODY_COMMISSION"},
    {AccountOperationType::ACC_OP_BALANCE_CREDIT, "ACC_OP_BALANCE_CREDIT"},
    {AccountOperationType::ACC_OP_BALANCE_DEBIT, "ACC_OP_BALANCE_DEBIT"},
    {AccountOperationType::ACC_OP_ACCURED_DIVIDENDS, "ACC_OP_ACCURED_DIVIDENDS"},
    {AccountOperationType::ACC_OP_DIVIDENS_TAX, "ACC_OP_DIVIDENS_TAX"},
    {AccountOperationType::ACC_OP_FUNDING, "ACC_OP_FUNDING"},
    {AccountOperationType::ACC_OP_FUNDING_MARKUP, "ACC_OP_FUNDING_MARKUP"},
};

// Unlike the other tables, this one goes to QUANTELO_DEFINE_PLAIN_ENUM below.
constexpr EnumCase<AccountRiskType> kAccountRiskTypeCases[] = {
    {AccountRiskType::percentage, "percentage"},
    {AccountRiskType::realValue, "realValue"},
};

// Here null is an ordinary enumerator with the text "null", not a null pointer or a missing value.
constexpr EnumCase<PammStatusMode> kPammStatusModeCases[] = {
    {PammStatusMode::null, "null"},
    {PammStatusMode::initial, "initial"},
    {PammStatusMode::incremental, "incremental"},
    {PammStatusMode::price, "price"},
    {PammStatusMode::removal, "removal"},
};

} // namespace

// These lines stand after the unnamed namespace but inside quantelo, so they can still see the
// tables while what they define belongs to the named namespace. Each enum must be given its own
// table. Three macros are in use: the text variant takes a second table, for
// AccountExternalFieldType; the plain variant serves AccountRiskType; the rest use the protocol
// variant. They are written without a closing semicolon.
QUANTELO_DEFINE_PROTOCOL_ENUM(AccountType, kAccountTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(AccountMode, kAccountModeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(AccountState, kAccountStateCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(AccountTradingStatus, kAccountTradingStatusCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(StopTradingReason, kStopTradingReasonCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(AccountVisibilityFlag, kAccountVisibilityFlagCases)
QUANTELO_DEFINE_TEXT_ENUM(AccountExternalFieldType, kAccountExternalFieldTypeCases,
                          kAccountExternalFieldTypeTexts)
QUANTELO_DEFINE_PROTOCOL_ENUM(AccountOperationType, kAccountOperationTypeCases)
QUANTELO_DEFINE_PLAIN_ENUM(AccountRiskType, kAccountRiskTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(PammStatusMode, kPammStatusModeCases)

} // namespace quantelo
