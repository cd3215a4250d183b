#pragma once

namespace quantelo {

// What a socket tells the rest of the library outside its delegate.
namespace SocketEvents {

// The system rejected a server certificate and checkSSL is on: posts
// "CONNECTION_SSL_CERTIFICATE_FAIL" (no object, no user information) on the
// main queue.
void certificateRejected();

// The host is outside the allowed domains, or no certificate of the chain has
// a pinned thumbprint: when the session has a server, it is disconnected with
// the text of "connection.alert.sslPinning".
void pinningFailed();

} // namespace SocketEvents

} // namespace quantelo
