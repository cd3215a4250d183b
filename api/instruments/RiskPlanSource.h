#pragma once

#include "foundation/numbers/Decimal.h"

#include <cstdint>
#include <map>
#include <memory>

namespace quantelo {

class SymbolInfo;

// A risk-plan entry as the lot rules of a symbol use it. The trading model's
// entry implements it.
class IRiskPlanEntry {
public:
    virtual ~IRiskPlanEntry() = default;
    // The entry's minimal lot; when it has none, the symbol's minimal lot
    // (when above 0); NaN otherwise.
    virtual Decimal minimalLotBDForSymbol(const SymbolInfo& symbol) const = 0;
    // The entry's maximal lot; when it has no limit, the symbol's maximal lot
    // (when at least 1); NaN (no limit) otherwise.
    virtual Decimal maxLotBDForSymbol(const SymbolInfo& symbol) const {
        (void)symbol;
        return Decimal::notANumber();
    }
    // The plan lets the account only close positions of this product type.
    virtual bool positionCloseOnly() const { return false; }
};

// Entries by the raw value of their product type.
using RiskPlanEntries = std::map<std::int64_t, std::shared_ptr<const IRiskPlanEntry>>;

// Where symbols find the risk-plan entries of an account: the session's
// risk-plan store, which its symbols reach through their SymbolEnvironment;
// tests hand their own. Safe from any thread.
class RiskPlanSource {
public:
    virtual ~RiskPlanSource() = default;
    // The revision of the risk plans, raised whenever a plan changes.
    virtual std::int64_t riskPlanUpdate() const = 0;
    // The entries of the account's risk plan that apply to the symbol; empty
    // for an unknown account or an account without a known plan.
    virtual RiskPlanEntries entriesForSymbol(const SymbolInfo& symbol, std::int64_t accountID) const = 0;
};

} // namespace quantelo
