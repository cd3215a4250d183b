#pragma once

// The plans that price and limit an account's trading: commission, cross-rate
// markup, custodial, risk, spread, funding-rate markup and interest-on-balance
// plans. Each carries its id, name and entries; the entries are the group
// records of CommissionGroups.h and MarginGroups.h, in the order received.

#include "messages/CommissionGroups.h"
#include "messages/IMessage.h"
#include "messages/MarginGroups.h"
#include "protocol/PortfolioEnums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// What trading, transfers and withdrawals cost.
class CommissionPlanMessage : public IMessage {
public:
    // A decoded plan always has one (0 when not sent).
    std::optional<std::int64_t> planId;
    // The commission of a transfer.
    double commissionForTransfer = 0;
    // The plan's description.
    std::string info;
    std::string name;
    // The account that receives the transfer commission.
    std::int64_t counterAccountId = 0;
    std::vector<CommissionLevelGroup> commissionLevels;
    // How a withdrawal is charged, and its figures.
    std::optional<TransferCommissionType> comissionTypeForWithdrawal;
    std::optional<double> withdrawalCommissionPercentage;
    std::optional<double> withdrawalCommissionFixedFee;
    std::optional<double> withdrawalCommissionMinFee;
    std::optional<double> withdrawalCommissionMaxFee;
    std::optional<std::int32_t> withdrawalCommissionCurrencyId;
    std::optional<std::int32_t> withdrawalCommissionCounterAccountId;
};

// The markups applied to cross rates between currencies.
class CrossRatePlanMessage : public IMessage {
public:
    std::int64_t planId = 0;
    // The plan's name.
    std::string accountName;
    // The plan's description.
    std::string info;
    std::int64_t counterAccountID = 0;
    std::vector<MarkupEntryGroup> markupEntryGroups;
};

// Custody fees by instrument or instrument type.
class CustodialPlanMessage : public IMessage {
public:
    std::int64_t planID = -1;
    std::string name;
    std::vector<CustodialGroup> groups;
};

// Margin rules and trading limits per route, instrument type, instrument or
// contract.
class RiskPlanMessage : public IMessage {
public:
    std::int64_t riskPlanID = 0;
    // The plan's description.
    std::string overview;
    std::string name;
    bool isAllowInterMonthSpread = false;
    bool isAllowInterCommoditySpreadChange = false;
    bool isAllowDeliveryMonthSpreadChange = false;
    std::vector<RiskPlanEntryGroup> riskPlanEntries;
};

// The spread and price shifts per instrument type or instrument.
class SpreadPlanMessage : public IMessage {
public:
    std::int64_t planID = 0;
    // The plan's description.
    std::string info;
    std::string name;
    std::int64_t counterAccountId = 0;
    // Absent when the message carried no spread levels at all.
    std::optional<std::vector<SpreadLevelGroup>> spreadLevels;
};

// Markups on funding rates per instrument type or instrument.
class FundingRateMarkupPlanMessage : public IMessage {
public:
    std::int64_t id = -1;
    std::optional<std::string> name;
    std::vector<FundingRateMarkupEntryGroup> entryGroup;
};

// Interest paid or charged on balances, per asset.
class InterestsOnBalancePlanMessage : public IMessage {
public:
    std::string name;
    std::int64_t interestsOnBalanceId = 0;
    std::int64_t counterAccountID = 0;
    // The plan's description.
    std::string overview;
    std::vector<InterestsOnBalancePlanGroup> listInterestsOnBalancePlan;
};

} // namespace quantelo
