#pragma once

#include "foundation/text/ByteBuffer.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace quantelo::test {

// A TCP server on 127.0.0.1 at an ephemeral port, with an optional TLS layer,
// running on a thread of its own. Every accepted connection gets the greeting
// (after the handshake), then what it sends is recorded and, with echo on,
// sent back.
class LoopbackServer {
public:
    struct Options {
        bool tls = false;
        std::filesystem::path certificateChain; // PEM, leaf first
        std::filesystem::path privateKey;
        bool silent = false; // accept, then never read, write or handshake
        bool echo = true;
        Bytes greeting;
        bool closeAfterGreeting = false; // end the stream right after the greeting
        std::size_t recordLimit = 0;     // TLS: the most plaintext bytes per record (0: 16 KB)
    };

    explicit LoopbackServer(Options options);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    uint16_t port() const;
    // Everything received so far, over all connections.
    Bytes received() const;
    // Waits until at least `count` bytes were received.
    bool waitForReceived(std::size_t count, std::chrono::milliseconds timeout) const;
    // Number of finished TLS handshakes (or accepted connections without TLS).
    int establishedCount() const;
    // Number of reads that brought bytes, over all connections. Over TLS a read
    // brings at most one record.
    int readCount() const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

} // namespace quantelo::test
