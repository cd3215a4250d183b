#include "codec/transport/SocketEvents.h"

#include "foundation/concurrency/NotificationPosting.h"
#include "foundation/locale/LanguageSwitch.h"
#include "session/Session.h"
#include "session/SessionNotification.h"

namespace quantelo {

void SocketEvents::certificateRejected() {
    postNotificationOnMain(Notification(SessionNotification::connectionSslCertificateFail()));
}

void SocketEvents::pinningFailed() {
    Session& session = SessionShared();
    if (session.hasServer()) {
        session.disconnectWithReason(localized("connection.alert.sslPinning"), true, 2);
    }
}

} // namespace quantelo
