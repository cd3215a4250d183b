#pragma once

#include <string>

namespace quantelo {

// Names of the notifications that the library posts.
namespace SessionNotification {

// A server certificate was rejected by the system's trust evaluation.
inline const std::string& connectionSslCertificateFail() {
    static const std::string name = "CONNECTION_SSL_CERTIFICATE_FAIL";
    return name;
}

} // namespace SessionNotification

} // namespace quantelo
