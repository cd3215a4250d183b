#pragma once

#include "protocol/OrderEnums.h"

#include <vector>

namespace quantelo {

namespace Utils {

// The order types offered for new orders, in display order: market, limit,
// stop, stopLimitInsteadStop, stopLimit, trailingStop, OCO, less those the
// terminal's branding removed at start-up. Process-wide; thread-safe, handed
// out as a copy.
std::vector<OrderType> defaultValueList();

// Removes the first occurrence of the type; nothing when the list has none.
void removeFromDefaultValueList(OrderType type);

// Back to the full list (tests).
void resetDefaultValueList();

} // namespace Utils

} // namespace quantelo
