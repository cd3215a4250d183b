#pragma once

#include "codec/transport/ConnectionObservers.h"
#include "codec/transport/NWConnectionClient.h"
#include "codec/transport/QLConnectionDelegate.h"
#include "codec/transport/QLSocket.h"
#include "codec/wire/MessageDecoder.h"
#include "foundation/concurrency/Mutex.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class Message;
class SerialQueue;

// One protocol connection to one server endpoint: owns a socket and a stream
// decoder, numbers and encodes every outgoing message, hands every received
// message to its delegate and reports every failure to it, and records both
// directions for the message log while the session's logging is on.
//
// Threads: connect and disconnect come from the owner; send may be called
// from any thread (numbering, encoding and the hand-over to the socket happen
// under one lock, so frames leave in the order of their numbers); the receive
// path and the delegate's calls run on the queue given to connect (builds with
// queue checks stop on a socket call from anywhere else).
//
// Create with create(); the object must be owned by a shared_ptr.
class QLConnection final : public QLSocketDelegate, public std::enable_shared_from_this<QLConnection> {
public:
    // What the connection records and tells beyond its delegate comes from
    // the observers it is handed (none: nothing recorded, nothing told). Its
    // sockets must connect within the budget.
    static std::shared_ptr<QLConnection>
    create(std::weak_ptr<QLConnectionDelegate> delegate = {}, ConnectionObservers observers = {},
           std::chrono::milliseconds connectBudget =
               std::chrono::seconds(NWConnectionClient::connectionTimeout));
    ~QLConnection() override;
    QLConnection(const QLConnection&) = delete;
    QLConnection& operator=(const QLConnection&) = delete;

    // Starts a fresh socket (with TLS when secure) after dropping the old one;
    // numbering starts again at 0 and no pending bytes are kept. Answers false
    // when the socket refused the host or port.
    bool connect(const std::string& host, uint16_t port, bool secure, bool checkSSL, SerialQueue& queue);

    // Adds sequenceId, records the message for the log, encodes it and writes
    // the frame. Nothing comes back: an encoding failure goes to
    // connectionDidFailCoding, a send without a connection to
    // connectionSocketDidFail.
    void send(const std::shared_ptr<Message>& message);

    // Drops the socket and the pending bytes; reports nothing. Host, port,
    // numbering and the delegate stay.
    void disconnect();

    // "host=<host> port=<port>"
    std::string description() const;

    std::string host() const;
    uint16_t port() const;
    // The number the next sent message gets.
    int64_t sequenceID() const;
    int64_t maxServerFieldID() const { return maxServerFieldID_.load(); }
    void setMaxServerFieldID(int64_t id) { maxServerFieldID_.store(id); }
    std::shared_ptr<QLConnectionDelegate> delegate() const;
    void setDelegate(std::weak_ptr<QLConnectionDelegate> delegate);
    // Console trace of every sent and received message.
    bool messageLoggingEnable() const { return messageLoggingEnable_.load(); }
    void setMessageLoggingEnable(bool on) { messageLoggingEnable_.store(on); }
    bool hasSocket() const;
    // The decoder's pending bytes (absent when none).
    std::optional<Bytes> pendingBytes() const;
    // Received messages of the raw type `type` keep their bodies for a
    // delegate that reads them in place (MessageDecoder::keepBodiesOf).
    void keepBodiesOf(int16_t type);
    // Received frames of the raw type `type` go to `reader` and reach the
    // delegate as its records (connectionDidReadRecord) instead of messages
    // (MessageDecoder::readFramesOf). While the message log or the console
    // trace is on, a chunk is decoded into messages only, so that they see
    // every message as before.
    void readFramesOf(int16_t type, FrameReader reader);

    // QLSocketDelegate
    void socketDidFail(QLSocket& socket, std::error_code error) override;
    void socketDidReceive(QLSocket& socket, const Bytes& chunk) override;

private:
    QLConnection(std::weak_ptr<QLConnectionDelegate> delegate, ConnectionObservers observers,
                 std::chrono::milliseconds connectBudget)
        : observers_(std::move(observers)), connectBudget_(connectBudget), delegate_(std::move(delegate)) {}
    // Whether a call of the socket is to be handled: it is the current socket.
    // Such calls come on the connection's queue (asserted).
    bool isCurrent(const QLSocket& socket) const;
    void trace(const Message& message, const char* marker) const;
    void reportSocketFailure(std::error_code error);

    const ConnectionObservers observers_;
    const std::chrono::milliseconds connectBudget_;
    mutable Mutex stateMutex_;
    std::shared_ptr<QLSocket> socket_ GUARDED_BY(stateMutex_);
    std::weak_ptr<SerialQueue> queue_ GUARDED_BY(stateMutex_);
    std::string host_ GUARDED_BY(stateMutex_);
    uint16_t port_ GUARDED_BY(stateMutex_) = 0;
    std::weak_ptr<QLConnectionDelegate> delegate_ GUARDED_BY(stateMutex_);

    // Numbering and the hand-over to the socket; taken before stateMutex_.
    mutable Mutex sendMutex_;
    int64_t sequenceID_ GUARDED_BY(sendMutex_) = 0;

    mutable Mutex decoderMutex_;
    MessageDecoder messageDecoder_ GUARDED_BY(decoderMutex_);

    std::atomic<int64_t> maxServerFieldID_{909};
    std::atomic<bool> messageLoggingEnable_{false};
};

} // namespace quantelo
