#pragma once

#include "codec/requests/RequestContext.h"
#include "codec/transport/ConnectionObservers.h"
#include "session/connection/ServerProtocol.h"
#include "session/connection/SessionStatus.h"

#include <cstdint>
#include <memory>

namespace quantelo {

class NotificationCenter;

class SerialQueue;

// What a connection reads from, and tells, the session it serves. The session
// hands its own to the server, which gives it to every connection it makes; a
// connection made alone gets detached().
//
// Threads: a connection calls it on "trade_queue", its server from any thread;
// an implementation reads and writes only state that any thread may touch.
class ApiSessionContext {
public:
    virtual ~ApiSessionContext() = default;

    // The queue the connection's input, replies and timers run on: the
    // session's "trade_queue".
    virtual SerialQueue& deliveryQueue() const = 0;
    // The message log and pinning handler the connection is made with (the
    // session's; none for a connection that serves no session).
    virtual ConnectionObservers connectionObservers() const { return {}; }
    // What the connection's logons read of the user's choices (the session's;
    // none for a connection that serves no session).
    virtual std::shared_ptr<const RequestContext> requestContext() const { return nullptr; }
    virtual SessionStatus sessionStatus() const = 0;
    // Seconds of silence after which a connection counts as lost.
    virtual double serverCheckDuration() const = 0;
    // Whether a logout for a wrong password tells the attempts left.
    virtual bool showPasswordNotValidAttempt() const = 0;

    // The highest field id and the protocol of the password logon's hello answer.
    virtual void setMaxFieldIndex(std::int32_t index) = 0;
    virtual void setServerProtocol(ServerProtocol protocol) = 0;
    // The round trip of the last ping answer, in milliseconds.
    virtual void setLastPingTime(double milliseconds) = 0;
    // The centre the connection's notices (the ping's round trip) go to: the
    // session's; none: they go nowhere.
    virtual std::shared_ptr<NotificationCenter> notifications() const { return nullptr; }

    // The context of a connection that serves no session: an empty status,
    // the settings' default check duration, no attempts shown, and whatever
    // the connection tells it dropped; delivering on the queue handed, or
    // on a queue of its own without one.
    static std::shared_ptr<ApiSessionContext> detached(std::shared_ptr<SerialQueue> queue = nullptr);
};

} // namespace quantelo
