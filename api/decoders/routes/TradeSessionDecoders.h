#pragma once

// Trading-session schedules with their periods and holidays, the statuses a
// session can be in, and the switches between them.

#include "messages/RouteMessages.h"

#include <memory>

namespace quantelo {

class FieldOwner;
class Message;

// One schedule. The week starts on the day index plus one (0 = Sunday gives
// 1); the time zone is the one the system knows by the sent identifier, absent
// for an identifier it does not know. Holidays are a list whenever their group
// is present. The periods count as sent only when their group's first element
// carries a field; then every element is decoded, later empty ones included.
class TradeSessionMessageDecoder {
public:
    static std::shared_ptr<TradeSessionMessage> decode(const Message& message);
};

// One holiday; a day type that names no case is notWorking, and its periods
// follow the schedule's rule.
class HolidaysGroupDecoder {
public:
    static HolidaysGroup decode(const FieldOwner& element);
};

// One period with its daily intervals. A missing kind reads as raw 0 (the
// first real kind), an unknown one as null.
class TradeSessionPeriodGroupDecoder {
public:
    static TradeSessionPeriodGroup decode(const FieldOwner& element);
};

// One status. The allowed order types and operations are the positions of the
// "1" entries of their flag lists; the id is 0 when not sent.
class TradeSessionStatusMessageDecoder {
public:
    static std::shared_ptr<TradeSessionStatusMessage> decode(const Message& message);
};

class TradeSessionSwitchMessageDecoder {
public:
    static std::shared_ptr<TradeSessionSwitchMessage> decode(const Message& message);
};

} // namespace quantelo
