#pragma once

// The values of price alerts ("alorts"): what an alert watches and how it
// compares, how urgent it is, what happens once it fires, what the server
// reports about it and the channels it notifies through.

#include "protocol/EnumForm.h"
#include "protocol/OptionSet.h"

#include <cstdint>

namespace quantelo {

// The quantity a price alert watches.
enum class AlortType : std::int8_t {
    ask = 0,
    bid = 1,
    last = 2,
    change = 3,
    volume = 4,
};
QUANTELO_PROTOCOL_ENUM_ALL_CASES(AlortType)

// How the watched quantity is compared with the alert's value.
enum class AlortCondition : std::int8_t {
    more = 0,
    less = 1,
    equalOrMore = 2,
    equalOrLess = 3,
};
QUANTELO_PROTOCOL_ENUM_ALL_CASES(AlortCondition)

// Importance counts downwards on the wire; allCases runs low, medium, high.
enum class AlortImportance : std::int8_t {
    low = 10,
    medium = 5,
    high = 1,
};
QUANTELO_PROTOCOL_ENUM_ALL_CASES(AlortImportance)

// What happens to the alert once it fired.
enum class AlortAfterEx : std::int8_t {
    stop = 0,
    remove = 1,
};
QUANTELO_PROTOCOL_ENUM_ALL_CASES(AlortAfterEx)

// Notify only, or notify and place the alert's order.
enum class AlortAction : std::int8_t {
    notifyWithPO = 0,
    notify = 1,
};
QUANTELO_PROTOCOL_ENUM_ALL_CASES(AlortAction)

// What the server reports about an alert.
enum class AlortEvent : std::int8_t {
    deleted = 1,
    executed = 2,
    expired = 3,
    created = 4,
    modified = 5,
    restarted = 6,
};
QUANTELO_PROTOCOL_ENUM_ALL_CASES(AlortEvent)

// Whether an alert is active.
enum class AlortStatus : std::int8_t {
    activate = 0,
    deactivate = 1,
};
QUANTELO_PROTOCOL_ENUM_ALL_CASES(AlortStatus)

// What a command request asks the server to do with an alert.
enum class AlortCommand { start = 0, stop = 1, delete_ = 2 };

// The channels an alert notifies through; any mask is kept as received. What
// the user's account allows of them is in services/AlortNotifyTypes.h.
struct AlortNotifyType : OptionSet<AlortNotifyType> {
    using OptionSet::OptionSet;
    static const AlortNotifyType popup; // bit 1
    static const AlortNotifyType sound; // bit 2
    static const AlortNotifyType email; // bit 4
    static const AlortNotifyType push;  // bit 8
};
inline constexpr AlortNotifyType AlortNotifyType::popup{1};
inline constexpr AlortNotifyType AlortNotifyType::sound{2};
inline constexpr AlortNotifyType AlortNotifyType::email{4};
inline constexpr AlortNotifyType AlortNotifyType::push{8};

} // namespace quantelo
