/*
 * Turns the protocol's order status and order type enumerators into the plain integers that
 * message fields hold, and names the results as constants. The constants are computed from the
 * enumerators at compile time, so a value changed in the protocol follows through here without an
 * edit.
 */
#pragma once

// Order statuses and order types in the widths the simulator's messages carry
// them, taken from the protocol's own enumerations.

#include "protocol/OrderEnums.h"

#include <cstdint>

namespace quantelo::sim {

inline constexpr int32_t statusCode(OrderStatus status) { return static_cast<int32_t>(status); }
// An enumerator has to lie within -128 to 127 to keep its value in this cast; statuses have 32
// bits and no such limit.
inline constexpr int8_t typeCode(OrderType type) { return static_cast<int8_t>(type); }

inline constexpr int32_t kNew = statusCode(OrderStatus::new_);
inline constexpr int32_t kAccepted = statusCode(OrderStatus::accepted);
inline constexpr int32_t kReplaced = statusCode(OrderStatus::replaced);
inline constexpr int32_t kPartFilled = statusCode(OrderStatus::partFilled);
inline constexpr int32_t kFilled = statusCode(OrderStatus::filled);
inline constexpr int32_t kCancelled = statusCode(OrderStatus::cancelled);
inline constexpr int32_t kRefused = statusCode(OrderStatus::refused);
inline constexpr int32_t kRestated = statusCode(OrderStatus::restated);
inline constexpr int32_t kActivated = statusCode(OrderStatus::activated);
inline constexpr int32_t kRemoved = statusCode(OrderStatus::removed);

inline constexpr int8_t kMarket = typeCode(OrderType::market);
inline constexpr int8_t kStop = typeCode(OrderType::stop);
inline constexpr int8_t kLimit = typeCode(OrderType::limit);
inline constexpr int8_t kStopLimit = typeCode(OrderType::stopLimit);
inline constexpr int8_t kTrailingStop = typeCode(OrderType::trailingStop);

} // namespace quantelo::sim
