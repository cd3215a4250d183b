#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace quantelo {
class Message;
}

namespace quantelo::test {

// A plain-TCP protocol server on 127.0.0.1 at an ephemeral port, on a thread of
// its own: it cuts received bytes into messages with the library's decoder,
// records them and answers each with what the responder returns. Tests can
// also push messages to every open connection and end all connections.
class ScriptedProtocolServer {
public:
    using Responder = std::function<std::vector<std::shared_ptr<Message>>(const Message& received)>;

    explicit ScriptedProtocolServer(Responder responder = {});
    ~ScriptedProtocolServer();
    ScriptedProtocolServer(const ScriptedProtocolServer&) = delete;
    ScriptedProtocolServer& operator=(const ScriptedProtocolServer&) = delete;

    uint16_t port() const;
    // Every message received so far, over all connections, in arrival order.
    std::vector<std::shared_ptr<Message>> received() const;
    // The first received message of `type`, waiting up to `timeout`.
    std::shared_ptr<Message> waitFor(int16_t type, std::chrono::milliseconds timeout) const;
    // Waits until `count` connections were accepted.
    bool waitForConnections(std::size_t count, std::chrono::milliseconds timeout) const;
    // Sends the message on every open connection.
    void push(const Message& message);
    // Ends every open connection.
    void closeAll();

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

} // namespace quantelo::test
