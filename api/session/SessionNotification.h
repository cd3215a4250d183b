#pragma once

#include "codec/transport/SocketEvents.h"

#include <string>

namespace quantelo {

// Names of the notifications that the library posts.
namespace SessionNotification {

// A server certificate was rejected by the system's trust evaluation.
inline const std::string& connectionSslCertificateFail() {
    static const std::string name(SocketEvents::kCertificateFailNotification);
    return name;
}

} // namespace SessionNotification

} // namespace quantelo
