/*
 * Holds a session's shared sources behind one mutex and hands them out as shared pointers. A
 * getter copies the pointer under the lock and the caller uses the object after the lock is
 * released, so a source replaced meanwhile stays alive until its last reader drops it. The setters
 * swap pointers for the same reason. Each pointer is read separately, so two getter calls can see
 * the state before and after a setter.
 */
#include "instruments/SymbolEnvironment.h"

#include <utility>

namespace quantelo {

namespace {

class NoRiskPlans final : public RiskPlanSource {
public:
    std::int64_t riskPlanUpdate() const override { return -1; }
    RiskPlanEntries entriesForSymbol(const SymbolInfo&, std::int64_t) const override { return {}; }
};

class NoSpreadLevels final : public SpreadLevelSource {
public:
    std::shared_ptr<const ISpreadLevel> spreadLevel(const Instrument&, std::int64_t) const override {
        return nullptr;
    }
};

// With the preference off, an OCO order takes its validities from the stop list, not the
// stop-limit list.
class PreferenceOff final : public OrderTypeSettings {
public:
    bool useStopLimitInsteadStop() const override { return false; }
};

} // namespace

// The inner block ends the lock before the fallback is made. That fallback is one static object,
// shared by all environments without a source of their own.
std::shared_ptr<const RiskPlanSource> SymbolEnvironment::riskPlans() const {
    {
        MutexLock lock(mutex_);
        if (riskPlans_) {
            return riskPlans_;
        }
    }
    static const auto none = std::make_shared<const NoRiskPlans>();
    return none;
}

std::shared_ptr<const SpreadLevelSource> SymbolEnvironment::spreadLevels() const {
    {
        MutexLock lock(mutex_);
        if (spreadLevels_) {
            return spreadLevels_;
        }
    }
    static const auto none = std::make_shared<const NoSpreadLevels>();
    return none;
}

std::shared_ptr<const OrderTypeSettings> SymbolEnvironment::orderTypes() const {
    {
        MutexLock lock(mutex_);
        if (orderTypes_) {
            return orderTypes_;
        }
    }
    static const auto off = std::make_shared<const PreferenceOff>();
    return off;
}

std::shared_ptr<const InstrumentDirectory> SymbolEnvironment::directory() const {
    {
        MutexLock lock(mutex_);
        if (directory_) {
            return directory_;
        }
    }
    return InstrumentDirectory::empty();
}

// Swapping instead of assigning keeps the replaced source's destructor from running while mutex_
// is held. The other setters work the same way.
void SymbolEnvironment::setRiskPlans(std::shared_ptr<const RiskPlanSource> source) {
    {
        MutexLock lock(mutex_);
        riskPlans_.swap(source);
    }
    // `source` now holds the replaced one, released here outside the lock.
}

void SymbolEnvironment::setSpreadLevels(std::shared_ptr<const SpreadLevelSource> source) {
    {
        MutexLock lock(mutex_);
        spreadLevels_.swap(source);
    }
}

void SymbolEnvironment::setOrderTypes(std::shared_ptr<const OrderTypeSettings> settings) {
    {
        MutexLock lock(mutex_);
        orderTypes_.swap(settings);
    }
}

void SymbolEnvironment::setDirectory(std::shared_ptr<const InstrumentDirectory> directory) {
    {
        MutexLock lock(mutex_);
        directory_.swap(directory);
    }
}

// The one getter without a fallback object, so callers have to test the result.
std::shared_ptr<const TradingContext> SymbolEnvironment::trading() const {
    MutexLock lock(mutex_);
    return trading_;
}

void SymbolEnvironment::setTrading(std::shared_ptr<const TradingContext> context) {
    {
        MutexLock lock(mutex_);
        trading_.swap(context);
    }
}

} // namespace quantelo
