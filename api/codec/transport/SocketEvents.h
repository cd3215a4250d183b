#pragma once

#include <memory>
#include <string_view>

namespace quantelo {

// What a connection does when its pinning check refuses a server. A session
// hands its handler to its connections (ConnectionObservers; it stops the
// session when it has a server); tests hand their own. A connection handed
// none does nothing.
class PinningFailureHandler {
public:
    virtual ~PinningFailureHandler() = default;
    virtual void pinningFailed() const = 0;
};

// What a socket tells the rest of the library outside its delegate.
namespace SocketEvents {

// The notification posted when the system rejects a server certificate.
inline constexpr std::string_view kCertificateFailNotification = "CONNECTION_SSL_CERTIFICATE_FAIL";

// The system rejected a server certificate and checkSSL is on: posts
// "CONNECTION_SSL_CERTIFICATE_FAIL" (no object, no user information) on the
// main queue.
void certificateRejected();

} // namespace SocketEvents

} // namespace quantelo
