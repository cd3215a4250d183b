#pragma once

#include "foundation/text/ByteBuffer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

namespace quantelo {

class SerialQueue;

// Failures of the socket layer that the platform does not name itself.
enum class SocketErrc {
    notConnected = 1, // a frame was sent while no connection was open
    endOfStream,      // the server closed the stream
    connectTimeout,   // no connection within the connection timeout
    hostRefused,      // the host or port cannot be connected to
    handshakeFailed,  // the peer took the connection but no TLS session came of it
};

const std::error_category& socketCategory() noexcept;
std::error_code make_error_code(SocketErrc e) noexcept;

class QLSocket;

// Where a socket delivers what it reads and how it fails. Held weakly; every
// call comes on the queue given to the socket's connect, one at a time.
class QLSocketDelegate {
public:
    virtual ~QLSocketDelegate() = default;
    virtual void socketNotice(QLSocket&) {}
    virtual void socketDidFail(QLSocket& socket, std::error_code error) = 0;
    // chunk is never empty.
    virtual void socketDidReceive(QLSocket& socket, const Bytes& chunk) = 0;
};

// A byte-stream socket, with or without TLS.
class QLSocket {
public:
    virtual ~QLSocket() = default;

    // Starts connecting; answers false when the host or port is refused before
    // anything touches the network. All delegate calls come on `queue`.
    virtual bool connect(const std::string& host, uint16_t port, bool secure, bool checkSSL,
                         SerialQueue& queue) = 0;
    // Writes one whole frame. Callable from any thread; frames go out one at a
    // time in the order of the calls. A frame that cannot be written is reported
    // through socketDidFail.
    virtual void write(Bytes frame) = 0;
    // Closes the connection and stops all delegate calls.
    virtual void cancel() = 0;
    virtual void setDelegate(std::weak_ptr<QLSocketDelegate> delegate) = 0;
    // The remote endpoint, or "-" when there is none.
    virtual std::string description() const = 0;
};

} // namespace quantelo

template <>
struct std::is_error_code_enum<quantelo::SocketErrc> : std::true_type {};
