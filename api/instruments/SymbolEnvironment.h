#pragma once

#include "foundation/concurrency/Mutex.h"
#include "instruments/RiskPlanSource.h"
#include "instruments/SpreadLevelSource.h"

#include <memory>

namespace quantelo {

// What the symbols of one session read of it: the risk-plan entries of an
// account and the spread level an account's plan applies to an instrument. The
// session makes one and its symbol store hands it to every symbol it builds;
// each store set points it at its own plan stores when it is made. Nothing
// pointed at: no entries, no level. Safe from any thread.
class SymbolEnvironment {
public:
    SymbolEnvironment() = default;
    SymbolEnvironment(const SymbolEnvironment&) = delete;
    SymbolEnvironment& operator=(const SymbolEnvironment&) = delete;

    // Never null: without a source, one without entries (or levels).
    std::shared_ptr<const RiskPlanSource> riskPlans() const;
    std::shared_ptr<const SpreadLevelSource> spreadLevels() const;
    // nullptr goes back to the source without entries (or levels).
    void setRiskPlans(std::shared_ptr<const RiskPlanSource> source);
    void setSpreadLevels(std::shared_ptr<const SpreadLevelSource> source);

private:
    mutable Mutex mutex_;
    std::shared_ptr<const RiskPlanSource> riskPlans_ GUARDED_BY(mutex_);
    std::shared_ptr<const SpreadLevelSource> spreadLevels_ GUARDED_BY(mutex_);
};

} // namespace quantelo
