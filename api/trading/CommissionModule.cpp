/*
 * Cuts a quantity axis that starts at 0 into adjoining intervals and sums onto each one the values
 * of the tiers that cover it whole. Both positions and commissionValueGroups must be filled before
 * buildIntervals() runs, since they are its only input. It appends and adds without clearing, so
 * it is meant for one run on a module whose intervals are still empty.
 */
#include "trading/CommissionModule.h"

namespace quantelo {

namespace {

// A tier of 100 to 500 covers the intervals 100 to 300 and 300 to 500, but not 500 to -1. The
// interval's -1 is ruled out before the comparison, because as a plain number it would pass as
// below every limit.
bool tierCoversInterval(const CommissionValueGroup& tier, const CommissionInterval& interval) {
    if (tier.fromAmount > interval.from) {
        return false;
    }
    return tier.toAmount == -1 || (interval.to != -1 && interval.to <= tier.toAmount);
}

} // namespace

void CommissionModule::buildIntervals() {
    // std::set keeps the boundaries ascending already.
    std::int64_t previous = 0;
    for (const std::int64_t boundary : positions) {
        intervals.push_back(CommissionInterval{previous, boundary});
        previous = boundary;
    }
    // Boundaries 100 and 500 give 0 to 100, 100 to 500 and 500 to -1; with no boundaries, one
    // interval from 0 to -1 remains.
    intervals.push_back(CommissionInterval{previous, -1});

    for (const auto& tier : commissionValueGroups) {
        for (auto& interval : intervals) {
            if (!tierCoversInterval(tier, interval)) {
                continue;
            }
            switch (tier.operationType) {
            case OperationType::all: interval.allPrice += tier.value; break;
            case OperationType::buy:
                interval.buyPrice += tier.value;
                hasBuySellShort = true;
                break;
            case OperationType::short_:
                interval.shortPrice += tier.value;
                hasBuySellShort = true;
                break;
            case OperationType::sell:
                interval.sellPrice += tier.value;
                hasBuySellShort = true;
                break;
            case OperationType::open:
                interval.openPrice += tier.value;
                hasOpenClose = true;
                break;
            case OperationType::close:
                interval.closePrice += tier.value;
                hasOpenClose = true;
                break;
            case OperationType::null: break;
            }
        }
    }
}

} // namespace quantelo
