#pragma once

#include "foundation/concurrency/Mutex.h"
#include "instruments/InstrumentDirectory.h"
#include "instruments/OrderTypeSettings.h"
#include "instruments/RiskPlanSource.h"
#include "instruments/SpreadLevelSource.h"

#include <memory>

namespace quantelo {

class TradingContext;

// What the symbols of one session read of it: the risk-plan entries of an
// account, the spread level an account's plan applies to an instrument, the
// preference that decides which stop order types are offered, the directory
// of its caches and its trading context (which the trading records and checks
// read through their symbol). The session makes one (answering the preference
// from its settings, pointed at its own directory and context) and its symbol
// store hands it to every symbol it builds; each store set points it at its
// own plan stores when it is made. Nothing pointed at: no entries, no level,
// the preference off, the empty directory, no trading context. Safe from any
// thread.
class SymbolEnvironment {
public:
    SymbolEnvironment() = default;
    SymbolEnvironment(const SymbolEnvironment&) = delete;
    SymbolEnvironment& operator=(const SymbolEnvironment&) = delete;

    // Never null: without a source, one without entries (or levels).
    std::shared_ptr<const RiskPlanSource> riskPlans() const;
    std::shared_ptr<const SpreadLevelSource> spreadLevels() const;
    std::shared_ptr<const OrderTypeSettings> orderTypes() const;
    std::shared_ptr<const InstrumentDirectory> directory() const;
    // The trading context of the session; nullptr when none was set (its
    // readers then take the context of no session).
    std::shared_ptr<const TradingContext> trading() const;
    // nullptr goes back to the source without entries (or levels).
    void setRiskPlans(std::shared_ptr<const RiskPlanSource> source);
    void setSpreadLevels(std::shared_ptr<const SpreadLevelSource> source);
    // nullptr goes back to the preference off.
    void setOrderTypes(std::shared_ptr<const OrderTypeSettings> settings);
    // nullptr goes back to the empty directory.
    void setDirectory(std::shared_ptr<const InstrumentDirectory> directory);
    void setTrading(std::shared_ptr<const TradingContext> context);

private:
    mutable Mutex mutex_;
    std::shared_ptr<const RiskPlanSource> riskPlans_ GUARDED_BY(mutex_);
    std::shared_ptr<const SpreadLevelSource> spreadLevels_ GUARDED_BY(mutex_);
    std::shared_ptr<const OrderTypeSettings> orderTypes_ GUARDED_BY(mutex_);
    std::shared_ptr<const InstrumentDirectory> directory_ GUARDED_BY(mutex_);
    std::shared_ptr<const TradingContext> trading_ GUARDED_BY(mutex_);
};

} // namespace quantelo
