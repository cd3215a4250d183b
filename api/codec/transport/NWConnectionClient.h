#pragma once

#include "codec/transport/QLSocket.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace quantelo {

class PinningFailureHandler;

// The protocol's socket: TCP, optionally with TLS (SNI, host-name check, the
// certificate checks of AsyncSocketSettings), over asio on a library network
// thread. Every delegate call is made on the queue given to connect, chunks in
// stream order. One read is outstanding at a time; what it brings, and over TLS
// every further record the engine already holds, is handed to the queue as one
// chunk of at most 64 KB. While a chunk is on its way the reads go on into the
// rest of the buffer and the next chunk follows once the queue has delivered
// it, so at most two chunks are held. Frames written meanwhile are gathered:
// one write (and over TLS, one record per 16 KB) takes as many queued frames as
// fit 64 KB. Connecting (resolve,
// TCP and the TLS handshake) must finish within the connect budget given at
// creation, connectionTimeout seconds unless told otherwise. At
// exit the library's shutdown stops the network thread (LibraryShutdown): a
// socket still open then reports nothing more.
//
// Certificate check, during the handshake:
//  1. The system verdict (OpenSSL's chain and host-name verification against
//     the default trust anchors) must be `proceed` or `unspecified`, unless the
//     user has confirmed a warning for this very host and certificate. A failing
//     verdict refuses the handshake and, with checkSSL on, posts
//     "CONNECTION_SSL_CERTIFICATE_FAIL" on the main queue.
//  2. With thumbprints configured, some certificate of the chain (leaf first)
//     must have a listed SHA-1 digest; otherwise the session is disconnected
//     with "connection.alert.sslPinning" and the handshake refused.
// Create with create(); the object must be owned by a shared_ptr.
class NWConnectionClient final : public QLSocket, public std::enable_shared_from_this<NWConnectionClient> {
public:
    static constexpr int64_t connectionTimeout = 2;

    // A refused pinning check is told to the handler (none: nothing is done).
    static std::shared_ptr<NWConnectionClient>
    create(std::shared_ptr<const PinningFailureHandler> pinningFailure = nullptr,
           std::chrono::milliseconds connectBudget = std::chrono::seconds(connectionTimeout));
    ~NWConnectionClient() override;

    bool connect(const std::string& host, uint16_t port, bool secure, bool checkSSL,
                 SerialQueue& queue) override;
    void write(Bytes frame) override;
    void cancel() override;
    void setDelegate(std::weak_ptr<QLSocketDelegate> delegate) override;
    std::string description() const override;

    bool checkSSL() const;

    struct Impl;

private:
    NWConnectionClient();
    std::shared_ptr<Impl> impl_;
};

} // namespace quantelo
