#include "codec/transport/SocketEvents.h"

#include "platform/NotificationPosting.h"

#include <string>

namespace quantelo {

void SocketEvents::certificateRejected() {
    // The certificate decisions are the process's (any connection, the login
    // window's too): the refusal is announced on the process's centre.
    postNotificationOnMain(NotificationCenter::defaultCenter(),
                           Notification(std::string(kCertificateFailNotification)));
}

} // namespace quantelo
