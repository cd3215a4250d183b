#pragma once

// Internal to the simulator: one accepted client connection. Includes asio, so
// it is included by the simulator's own sources only.

#include "codec/wire/MessageDecoder.h"
#include "sim/PlatformScript.h"
#include "sim/SimControls.h"

#include <asio.hpp>
#include <asio/ssl.hpp>

#include <array>
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace quantelo::sim {

class SimConnection;

// What a connection needs from the simulator that owns it. Every call comes on
// the simulator's thread.
class SimHost {
public:
    virtual ~SimHost() = default;
    virtual SimControls& controls() = 0;
    // A whole message arrived.
    virtual void messageReceived(SimConnection& connection, std::shared_ptr<Message> message) = 0;
    // The connection is over; called once.
    virtual void connectionEnded(SimConnection& connection) = 0;
    virtual void note(const std::string& line) = 0;
};

// One client connection: reads frames, hands whole messages to the host, and
// writes replies in order through the controls (repeat, delay, cut, silence).
// Lives on the simulator's thread; owned by shared_ptr (the host's registry and
// the pending operations).
class SimConnection : public std::enable_shared_from_this<SimConnection> {
public:
    using Clock = std::chrono::steady_clock;

    // `context` serves the TLS layer, which a plain connection never uses.
    SimConnection(SimHost& host, asio::ip::tcp::socket socket, asio::ssl::context& context, bool secure,
                  uint64_t id, SimRole role);

    // Starts the handshake and the reads; a silent start does neither and
    // leaves the client waiting.
    void start(bool silent);

    // Queues a message through the controls.
    void send(const std::shared_ptr<Message>& message);
    // Ends the connection once everything queued is written.
    void closeWhenSent();
    // Ends the connection at once.
    void abort();
    // Queues the frames the controls held, in the order they came.
    void releaseHeld();

    ConnectionState& state() { return state_; }
    uint64_t id() const { return state_.id; }
    SimRole role() const { return state_.role; }
    bool isOpen() const { return !ended_; }

private:
    struct Outgoing {
        Bytes frame;
        Clock::time_point due;
        bool cut = false;
    };

    asio::ip::tcp::socket& lowest() { return stream_.next_layer(); }
    void read();
    void received(std::size_t size);
    void pump();
    void written(std::error_code error, bool cut);
    // Sends no more: a FIN after what was written (no TLS close notice), then
    // waits a little for the client to go before closing.
    void finishSending();
    void end();

    SimHost& host_;
    asio::ssl::stream<asio::ip::tcp::socket> stream_;
    const bool secure_;
    asio::steady_timer writeTimer_;
    asio::steady_timer lingerTimer_;
    ConnectionState state_;
    MessageDecoder decoder_;
    std::array<uint8_t, 4096> buffer_{};
    std::deque<Outgoing> queue_;
    // The frames the controls hold, in the order they came.
    std::vector<Bytes> held_;
    // The frames of the write in progress, taken off the queue.
    Bytes sending_;
    bool writing_ = false;
    bool closeWhenSent_ = false;
    bool sendingDone_ = false;
    bool ended_ = false;
};

} // namespace quantelo::sim
