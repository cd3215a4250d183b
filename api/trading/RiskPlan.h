#pragma once

#include "foundation/concurrency/Mutex.h"
#include "trading/RiskPlanEntry.h"
#include "trading/RiskPlanKey.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quantelo {

// The rule set the platform assigns to an account (its riskPlanID): the
// entries by scope, and the plan-wide flags. Built by the risk-plan store on
// the trade queue and published whole; the one cache it fills lazily has its
// own lock, so a shared plan may be read from any thread.
class RiskPlan {
public:
    RiskPlan() = default;
    // A copy starts without the cache of default entries.
    RiskPlan(const RiskPlan& other);
    RiskPlan& operator=(const RiskPlan&) = delete;

    std::int64_t riskPlanID = -1;
    std::string overview;
    std::string name;
    bool allowInterMonthSpread = false;
    bool allowInterCommoditySpreadChange = false;
    bool allowDeliveryMonthSpreadChange = false;
    std::unordered_map<RiskPlanKey, std::shared_ptr<const RiskPlanEntry>> arrangedRiskPlans;

    // The entries of the default keys that the plan holds, general, intraday,
    // then delivery. Worked out once per plan object: entries added later do
    // not show.
    std::vector<std::shared_ptr<const RiskPlanEntry>> defaultPlans() const;
    // The plan holds nothing but default entries.
    bool hasOnlyDefaultPlans() const;

private:
    mutable Mutex mutex_;
    mutable std::optional<std::vector<std::shared_ptr<const RiskPlanEntry>>> defaultPlans_ GUARDED_BY(mutex_);
};

} // namespace quantelo
