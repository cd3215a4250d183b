/*
 * Turns one level of a commission plan message into an entry that stands on its own: the level's
 * identifying fields are copied first, then one commission is built for each group, with its own
 * copy of the value tiers.
 */
#include "trading/CommissionPlan.h"

namespace quantelo {

CommissionEntry CommissionEntry::initWithLevelGroup(const CommissionLevelGroup& level) {
    CommissionEntry entry;
    entry.instrumentTypeId = level.instrumentTypeId;
    entry.instrumentId = level.instrumentId;
    entry.type = level.type;
    entry.assetID = level.assetID;
    entry.shortDescription = level.shortDescription;
    // Each group yields exactly one commission, so this one allocation is enough for the whole
    // loop.
    entry.commissions.reserve(level.commissionGroups.size());
    for (const auto& group : level.commissionGroups) {
        Commission commission;
        commission.commissionType = group.type;
        commission.commissionPaymentType = group.paymentType;
        commission.counterAccountID = group.counterAccountID;
        commission.activateIb = group.isActivateIb;
        commission.values = group.values;
        entry.commissions.push_back(std::move(commission));
    }
    return entry;
}

} // namespace quantelo
