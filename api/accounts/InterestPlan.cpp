/*
 * Merges an interest plan message into a plan: ids and texts are overwritten, while rates are
 * updated asset by asset.
 */
#include "accounts/InterestPlan.h"

#include "messages/PlanMessages.h"

namespace quantelo {

void InterestPlan::update(const InterestsOnBalancePlanMessage& message) {
    interestPlanId = message.interestsOnBalanceId;
    accountId = message.counterAccountID;
    overview = message.overview;
    name = message.name;
    for (const auto& group : message.listInterestsOnBalancePlan) {
        // Creates the entry for an asset not seen before; if the message lists an asset twice, the
        // later rate stays.
        auto& entry = interestMap[group.assetID];
        entry.assetId = group.assetID;
        entry.interest = group.interest;
    }
}

} // namespace quantelo
