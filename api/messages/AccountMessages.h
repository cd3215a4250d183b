#pragma once

// The trade connection's messages about an account: its state with its asset
// accounts, balances and statistics, one entry of its operation history, a
// margin call, the answer to a close-account request and a risk-rule warning.
// An absent optional means the message did not say.

#include "messages/AccountGroups.h"
#include "messages/IMessage.h"
#include "protocol/AccountEnums.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/PositionEnums.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// The state of one trading account.
class AccountMessage : public IMessage {
public:
    std::optional<std::string> name;
    std::optional<std::string> aliasName;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::optional<std::string> phone;
    std::optional<std::string> email;
    std::optional<double> leverage;
    std::optional<AccountMode> mode;
    // The three margin thresholds.
    std::optional<double> tradingLevel;
    std::optional<double> stopOutLevel;
    std::optional<double> warningLevel;
    std::optional<std::int32_t> spreadPlanId;
    // From the server's account state number; `removed` takes the account away.
    std::optional<AccountState> state;
    std::optional<std::int32_t> userId;
    std::optional<std::int32_t> groupId;
    std::optional<AccountType> accountType;
    std::optional<AccountTradingStatus> tradingStatus;
    std::optional<std::string> userLogin;
    std::optional<std::int64_t> crossRatesPlanID;
    std::optional<std::int64_t> riskPlanID;
    // -1 on a new message; a decoded one holds 0 when the server sent none.
    std::int32_t accountId = -1;
    // The account state as the server's number.
    std::optional<std::int8_t> accountState;
    std::optional<std::vector<std::string>> tradeRouteNames;
    std::optional<std::int32_t> commissionPlanId;
    // The server's visibility flags, raw.
    std::optional<std::int32_t> accountVisibilityFlag;
    std::optional<double> dailyLossLimit;
    std::optional<double> weeklyLossLimit;
    std::optional<double> totalMaxPositionQty;
    std::optional<std::int32_t> maxPositions;
    std::optional<std::int32_t> maxPendingOrders;
    std::optional<std::int64_t> interestPlanId;
    std::optional<double> maxUnrealizedLossLimit;
    std::optional<StopTradingReason> stopTradingReason;
    std::optional<std::vector<std::string>> assetSharesNames;
    std::optional<std::vector<AssetAccountGroup>> assetAccounts;
    std::optional<std::vector<AssetBalanceGroup>> assetBalances;
    std::optional<double> maxOrderCapital;
    std::optional<double> maxTrailingDrawdown;
    std::optional<std::int32_t> maxOrderAmount;
    std::optional<std::int32_t> maxOrdersPerDay;
    std::optional<double> waivedMargin;
    std::optional<std::int64_t> custodialPlanID;
    std::optional<bool> dayTraderPattern;
    std::optional<bool> dayTraderPatternProtection;
    std::optional<std::int32_t> availableDayTrades;
    std::optional<double> maxRelativeDrawdownLevel;
    std::optional<std::vector<StatisticGroup>> statistics;
    std::optional<double> lossLimitPerTrade;
    std::optional<std::int64_t> fundingRateMarkupPlanID;
    // The broker's extra values of the account that the terminal knows.
    std::map<AccountExternalFieldType, std::string> extendedFields;
    KXInstrumentType instrumentType = KXInstrumentType::unknown;
};

// One movement of money on an account. Times are milliseconds since 1970
// (UTC), -1 when none.
class AccountOperationMessage : public IMessage {
public:
    std::int64_t id = 0;
    std::int64_t accountID = 0;
    std::int64_t createdDate = -1;
    double amount = 0.0;
    // The server's code of the kind of operation.
    std::int16_t operationType = -1;
    std::string comment;
    // The balance after the operation.
    double balance = 0.0;
    std::int64_t settlementDate = -1;
    std::string currency;
    // Never sent: stays 0.
    std::int64_t counterID = 0;
    ProductType productType = ProductType::general;
    // Never sent: stays -1.
    std::int64_t valueDate = -1;
    std::int64_t tradableID = -1;
    std::string instrumentName;
    double quantity = -1.0;
    double openPrice = -1.0;
    double closePrice = -1.0;
    bool isBuy = false;
    bool isRemoved = false;
};

// A margin call on one asset of an account.
class MarginCallMessage : public IMessage {
public:
    std::int64_t accountID = 0;
    double balance = 0.0;
    double usedMargin = 0.0;
    std::int64_t assetID = 0;
    bool isMarginCall = false;
    // The server's stop-out type, raw.
    std::int64_t stopOutType = 0;
};

// The server's answer to a request to close an account.
class CloseAccountResponseMessage : public IMessage {
public:
    std::int64_t userID = 0;
    std::int64_t closeAccountRequestID = 0;
    // Raw: 0 new, 1 approved, 2 rejected, 3 cancelled.
    std::int64_t status = 0;
};

// A warning of a risk rule on an account. A decoded one holds every field.
class RiskWarnMessage : public IMessage {
public:
    // The warning without the server's fixed prefix.
    std::optional<std::string> text;
    std::optional<std::int64_t> accountId;
    // The kind of warning, raw.
    std::optional<std::int8_t> type;
};

} // namespace quantelo
