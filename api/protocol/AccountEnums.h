#pragma once

// The enumerations of a trading account and its money movements.

#include "protocol/EnumForm.h"

#include <cstdint>

namespace quantelo {

enum class AccountType : std::int64_t {
    singleCCY = 0,
    multiAsset = 1,
    closedFund = 2,
    openFund = 3,
};
QUANTELO_PROTOCOL_ENUM_ALL_CASES(AccountType)

enum class AccountMode : std::int64_t {
    none = -1,
    demo = 0,
    live = 1,
    contest = 2,
};
QUANTELO_PROTOCOL_ENUM(AccountMode)

enum class AccountState : std::int64_t {
    offline = 0,
    online = 1,
    removed = 2,
    initiateAuthRequest = 3,
    acceptAuthRequest = 4,
};
QUANTELO_PROTOCOL_ENUM(AccountState)

enum class AccountTradingStatus : std::int64_t {
    none = -1,
    active = 0,
    closed = 1,
    suspensed = 2,
    tradeOff = 3,
    FINRADayTradePattern = 4,
    liquidationOnly = 5,
};
QUANTELO_PROTOCOL_ENUM_ALL_CASES(AccountTradingStatus)

// Why the server stopped trading on an account. `unknown` is an ordinary case;
// 10 is no case.
enum class StopTradingReason : std::int64_t {
    none = 0,
    unknown = 1,
    maxDailyLossLimit = 2,
    maxDayVol = 3,
    weeklyLossLimit = 4,
    trailingDrawdownLimit = 5,
    maxUnrealizedLoss = 6,
    maxDailyProfit = 7,
    maxDrawdownLimit = 8,
    maxPerDay = 9,
    stopTradingRelativeDrawdownLevel = 11,
    nonstopTradingLossLimitPerTrade = 12,
};
QUANTELO_PROTOCOL_ENUM(StopTradingReason)

// Single-bit values, but a value holds exactly one case: 3, 5, 6 and 7 are no case.
enum class AccountVisibilityFlag : std::int32_t {
    none = 0,
    own = 1,
    group = 2,
    link = 4,
    MAM = 8,
};
QUANTELO_PROTOCOL_ENUM(AccountVisibilityFlag)

// The extended fields of an account that the terminal understands; the raw
// texts compare without regard to letter case.
enum class AccountExternalFieldType {
    caDemoMode,
    caURL,
};
QUANTELO_TEXT_ENUM(AccountExternalFieldType, true)

// The kind of an account operation (commission plan entries hold it).
enum class AccountOperationType : std::int16_t {
    ACC_OP_NULL = -1,
    ACC_OP_TRADING = 1,
    ACC_OP_DEPOSIT = 2,
    ACC_OP_WITHDRAW = 3,
    ACC_OP_BROKERAGE = 4,
    ACC_OP_SWAP = 5,
    ACC_OP_MIN_FEE_ADJ_EQUITY = 6,
    ACC_OP_BLOCKING = 7,
    ACC_OP_UNBLOCKING = 8,
    ACC_OP_MANUFACTURED_DIVIDENDS = 9,
    ACC_OP_INTEREST = 10,
    ACC_OP_ADJUSTMENT = 12,
    ACC_OP_DIVIDENDS = 13,
    ACC_OP_STOCK = 14,
    ACC_OP_ACCRUED_INTEREST = 15,
    ACC_OP_SUBSCRIBE = 16,
    ACC_OP_TRANSFER = 17,
    ACC_OP_SPREAD = 18,
    ACC_OP_CREDIT = 19,
    ACC_OP_PREMIUM = 21,
    ACC_OP_DELIVERED_FORWARD = 22,
    ACC_OP_FUND_TRANSFER = 23,
    ACC_OP_DWT = 24,
    ACC_OP_VALUE_ADDED_TAX = 25,
    ACC_OP_EXCHANGE = 26,
    ACC_OP_SECURITIES_TRANSFER_TAX = 27,
    ACC_OP_SETTLEMENT_FEE = 28,
    ACC_OP_INVESTOR_PROTECTION_LEVY = 29,
    ACC_OP_DELIVERY = 30,
    ACC_OP_ADD_LIQUIDITY_REBATE = 31,
    ACC_OP_REMOVE_LIQUIDITY_REBATE = 32,
    ACC_OP_WITHDRAWAL_FEE = 33,
    ACC_OP_MARKUP = 34,
    ACC_OP_CLEARING_VM_TRANSFER = 40,
    ACC_OP_LEVEL1_CHARGING = 41,
    ACC_OP_LEVEL2_CHARGING = 42,
    ACC_OP_LEVEL3_CHARGING = 43,
    ACC_OP_DELAYED_CHARGING = 44,
    ACC_OP_NEWS_CHARGING = 45,
    ACC_OP_MAM_PERFORMANCE_FEE = 46,
    ACC_OP_MAM_MANAGEMENT_FEE = 47,
    ACC_INTEREST_ON_CASH = 88,
    ACC_INTEREST_ON_MARGIN_AVAILABLE = 90,
    ACC_INTEREST_ON_MARGIN_AVAILABLE_AND_UNSETTLED_CASH = 91,
    ACC_INTEREST_ON_AVAILABLE_FUNDS = 92,
    ACC_INTEREST_ON_AVAILABLE_FUNDS_AND_UNSETTLED_CASH = 93,
    ACC_OPEN_OPTION_PREMIUM = 94,
    ACC_CLOSE_OPTION_PREMIUM = 95,
    ACC_OP_TRANSFER_FEE = 96,
    ACC_OP_FIXED_COMMISSION = 97,
    ACC_OP_CUSTODY_COMMISSION = 98,
    ACC_OP_BALANCE_CREDIT = 100,
    ACC_OP_BALANCE_DEBIT = 101,
    ACC_OP_ACCURED_DIVIDENDS = 102,
    ACC_OP_DIVIDENS_TAX = 103,
    ACC_OP_FUNDING = 106,
    ACC_OP_FUNDING_MARKUP = 107,
};
QUANTELO_PROTOCOL_ENUM(AccountOperationType)

// Whether a risk value entered by the user is a percentage or an amount. No
// protocol field carries it.
enum class AccountRiskType {
    percentage,
    realValue,
};
QUANTELO_PLAIN_ENUM(AccountRiskType, false)

// The mode of a managed-account status record.
enum class PammStatusMode : std::int64_t {
    null = -1,
    initial = 0,
    incremental = 1,
    price = 2,
    removal = 3,
};
QUANTELO_PROTOCOL_ENUM(PammStatusMode)

} // namespace quantelo
