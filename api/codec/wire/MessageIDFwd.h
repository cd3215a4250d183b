#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quantelo {

// The message type; codec/wire/MessageID.h holds the enumerators.
enum class MessageID : uint16_t;

inline constexpr int kMessageIDCaseCount = 179;

constexpr uint16_t rawValue(MessageID id) noexcept { return static_cast<uint16_t>(id); }

// The case with the type number `raw`, or nothing.
std::optional<MessageID> messageIDFromRaw(uint16_t raw) noexcept;

// The case name, e.g. "logon".
std::string_view toString(MessageID id) noexcept;

// The case name of a signed type number as the texts show it: "none" when no
// case has the number (negative numbers included).
std::string_view messageIDNameOrNone(int64_t raw) noexcept;

// Every case in increasing number order.
std::span<const MessageID> allMessageIDs() noexcept;

// Name of every case mapped to its number, for the message log's type filter.
// Built once; every call returns the same map.
const std::map<std::string, int64_t>& messageIDAllTypesByName();

} // namespace quantelo
