#pragma once

#include "codec/transport/ConnectionObservers.h"
#include "codec/transport/NWConnectionClient.h"
#include "protocol/ServerInfo.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace quantelo {

class Message;
class SerialQueue;

// What one history connection reports to the node that opened it, on the
// node's queue. `entry` is the request entry the connection carries.
class HistoryConnectionListener {
public:
    virtual ~HistoryConnectionListener() = default;
    virtual void historyConnectionReceived(std::size_t entry, const std::shared_ptr<Message>& message) = 0;
    // The connection failed or closed; no more messages come.
    virtual void historyConnectionFailed(std::size_t entry, const std::string& reason) = 0;
};

// One connection to the history node, carrying one history request.
class HistoryConnection {
public:
    virtual ~HistoryConnection() = default;
    virtual void send(const std::shared_ptr<Message>& message) = 0;
    // Drops the connection; reports nothing more.
    virtual void close() = 0;
};

// Opens a connection to the active address of `server` (TLS by its secure
// flag) whose reports run on `queue`; nullptr when it cannot be started.
using HistoryConnectionFactory = std::function<std::shared_ptr<HistoryConnection>(
    const ServerInfo& server, SerialQueue& queue, std::weak_ptr<HistoryConnectionListener> listener,
    std::size_t entry)>;

// Connections over QLConnection. The socket checks the server's certificate
// on every TLS connection; a refused certificate fails the connection.
// The connections are made with the observers handed (the session's) and
// fail when they have not connected within the budget.
HistoryConnectionFactory protocolHistoryConnections(
    ConnectionObservers observers = {},
    std::chrono::milliseconds connectBudget = std::chrono::seconds(NWConnectionClient::connectionTimeout));

} // namespace quantelo
