/*
 * Turns fee-plan messages into plan records and answers fee questions from them. Each apply
 * operation fills a fresh record completely and only then puts it in the cache map under its plan
 * id, so a reader gets either the earlier plan or the later one. The look-ups by plan id take a
 * shared pointer to one plan, search it and hand back copies, which stay valid whatever is stored
 * afterwards. Commission and cross-rate searches also climb the instrument group tree, whose links
 * may come from another cache than the plans.
 */
#include "stores/CommissionBox.h"

#include "cache/DataCache.h"
#include "messages/InstrumentMessages.h"
#include "messages/PlanMessages.h"
#include "trading/CrossRatePlan.h"
#include "trading/CustodialPlan.h"
#include "trading/FundingRateMarkupPlan.h"

#include <algorithm>
#include <map>
#include <unordered_set>

namespace quantelo {

namespace {

// The plan default sits in the same maps as the real groups, under the reserved id -1, and the
// non-trading entry under -2, so an ordinary map search finds either.
constexpr std::int64_t kDefaultGroupKey = static_cast<std::int64_t>(CommissionType::defaultInstrument);
constexpr std::int64_t kNonTradingGroupKey = static_cast<std::int64_t>(CommissionType::nonTradingInstrument);
// Entry maps are keyed by the operation type as a number; the cast matches the one that makes the
// keys in applyCommissionPlanMessage.
constexpr std::int32_t kAddLiquidityRebateKey =
    static_cast<std::int32_t>(AccountOperationType::ACC_OP_ADD_LIQUIDITY_REBATE);
constexpr std::int32_t kRemoveLiquidityRebateKey =
    static_cast<std::int32_t>(AccountOperationType::ACC_OP_REMOVE_LIQUIDITY_REBATE);

// Copies the shared pointer out of the read, so the caller keeps this plan alive and unchanged
// even if a later message replaces it in the map; null for an unknown id.
template <typename Plan>
std::shared_ptr<const Plan>
commissionBoxPlan(const CacheValue<std::unordered_map<std::int64_t, std::shared_ptr<const Plan>>>& plans,
                  std::int64_t planID) {
    return plans.read([planID](const auto& map) -> std::shared_ptr<const Plan> {
        const auto found = map.find(planID);
        return found == map.end() ? nullptr : found->second;
    });
}

// Inserts or replaces the plan under its id. Readers may hold it from here on, so it must be
// complete before the call. Callers name the template argument because a pointer to a mutable plan
// converts to a pointer to const only when the type is not deduced.
template <typename Plan>
void commissionBoxStore(CacheValue<std::unordered_map<std::int64_t, std::shared_ptr<const Plan>>>& plans,
                        std::int64_t planID, const std::shared_ptr<const Plan>& plan) {
    plans.modify([&](auto& map) { map[planID] = plan; });
}

} // namespace

CommissionBox::CommissionBox(std::shared_ptr<DataCache> cache, CacheSource groupCache)
    : cache_(std::move(cache)), groupCache_(std::move(groupCache)) {}

// Sorts the levels of the message into an instrument map and a group map, each then keyed by
// operation type. A message without a plan id is dropped, since the id is the key it would be
// stored under.
void CommissionBox::applyCommissionPlanMessage(const std::shared_ptr<const CommissionPlanMessage>& message) {
    queueChecker_.check();
    if (!message || !message->planId) {
        return;
    }
    auto plan = std::make_shared<CommissionPlan>();
    plan->commissionForTransfer = message->commissionForTransfer;
    plan->commissionPlanId = *message->planId;
    plan->counterAccountIDForTransfer = message->counterAccountId;
    // Left unset by the message, the type keeps the value a new CommissionPlan starts with,
    // whereas the absent amounts and ids below become 0.
    if (message->comissionTypeForWithdrawal) {
        plan->comissionTypeForWithdrawal = *message->comissionTypeForWithdrawal;
    }
    plan->withdrawalCommissionPercentage = message->withdrawalCommissionPercentage.value_or(0);
    plan->withdrawalCommissionFixedFee = message->withdrawalCommissionFixedFee.value_or(0);
    plan->withdrawalCommissionMinFee = message->withdrawalCommissionMinFee.value_or(0);
    plan->withdrawalCommissionMaxFee = message->withdrawalCommissionMaxFee.value_or(0);
    plan->withdrawalCommissionCurrencyId = message->withdrawalCommissionCurrencyId.value_or(0);
    plan->withdrawalCommissionCounterAccountId = message->withdrawalCommissionCounterAccountId.value_or(0);
    for (const auto& level : message->commissionLevels) {
        const auto key = static_cast<std::int32_t>(level.type);
        auto entry = CommissionEntry::initWithLevelGroup(level);
        // An instrument id takes precedence: such a level is filed under the instrument alone and
        // its group id is not looked at. A level of type 31 for instrument 7 lands in
        // commissionsByInstrumentID[7][31]. Of two levels with the same id and type, the later one
        // stays.
        if (level.instrumentId) {
            plan->commissionsByInstrumentID[*level.instrumentId][key] = std::move(entry);
        } else {
            plan->commissionsByInstrumentGroupID[level.instrumentTypeId][key] = std::move(entry);
        }
    }
    commissionBoxStore<CommissionPlan>(cache_->commissionPlanDictionary, plan->commissionPlanId, plan);
}

// Files each group under the ids it names; a group that names neither id is a candidate for the
// plan default.
void CommissionBox::applyCustodialPlanMessage(const std::shared_ptr<const CustodialPlanMessage>& message) {
    queueChecker_.check();
    if (!message) {
        return;
    }
    auto plan = std::make_shared<CustodialPlan>();
    plan->planID = message->planID;
    plan->name = message->name;
    for (const auto& group : message->groups) {
        if (!group.instrumentTypeId && !group.instrumentId) {
            // Only the first plan-wide group counts.
            if (!plan->defaultCustodial) {
                plan->defaultCustodial = group;
            }
            continue;
        }
        // The two tests are independent, so a group with both ids is filed in both maps. A
        // repeated id keeps the last group, unlike the plan default above, which keeps the first.
        if (group.instrumentTypeId) {
            plan->custodialsByInstrumentGroupID[*group.instrumentTypeId] = group;
        }
        if (group.instrumentId) {
            plan->custodialsByInstrumentID[*group.instrumentId] = group;
        }
    }
    commissionBoxStore<CustodialPlan>(cache_->custodialPlanDictionary, plan->planID, plan);
}

// Builds one markup entry per group, with its currency pairs keyed by a joined name.
void CommissionBox::applyCrossRatePlanMessage(const std::shared_ptr<const CrossRatePlanMessage>& message) {
    queueChecker_.check();
    if (!message) {
        return;
    }
    auto plan = std::make_shared<CrossRatePlan>();
    plan->accountName = message->accountName;
    plan->counterAccountID = message->counterAccountID;
    plan->description = message->info;
    plan->planID = message->planId;
    for (const auto& group : message->markupEntryGroups) {
        MarkupEntry entry;
        entry.instrumentTypeID = group.instrumentTypeID;
        entry.markupFormulaType = group.markupFormulaType;
        for (const auto& pair : group.crossPlans) {
            // The order of the pair matters: \"EUR\" and \"USD\" are stored as \"EUR/USD\", and a
            // search for \"USD/EUR\" does not find them. A pair repeated within the group keeps
            // its last markup.
            entry.markupDictionary[pair.exp1 + "/" + pair.exp2] = pair.markup;
        }
        // The move is only a cast until the assignment runs, so the key is still read from an
        // intact entry. A second group of the same instrument type replaces the first one's pairs
        // instead of adding to them.
        plan->markupDictionary[entry.instrumentTypeID] = std::move(entry);
    }
    commissionBoxStore<CrossRatePlan>(cache_->crossRatePlanDictionary, plan->planID, plan);
}

// Makes one entry per group of the message and stores copies of it, as the same entry can be
// needed under more than one key.
void CommissionBox::applyFundingRateMarkupPlanMessage(
    const std::shared_ptr<const FundingRateMarkupPlanMessage>& message) {
    queueChecker_.check();
    if (!message) {
        return;
    }
    auto plan = std::make_shared<FundingRateMarkupPlan>();
    plan->id = message->id;
    plan->name = message->name;
    for (const auto& group : message->entryGroup) {
        FundingRateMarkupEntry entry;
        entry.instrumentTypeID = group.instrumentTypeID;
        entry.instrumentID = group.instrumentID;
        // Only 1 selects the share of the funding rate; every other value is read as a fixed
        // percentage.
        entry.markupType = group.markupType == 1 ? EFundingRateMarkupType::percentFromFundingRate
                                                 : EFundingRateMarkupType::fixedPercent;
        entry.markupValue = group.markupValue;
        if (group.instrumentID) {
            plan->instrumentIdByMarkupDictionary[*group.instrumentID] = entry;
        }
        if (group.instrumentTypeID) {
            plan->instrumentGroupIdByMarkupDictionary[*group.instrumentTypeID] = entry;
        }
        if (!group.instrumentID || !group.instrumentTypeID) {
            plan->defaultEntry = entry;
        }
    }
    commissionBoxStore<FundingRateMarkupPlan>(cache_->fundingRateMarkupPlanDictionary, plan->id, plan);
}

std::optional<std::int64_t> CommissionBox::parentGroup(std::int64_t groupID) const {
    // A group source that is set but answers null ends the walk here: the box's own cache is used
    // only when no source was given.
    const std::shared_ptr<const DataCache> groups = groupCache_ ? groupCache_() : cache_;
    if (!groups) {
        return std::nullopt;
    }
    return groups->instrumentGroupDicitonary.read([groupID](const auto& map) -> std::optional<std::int64_t> {
        const auto found = map.find(groupID);
        // A null record under a known id is treated like an unknown group, which sends the caller
        // to the plan default.
        if (found == map.end() || !found->second) {
            return std::nullopt;
        }
        return found->second->superID;
    });
}

// Climbs from the group towards the root and stops at the first group the plan has entries for.
// With parents 12 to 5 to 3 and entries for 5 and -1, group 12 gets the map of 5. The pointer is
// valid only as long as the caller keeps the plan alive.
const CommissionEntryMap* CommissionBox::groupCommissionEntries(std::int64_t instrumentGroupID,
                                                                const CommissionPlan& plan) const {
    const auto& groups = plan.commissionsByInstrumentGroupID;
    const auto planDefault = [&groups]() -> const CommissionEntryMap* {
        const auto found = groups.find(kDefaultGroupKey);
        return found == groups.end() ? nullptr : &found->second;
    };
    std::unordered_set<std::int64_t> met;
    std::int64_t groupID = instrumentGroupID;
    for (;;) {
        if (const auto found = groups.find(groupID); found != groups.end()) {
            return &found->second;
        }
        // The default key has just been searched without a hit, so neither a parent nor the
        // fallback could add anything.
        if (groupID == kDefaultGroupKey) {
            return nullptr;
        }
        // The insertion fails for a group already visited, which breaks a loop in the parent
        // links. With 12 to 5 to 12, the third round finds 12 in the set and goes to the plan
        // default.
        const auto parent = met.insert(groupID).second ? parentGroup(groupID) : std::nullopt;
        if (!parent) {
            return planDefault();
        }
        groupID = *parent;
    }
}

// Copies the map it finds, because the plan is held only by the local pointer and a reference into
// it could outlive the plan.
std::optional<CommissionEntryMap> CommissionBox::commissionEntries(std::int64_t planID,
                                                                   std::int32_t instrumentID,
                                                                   std::int64_t instrumentGroupID) const {
    const auto plan = commissionBoxPlan(cache_->commissionPlanDictionary, planID);
    if (!plan) {
        return std::nullopt;
    }
    if (const auto found = plan->commissionsByInstrumentID.find(instrumentID);
        found != plan->commissionsByInstrumentID.end()) {
        return found->second;
    }
    if (const auto* entries = groupCommissionEntries(instrumentGroupID, *plan)) {
        return *entries;
    }
    return std::nullopt;
}

// Picks the rebates out of the same entries commissionModules uses, so both follow one choice of
// instrument, group or default. The order of the two keys in the loop sets the order of the
// result, and a missing rebate is skipped.
std::vector<CommissionEntry> CommissionBox::rebateEntries(std::int64_t planID, std::int32_t instrumentID,
                                                          std::int64_t instrumentGroupID) const {
    std::vector<CommissionEntry> rebates;
    const auto entries = commissionEntries(planID, instrumentID, instrumentGroupID);
    if (!entries) {
        return rebates;
    }
    for (const auto key : {kAddLiquidityRebateKey, kRemoveLiquidityRebateKey}) {
        if (const auto found = entries->find(key); found != entries->end()) {
            rebates.push_back(found->second);
        }
    }
    return rebates;
}

// Regroups the entries from operation type to commission type: tiers of one commission type are
// gathered into a single module even when they come from several operations.
std::vector<CommissionModule> CommissionBox::commissionModules(std::int64_t planID, std::int32_t instrumentID,
                                                               std::int64_t instrumentGroupID) const {
    std::vector<CommissionModule> modules;
    auto entries = commissionEntries(planID, instrumentID, instrumentGroupID);
    if (!entries) {
        return modules;
    }
    // Works on this call's own copy, so the published plan keeps its rebates; erasing an absent
    // key does nothing.
    entries->erase(kAddLiquidityRebateKey);
    entries->erase(kRemoveLiquidityRebateKey);
    // Keyed by the commission type, so the modules come out sorted by it.
    std::map<KXCommissionType, CommissionModule> byType;
    for (const auto& [key, entry] : *entries) {
        for (const auto& commission : entry.commissions) {
            // Creates the module on the first commission of the type and returns the existing one
            // afterwards; only the first sets the descriptive fields, while every one adds its
            // tiers.
            auto [slot, made] = byType.try_emplace(commission.commissionType);
            CommissionModule& module = slot->second;
            if (made) {
                module.typeID = commission.commissionType;
                module.paymentType = commission.commissionPaymentType;
                module.assetID = entry.assetID;
                module.shortDescription = entry.shortDescription;
            }
            for (const auto& tier : commission.values) {
                // Zero is the start of the scale and not a boundary between tiers. Tiers from 0,
                // 1000 and 5000 add the positions 1000 and 5000, yet all three go into the value
                // groups.
                if (tier.fromAmount != 0) {
                    module.positions.insert(tier.fromAmount);
                }
                module.commissionValueGroups.push_back(tier);
            }
        }
    }
    modules.reserve(byType.size());
    for (auto& [type, module] : byType) {
        // Has to wait until the loop above is done, since any later entry could still add
        // positions and tiers to this module.
        module.buildIntervals();
        modules.push_back(std::move(module));
    }
    return modules;
}

// Tries the two maps in turn, then returns the plan default, which is itself empty when the plan
// had no group without ids.
std::optional<CustodialGroup> CommissionBox::custodialGroup(std::int64_t planID, std::int32_t instrumentID,
                                                            std::int32_t instrumentTypeID) const {
    const auto plan = commissionBoxPlan(cache_->custodialPlanDictionary, planID);
    if (!plan) {
        return std::nullopt;
    }
    if (const auto found = plan->custodialsByInstrumentID.find(instrumentID);
        found != plan->custodialsByInstrumentID.end()) {
        return found->second;
    }
    if (const auto found = plan->custodialsByInstrumentGroupID.find(instrumentTypeID);
        found != plan->custodialsByInstrumentGroupID.end()) {
        return found->second;
    }
    return plan->defaultCustodial;
}

// Climbs the groups like groupCommissionEntries, but with a separate ending for non-trading
// instruments.
std::optional<MarkupEntry> CommissionBox::crossRateMarkupEntry(std::int64_t planID,
                                                               std::int64_t instrumentGroupID) const {
    const auto plan = commissionBoxPlan(cache_->crossRatePlanDictionary, planID);
    if (!plan) {
        return std::nullopt;
    }
    const auto& entries = plan->markupDictionary;
    const auto entryUnder = [&entries](std::int64_t key) -> std::optional<MarkupEntry> {
        const auto found = entries.find(key);
        return found == entries.end() ? std::nullopt : std::optional<MarkupEntry>(found->second);
    };
    std::unordered_set<std::int64_t> met;
    std::int64_t groupID = instrumentGroupID;
    for (;;) {
        // Tested before the map search and on every round, so a chain that reaches -2 through a
        // parent also ends here and never falls back to the default entry.
        if (groupID == kNonTradingGroupKey) {
            return entryUnder(kNonTradingGroupKey);
        }
        if (const auto found = entries.find(groupID); found != entries.end()) {
            return found->second;
        }
        // Stops on an unknown group or a repeated one. If 12 has parent 5 and 5 is unknown, the
        // keys tried are 12, 5 and then -1.
        const auto parent = met.insert(groupID).second ? parentGroup(groupID) : std::nullopt;
        if (!parent) {
            return entryUnder(kDefaultGroupKey);
        }
        groupID = *parent;
    }
}

} // namespace quantelo
