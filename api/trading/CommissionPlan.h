#pragma once

#include "messages/CommissionGroups.h"
#include "protocol/AccountEnums.h"
#include "protocol/AssetEnums.h"
#include "protocol/PortfolioEnums.h"

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// One commission of an entry: how it is charged and its value tiers.
struct Commission {
    KXCommissionType commissionType = KXCommissionType::perLot;
    CommissionPaymentType commissionPaymentType = CommissionPaymentType::absolute;
    std::int64_t counterAccountID = 0;
    bool activateIb = false;
    // In message order.
    std::vector<CommissionValueGroup> values;
};

// The commissions of one account-operation type for one instrument or one
// instrument group.
struct CommissionEntry {
    std::int64_t instrumentTypeId = -1;
    // Absent for a group entry.
    std::optional<std::int32_t> instrumentId;
    AccountOperationType type = AccountOperationType::ACC_OP_NULL;
    std::int64_t assetID = 0;
    std::vector<Commission> commissions;
    std::optional<std::string> shortDescription;

    // The entry of one level of a commission plan message: its commission
    // groups become commissions, in order.
    static CommissionEntry initWithLevelGroup(const CommissionLevelGroup& level);
};

// The entries of one instrument or group by the raw account-operation type,
// in ascending key.
using CommissionEntryMap = std::map<std::int32_t, CommissionEntry>;

// The broker's fee schedule that an account names by its commission plan id.
// Built whole from a message and never changed once stored.
struct CommissionPlan {
    std::int64_t commissionPlanId = -1;
    double commissionForTransfer = std::numeric_limits<double>::quiet_NaN();
    std::int64_t counterAccountIDForTransfer = -1;
    std::map<std::int32_t, CommissionEntryMap> commissionsByInstrumentID;
    // Group key -1 holds the plan-wide default entries.
    std::map<std::int64_t, CommissionEntryMap> commissionsByInstrumentGroupID;
    TransferCommissionType comissionTypeForWithdrawal = TransferCommissionType::none;
    double withdrawalCommissionPercentage = 0;
    double withdrawalCommissionFixedFee = 0;
    double withdrawalCommissionMinFee = 0;
    double withdrawalCommissionMaxFee = 0;
    std::int32_t withdrawalCommissionCurrencyId = 0;
    std::int32_t withdrawalCommissionCounterAccountId = 0;
};

} // namespace quantelo
