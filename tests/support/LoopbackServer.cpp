/*
 * Runs an asio io_context on one background thread and drives each accepted socket through a chain
 * of callbacks: handshake if TLS is on, greeting, then reads that are recorded and perhaps echoed.
 * The callbacks add to the received bytes and the counters under one mutex, and the test's thread
 * reads them under the same mutex, waiting on a condition variable when it needs more bytes.
 * Sockets and the connection list are touched on the io thread alone, so the destructor posts its
 * clean-up there and then joins.
 */
#include "support/LoopbackServer.h"

#include "support/Patience.h"

#include <asio.hpp>
#include <asio/ssl.hpp>

#include <array>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quantelo::test {

using asio::ip::tcp;

struct LoopbackServer::Impl : std::enable_shared_from_this<LoopbackServer::Impl> {
    explicit Impl(Options opts)
        : options(std::move(opts)), ssl(asio::ssl::context::tls_server),
          acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        if (options.tls) {
            // These overloads throw, so a missing or malformed certificate or key fails the
            // server's construction. The chain goes in first, which lets OpenSSL check the key
            // against the leaf.
            ssl.use_certificate_chain_file(options.certificateChain.string());
            ssl.use_private_key_file(options.privateKey.string(), asio::ssl::context::pem);
            if (options.recordLimit > 0) {
                // With a limit of 512, a greeting of 2000 bytes needs at least four records, so a
                // client has to put it together from several reads.
                SSL_CTX_set_max_send_fragment(ssl.native_handle(), static_cast<long>(options.recordLimit));
            }
        }
    }

    struct Connection : std::enable_shared_from_this<Connection> {
        Connection(Impl& server, tcp::socket socket) : owner(server), tls(std::move(socket), server.ssl) {}
        Impl& owner;
        asio::ssl::stream<tcp::socket> tls;
        std::array<uint8_t, 4096> buffer{};
        // asio::buffer does not copy, so the bytes of a write in progress must live here until its
        // handler runs.
        Bytes pendingWrite;

        tcp::socket& plain() { return tls.next_layer(); }

        void start() {
            if (owner.options.silent) {
                // No operation is pending now, so only the server's connection list keeps the
                // socket open. The client connects but gets no bytes, and the connection is not
                // counted as established.
                return;
            }
            auto self = shared_from_this();
            if (owner.options.tls) {
                tls.async_handshake(asio::ssl::stream_base::server, [self](std::error_code ec) {
                    if (!ec) {
                        self->established();
                    }
                });
            } else {
                established();
            }
        }

        void established() {
            {
                std::lock_guard lock(owner.mutex);
                ++owner.established;
            }
            owner.changed.notify_all();
            if (!owner.options.greeting.empty()) {
                auto self = shared_from_this();
                pendingWrite = owner.options.greeting;
                // A failed write takes the same path: the read that follows reports the error and
                // ends the chain.
                auto done = [self](std::error_code, std::size_t) {
                    if (self->owner.options.closeAfterGreeting) {
                        self->close();
                    } else {
                        self->read();
                    }
                };
                if (owner.options.tls) {
                    asio::async_write(tls, asio::buffer(pendingWrite), done);
                } else {
                    asio::async_write(plain(), asio::buffer(pendingWrite), done);
                }
                return;
            }
            if (owner.options.closeAfterGreeting) {
                close();
                return;
            }
            read();
        }

        void close() {
            auto self = shared_from_this();
            if (owner.options.tls) {
                // The TCP socket closes only once the TLS shutdown has ended, whatever its result,
                // so the close notice goes out before the stream ends.
                tls.async_shutdown([self](std::error_code) {
                    std::error_code ignored;
                    self->plain().close(ignored);
                });
            } else {
                std::error_code ignored;
                plain().shutdown(tcp::socket::shutdown_both, ignored);
                plain().close(ignored);
            }
        }

        // One read is in progress at a time; the next starts from the handler. A read brings at
        // most 4096 bytes, so 10000 bytes take at least three reads, each counted and echoed on
        // its own.
        void read() {
            auto self = shared_from_this();
            auto handler = [self](std::error_code ec, std::size_t n) {
                // End of stream arrives here too. The chain stops, but the connection stays in the
                // server's list until the server is destroyed.
                if (ec) {
                    return;
                }
                {
                    // The count and the bytes change under one lock, which is released before the
                    // notification so that a woken waiter can take it at once.
                    std::lock_guard lock(self->owner.mutex);
                    ++self->owner.reads;
                    self->owner.received.insert(self->owner.received.end(), self->buffer.begin(),
                                                self->buffer.begin() + static_cast<long>(n));
                }
                self->owner.changed.notify_all();
                if (self->owner.options.echo) {
                    self->pendingWrite.assign(self->buffer.begin(),
                                              self->buffer.begin() + static_cast<long>(n));
                    // Reading resumes only after the echo is written, otherwise the next read
                    // could replace pendingWrite while it is still being sent.
                    auto next = [self](std::error_code e, std::size_t) {
                        if (!e) {
                            self->read();
                        }
                    };
                    if (self->owner.options.tls) {
                        asio::async_write(self->tls, asio::buffer(self->pendingWrite), next);
                    } else {
                        asio::async_write(self->plain(), asio::buffer(self->pendingWrite), next);
                    }
                } else {
                    self->read();
                }
            };
            if (owner.options.tls) {
                tls.async_read_some(asio::buffer(buffer), handler);
            } else {
                plain().async_read_some(asio::buffer(buffer), handler);
            }
        }
    };

    // Re-arms itself after each connection. Closing the acceptor makes the pending accept fail,
    // which ends the loop.
    void accept() {
        auto self = shared_from_this();
        acceptor.async_accept([self](std::error_code ec, tcp::socket socket) {
            if (ec) {
                return;
            }
            auto connection = std::make_shared<Connection>(*self, std::move(socket));
            self->connections.push_back(connection);
            connection->start();
            self->accept();
        });
    }

    Options options;
    uint16_t port = 0;
    // Declared before the acceptor and the connections, because members are destroyed in reverse
    // order and sockets must go before their io_context.
    asio::io_context io;
    asio::ssl::context ssl;
    tcp::acceptor acceptor;
    std::vector<std::shared_ptr<Connection>> connections; // io thread only
    std::thread thread;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    Bytes received;
    int established = 0;
    int reads = 0;
};

