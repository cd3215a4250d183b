/*
 * Runs an accept loop and one read loop per connection as chained asio callbacks on a single io
 * thread. The received messages and the accept count are shared with the test's threads under a
 * mutex, and a condition variable wakes the waiting calls. The connection list belongs to the io
 * thread, so pushing, closing and the destructor's shutdown post their work there instead of
 * touching it directly.
 */
#include "support/ScriptedProtocolServer.h"

#include "support/Patience.h"

#include "codec/wire/Message.h"
#include "codec/wire/MessageDecoder.h"

#include <asio.hpp>

#include <array>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quantelo::test {

using asio::ip::tcp;

struct ScriptedProtocolServer::Impl : std::enable_shared_from_this<ScriptedProtocolServer::Impl> {
    // Port 0 lets the system choose a free port. The acceptor is bound and listening once
    // constructed, so port() has its answer before the thread starts.
    explicit Impl(Responder r)
        : responder(std::move(r)), acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {}

    struct Connection : std::enable_shared_from_this<Connection> {
        Connection(Impl& server, tcp::socket s) : owner(server), socket(std::move(s)) {}
        Impl& owner;
        tcp::socket socket;
        std::array<uint8_t, 4096> buffer{};
        MessageDecoder decoder;

        void read() {
            // The pending read owns the connection through `self`; without it the object could go
            // while asio still writes into its buffer.
            auto self = shared_from_this();
            socket.async_read_some(asio::buffer(buffer), [self](std::error_code ec, std::size_t n) {
                // Closing the socket, from either end, arrives here as an error and ends the read
                // chain.
                if (ec)
                    return;
                // TCP keeps no message borders: one read can bring part of a message or several.
                // The decoder is the connection's own, so the streams of two clients do not mix.
                auto result = self->decoder.decode(Bytes(self->buffer.begin(), self->buffer.begin() + n));
                for (const auto& message : result.messages) {
                    {
                        // Recorded before the reply is written, so a test that has seen the reply
                        // finds its request in received(). The lock ends before the responder
                        // runs, which may therefore call received() itself; a wait in it would
                        // hold up the io thread.
                        std::lock_guard lock(self->owner.mutex);
                        self->owner.received.push_back(message);
                    }
                    self->owner.changed.notify_all();
                    if (self->owner.responder) {
                        for (const auto& reply : self->owner.responder(*message))
                            self->write(*reply);
                    }
                }
                self->read();
            });
        }

        void write(const Message& message) {
            // asio::buffer only points at the bytes, so the completion handler holds the frame
            // until the write is done.
            auto frame = std::make_shared<Bytes>(message.encode(909, startingProtocolVersion()));
            asio::async_write(socket, asio::buffer(*frame), [frame](std::error_code, std::size_t) {});
        }
    };

    void accept() {
        auto self = shared_from_this();
        acceptor.async_accept([self](std::error_code ec, tcp::socket socket) {
            if (ec)
                return;
            auto connection = std::make_shared<Connection>(*self, std::move(socket));
            // Listed before it is counted, so a push made after waitForConnections has returned
            // true reaches this connection.
            self->connections.push_back(connection);
            {
                std::lock_guard lock(self->mutex);
                ++self->accepted;
            }
            self->changed.notify_all();
            connection->read();
            self->accept();
        });
    }

    Responder responder;
    // Declared before the acceptor, which is constructed from it.
    asio::io_context io;
    tcp::acceptor acceptor;
    std::vector<std::shared_ptr<Connection>> connections; // io thread only
    std::thread thread;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<std::shared_ptr<Message>> received;
    std::size_t accepted = 0;
};

ScriptedProtocolServer::ScriptedProtocolServer(Responder responder)
    : impl_(std::make_shared<Impl>(std::move(responder))) {
    // Queued before the thread starts, because io.run() returns at once when there is no work. It
    // cannot move into Impl's constructor either: shared_from_this needs the owning pointer to
    // exist.
    impl_->accept();
    impl_->thread = std::thread([impl = impl_.get()] { impl->io.run(); });
}

ScriptedProtocolServer::~ScriptedProtocolServer() {
    // Nothing stops the io_context: closing the acceptor and the sockets fails the pending
    // operations, their chains end, and run() returns for want of work. The raw pointer holds
    // because the join comes before impl_ is released.
    asio::post(impl_->io, [impl = impl_.get()] {
        std::error_code ignored;
        impl->acceptor.close(ignored);
        for (auto& c : impl->connections)
            c->socket.close(ignored);
        impl->connections.clear();
    });
    impl_->thread.join();
}

uint16_t ScriptedProtocolServer::port() const { return impl_->acceptor.local_endpoint().port(); }

std::vector<std::shared_ptr<Message>> ScriptedProtocolServer::received() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

std::shared_ptr<Message> ScriptedProtocolServer::waitFor(int16_t type,
                                                         std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mutex);
    std::shared_ptr<Message> found;
    // Scans from the oldest message at every wake-up, so one received before the call counts, and
    // a repeated call for the same type returns the same message. The result stays null on a
    // timeout.
    impl_->changed.wait_for(lock, patience(timeout), [&] {
        for (const auto& m : impl_->received) {
            if (m->type() == type) {
                found = m;
                return true;
            }
        }
        return false;
    });
    return found;
}

bool ScriptedProtocolServer::waitForConnections(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mutex);
    // The count only grows: after two accepts and one close, waiting for two still succeeds.
    return impl_->changed.wait_for(lock, patience(timeout), [&] { return impl_->accepted >= count; });
}

void ScriptedProtocolServer::push(const Message& message) {
    // Encoded on the caller's thread, so the message need not outlive the call; the connections'
    // writes share the one copy.
    auto copy = std::make_shared<Bytes>(message.encode(909, startingProtocolVersion()));
    asio::post(impl_->io, [impl = impl_.get(), copy] {
        for (auto& c : impl->connections) {
            // closeAll() leaves its closed connections in the list, so they are skipped here.
            if (c->socket.is_open())
                asio::async_write(c->socket, asio::buffer(*copy), [copy](std::error_code, std::size_t) {});
        }
    });
}

void ScriptedProtocolServer::closeAll() {
    asio::post(impl_->io, [impl = impl_.get()] {
        std::error_code ignored;
        for (auto& c : impl->connections) {
            c->socket.shutdown(tcp::socket::shutdown_both, ignored);
            c->socket.close(ignored);
        }
    });
}

} // namespace quantelo::test
