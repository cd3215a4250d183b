/*
 * Merges a partial margin message into a stored row, field by field, so that repeated updates
 * build on the values already held.
 */
#include "trading/MarginCoefficient.h"

#include "messages/MarginGroups.h"

namespace quantelo {

namespace {

template <typename T>
void take(T& field, const std::optional<T>& value) {
    // Presence decides, not the value: a carried 0 overwrites a stored 50, while an absent value
    // leaves the 50 in place.
    if (value) {
        field = *value;
    }
}

} // namespace

void MarginCoefficient::update(const MarginCoefficientGroup& group) {
    // The three parts of the date are taken independently, so a group that carries just a new day
    // keeps the stored month and year.
    take(expDay, group.expDay);
    take(expMonth, group.expMonth);
    take(expYear, group.expYear);
    take(initMarginCallSize, group.initMarginCallSize);
    take(warnMarginCallSize, group.warnMarginCallSize);
    take(holdMarginCallSize, group.holdMarginCallSize);
    take(initMarginCallSizeShort, group.initMarginCallSizeShort);
    take(warnMarginCallSizeShort, group.warnMarginCallSizeShort);
    take(holdMarginCallSizeShort, group.holdMarginCallSizeShort);
    take(initMarginCallSizeOvernight, group.initMarginCallSizeOvernight);
    take(warnMarginCallSizeOvernight, group.warnMarginCallSizeOvernight);
    take(holdMarginCallSizeOvernight, group.holdMarginCallSizeOvernight);
    take(initMarginCallSizeOvernightShort, group.initMarginCallSizeOvernightShort);
    take(warnMarginCallSizeOvernightShort, group.warnMarginCallSizeOvernightShort);
    take(holdMarginCallSizeOvernightShort, group.holdMarginCallSizeOvernightShort);
}

} // namespace quantelo