// Port 0 in the endpoint lets the system choose, so the real number is read back before the thread
// starts. The first accept is queued before run(), which would return at once with no work.
LoopbackServer::LoopbackServer(Options options) : impl_(std::make_shared<Impl>(std::move(options))) {
    impl_->port = impl_->acceptor.local_endpoint().port();
    impl_->accept();
    impl_->thread = std::thread([impl = impl_.get()] { impl->io.run(); });
}

LoopbackServer::~LoopbackServer() {
    // Runs on the io thread, so the connection list needs no lock. The pending accept owns Impl
    // while Impl's io_context owns the accept; closing the acceptor breaks that cycle.
    asio::post(impl_->io, [impl = impl_.get()] {
        std::error_code ignored;
        impl->acceptor.close(ignored);
        for (auto& c : impl->connections) {
            c->plain().close(ignored);
        }
        impl->connections.clear();
    });
    // Every operation ends as aborted, so run() returns and no handler keeps
    // the server alive.
    impl_->thread.join();
}

uint16_t LoopbackServer::port() const { return impl_->port; }

Bytes LoopbackServer::received() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

bool LoopbackServer::waitForReceived(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mutex);
    // The condition is checked before waiting, so bytes that came earlier count and a count of 0
    // returns true at once.
    return impl_->changed.wait_for(lock, patience(timeout), [&] { return impl_->received.size() >= count; });
}

int LoopbackServer::readCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->reads;
}

int LoopbackServer::establishedCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->established;
}

} // namespace quantelo::test
