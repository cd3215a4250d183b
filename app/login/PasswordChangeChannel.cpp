/*
 * Sends one request over a connection of its own and passes the outcome to the main thread. send()
 * drops the previous connection, stores the handlers and connects; the connection then reports
 * through the delegate methods, which copy the wanted handler under the mutex and post the call to
 * the main queue. The handlers, the connection and the answered flag are shared between threads
 * and are touched only under that mutex.
 */
#include "login/PasswordChangeChannel.h"

#include "codec/transport/QLConnection.h"
#include "codec/transport/QLConnectionDelegate.h"
#include "foundation/concurrency/Mutex.h"
#include "platform/MainQueue.h"
#include "platform/SerialQueue.h"
#include "protocol/ServerInfo.h"

#include <limits>
#include <utility>

namespace quantelo {

namespace {

// Runs the task on the main thread, later.
void onMainThread(std::function<void()> task) { MainQueue::async(std::move(task)); }

// The connection gets only a weak reference to its delegate, so the object must be owned by a
// shared_ptr, as the factory below makes it.
class SocketPasswordChangeChannel final : public PasswordChangeChannel,
                                          public QLConnectionDelegate,
                                          public std::enable_shared_from_this<SocketPasswordChangeChannel> {
public:
    SocketPasswordChangeChannel() : queue_(std::make_shared<SerialQueue>("Branding request queue")) {}
    ~SocketPasswordChangeChannel() override { close(); }

    bool send(const ServerInfo& server, std::shared_ptr<Message> request, Handlers handlers) override {
        // Comes before the checks, so even a send that is then refused ends the previous
        // connection.
        close();
        const auto host = server.host();
        const int port = server.port();
        // The range is checked before the port is narrowed to 16 bits, where 65536 would become 0.
        if (!host || port <= 0 || port > std::numeric_limits<std::uint16_t>::max() || !request) {
            return false;
        }
        auto connection = QLConnection::create(weak_from_this());
        {
            // The state is complete before connect(), since a callback may come as soon as the
            // connection starts.
            MutexLock lock(mutex_);
            handlers_ = std::move(handlers);
            answered_ = false;
            connection_ = connection;
        }
        // checkSSL on: a certificate the system does not trust is refused.
        if (!connection->connect(*host, static_cast<std::uint16_t>(port), server.secure(), true, *queue_)) {
            Handlers dropped; // released after the lock
            MutexLock lock(mutex_);
            connection_.reset();
            std::swap(dropped, handlers_);
            return false;
        }
        connection->send(request);
        return true;
    }

    void close() override {
        std::shared_ptr<QLConnection> connection;
        Handlers dropped; // released after the lock
        {
            MutexLock lock(mutex_);
            // Taken out under the lock but disconnected after it, so a callback that needs the
            // mutex is not blocked by the disconnect.
            connection = std::move(connection_);
            std::swap(dropped, handlers_);
        }
        if (connection) {
            connection->disconnect();
        }
    }

    void connectionDidFailCoding(QLConnection& connection, const CodingError&) override {
        connection.disconnect();
        fail("The server's answer could not be read");
    }

    void connectionDidReceiveMessage(QLConnection&, std::shared_ptr<Message> message) override {
        std::function<void(std::shared_ptr<Message>)> received;
        {
            MutexLock lock(mutex_);
            // Once a message has come, a later loss of the connection is no failure. The handler
            // is copied, not moved, so further messages reach it too.
            answered_ = true;
            received = handlers_.received;
        }
        if (received) {
            onMainThread([received, message] { received(message); });
        }
    }

    void connectionSocketDidFail(QLConnection&, std::error_code error) override { fail(error.message()); }

private:
    void fail(const std::string& reason) {
        std::function<void(const std::string&)> failed;
        {
            MutexLock lock(mutex_);
            // One failure at most is reported for a request: a coding error followed by a socket
            // error gives only the first.
            if (answered_) {
                return;
            }
            answered_ = true;
            failed = handlers_.failed;
        }
        if (failed) {
            onMainThread([failed, reason] { failed(reason); });
        }
    }

    const std::shared_ptr<SerialQueue> queue_;
    mutable Mutex mutex_;
    Handlers handlers_ GUARDED_BY(mutex_);
    bool answered_ GUARDED_BY(mutex_) = false;
    std::shared_ptr<QLConnection> connection_ GUARDED_BY(mutex_);
};

} // namespace

std::shared_ptr<PasswordChangeChannel> makeSocketPasswordChangeChannel() {
    return std::make_shared<SocketPasswordChangeChannel>();
}

} // namespace quantelo
