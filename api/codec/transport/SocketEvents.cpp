#include "codec/transport/SocketEvents.h"

#include "platform/NotificationPosting.h"

#include <string>

namespace quantelo {

void SocketEvents::certificateRejected() {
    postNotificationOnMain(Notification(std::string(kCertificateFailNotification)));
}

} // namespace quantelo
