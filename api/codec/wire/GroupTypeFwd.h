#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quantelo {

// The group type; codec/wire/GroupType.h holds the enumerators.
enum class GroupType : int32_t;

inline constexpr int kGroupTypeCaseCount = 123;

constexpr int32_t rawValue(GroupType type) noexcept { return static_cast<int32_t>(type); }

// The case with the number `raw`, or nothing (0, 52, below -1 and above 123).
std::optional<GroupType> groupTypeFromRaw(int32_t raw) noexcept;

// The case name, e.g. "session".
std::string_view toString(GroupType type) noexcept;

// The case name of a raw number, "none" when no case has it.
std::string_view groupTypeNameOrNone(int32_t raw) noexcept;

// Every case in declaration order.
std::span<const GroupType> allGroupTypes() noexcept;

} // namespace quantelo
