#pragma once

#include "codec/wire/MessageDecoder.h"

#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace quantelo {

class Message;
class QLConnection;

// Where a connection delivers received messages and every failure. Held
// weakly: a connection whose delegate has gone drops what it would deliver.
// Received messages, decoding failures and socket failures arrive on the queue
// given to the connection's connect; an encoding failure arrives on the thread
// that called send.
class QLConnectionDelegate {
public:
    virtual ~QLConnectionDelegate() = default;

    // A received chunk could not be decoded, or a message could not be encoded.
    virtual void connectionDidFailCoding(QLConnection& connection, const CodingError& error) = 0;
    // One received message, in stream order.
    virtual void connectionDidReceiveMessage(QLConnection& connection, std::shared_ptr<Message> message) = 0;
    // One received frame that a reader the delegate registered read
    // (QLConnection::readFramesOf), in stream order among the messages.
    virtual void connectionDidReadRecord(QLConnection& /*connection*/, ReadRecord /*record*/) {}
    // The socket failed: refused, unreachable, timed out, handshake refused, the
    // server ended the stream, or a frame could not be written.
    virtual void connectionSocketDidFail(QLConnection& /*connection*/, std::error_code /*error*/) {}
    // The session id put into message-log records.
    virtual std::optional<std::string> sessionId() const { return std::nullopt; }
    virtual void connectionNotice(QLConnection& /*connection*/) {}
    // The name in the console trace.
    virtual std::string name() const { return "NodeID(-);"; }
};

} // namespace quantelo
