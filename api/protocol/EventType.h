#pragma once

#include "protocol/EnumForm.h"

#include <cstdint>

namespace quantelo {

// The kind of an event-log entry; the raw value is what an archive stores.
enum class EventType : std::int64_t {
    null = 0,
    businessReject = 1,
    event = 2,
    error = 3,
    warning = 4,
    request = 5,
    create = 6,
    modify = 7,
    filled = 8,
    reject = 9,
    remove = 10,
    marginCall = 11,
    accepted = 12,
    tradeStop = 13,
    offMarket = 14,
    unplaced = 15,
    system = 16,
    exercise = 17,
    systemUrgent = 18,
    alort = 19,
    closeAccount = 20,
};
QUANTELO_PROTOCOL_ENUM(EventType)

} // namespace quantelo
