/*
 * Maps an integer to its priority level case by case, since a bare cast would let 0 or 4 through.
 */
#include "foundation/collections/PriorityValue.h"

namespace quantelo {

std::optional<PriorityValue> priorityValueFromRaw(int raw) {
    switch (raw) {
    case 1: return PriorityValue::low;
    case 2: return PriorityValue::medium;
    case 3: return PriorityValue::high;
    default: return std::nullopt;
    }
}

} // namespace quantelo
