#pragma once

#include "theme/branding/RawTextEnum.h"

#include <cstdint>

namespace quantelo {

// The columns of the event log table, by which the branding hides them
// ("forbidden_eventLog_columns").
enum class EventLogInfoData : std::uint8_t {
    eventType, // "EVENT_TYPE"
    date,      // "DATE"
    event,     // "EVENT"
    message,   // "MESSAGE"
};

template <>
struct RawTextEnumTraits<EventLogInfoData> {
    static std::span<const std::string_view> rawValues() noexcept;
};

} // namespace quantelo
