#pragma once

#include <memory>
#include <string_view>

namespace quantelo {

// What a connection does when its pinning check refuses a server. The session
// installs its handler when it starts (it stops the session when it has a
// server); tests install their own. With nothing installed it does nothing.
class PinningFailureHandler {
public:
    virtual ~PinningFailureHandler() = default;
    virtual void pinningFailed() const = 0;

    // The installed handler; never null.
    static std::shared_ptr<const PinningFailureHandler> installed();
    // Installs the handler (nullptr goes back to the defaults) and answers the
    // one installed before, null when that was the default.
    static std::shared_ptr<const PinningFailureHandler>
    install(std::shared_ptr<const PinningFailureHandler> handler);
};

// What a socket tells the rest of the library outside its delegate.
namespace SocketEvents {

// The notification posted when the system rejects a server certificate.
inline constexpr std::string_view kCertificateFailNotification = "CONNECTION_SSL_CERTIFICATE_FAIL";

// The system rejected a server certificate and checkSSL is on: posts
// "CONNECTION_SSL_CERTIFICATE_FAIL" (no object, no user information) on the
// main queue.
void certificateRejected();

// The host is outside the allowed domains, or no certificate of the chain has
// a pinned thumbprint: tells the installed handler.
void pinningFailed();

} // namespace SocketEvents

} // namespace quantelo
