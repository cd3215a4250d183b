/*
 * Builds the list of default entries on demand from the plan's entry map and keeps it under a
 * lock. The first call to defaultPlans() fixes the list, and hasOnlyDefaultPlans() goes through it
 * too, so the map must be filled before either is called.
 */
#include "trading/RiskPlan.h"

#include "protocol/PositionEnums.h"

namespace quantelo {

RiskPlan::RiskPlan(const RiskPlan& other)
    : riskPlanID(other.riskPlanID), overview(other.overview), name(other.name),
      allowInterMonthSpread(other.allowInterMonthSpread),
      allowInterCommoditySpreadChange(other.allowInterCommoditySpreadChange),
      allowDeliveryMonthSpreadChange(other.allowDeliveryMonthSpreadChange),
      arrangedRiskPlans(other.arrangedRiskPlans) {}

std::vector<std::shared_ptr<const RiskPlanEntry>> RiskPlan::defaultPlans() const {
    MutexLock lock(mutex_);
    if (!defaultPlans_) {
        std::vector<std::shared_ptr<const RiskPlanEntry>> list;
        for (const ProductType type : {ProductType::general, ProductType::intraday, ProductType::delivery}) {
            const auto found =
                arrangedRiskPlans.find(RiskPlanKey::defaultKey(static_cast<std::int64_t>(type)));
            if (found != arrangedRiskPlans.end()) {
                list.push_back(found->second);
            }
        }
        defaultPlans_ = std::move(list);
    }
    // Returned by value while the lock is held; the entries themselves are shared, not cloned.
    return *defaultPlans_;
}

// Default entries come from the same map, so equal sizes leave no room for another key.
bool RiskPlan::hasOnlyDefaultPlans() const { return arrangedRiskPlans.size() == defaultPlans().size(); }

} // namespace quantelo
