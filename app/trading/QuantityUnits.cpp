/*
 * Tallies rows by decimals and by unit, so a total's decimals can be found without going through
 * the rows again.
 */
#include "trading/QuantityUnits.h"

namespace quantelo {

void QuantityUnits::count(int decimals, double unit, int sign) {
    // Counts that reach zero are erased, because totalDecimals relies on the maps holding only
    // what some row still shows.
    if ((decimals_[decimals] += sign) <= 0) {
        decimals_.erase(decimals);
    }
    if ((units_[unit] += sign) <= 0) {
        units_.erase(unit);
    }
}

void QuantityUnits::clear() {
    decimals_.clear();
    units_.clear();
}

std::optional<int> QuantityUnits::totalDecimals() const {
    if (units_.size() > 1) {
        return std::nullopt;
    }
    return decimals_.empty() ? 0 : decimals_.rbegin()->first;
}

} // namespace quantelo
