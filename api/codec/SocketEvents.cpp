#include "codec/SocketEvents.h"

#include "foundation/LanguageSwitch.h"
#include "foundation/NotificationPosting.h"
#include "session/Session.h"
#include "session/SessionNotification.h"

namespace quantelo {

void SocketEvents::certificateRejected()
{
    postNotificationOnMain(Notification(SessionNotification::connectionSslCertificateFail()));
}

void SocketEvents::pinningFailed()
{
    Session& session = SessionShared();
    if (session.hasServer()) {
        session.disconnectWithReason(localized("connection.alert.sslPinning"), true, 2);
    }
}

} // namespace quantelo
