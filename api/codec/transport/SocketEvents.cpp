#include "codec/transport/SocketEvents.h"

#include "foundation/concurrency/InstalledObject.h"
#include "platform/NotificationPosting.h"

#include <string>

namespace quantelo {

namespace {

class IgnorePinningFailure final : public PinningFailureHandler {
public:
    void pinningFailed() const override {}
};

// Never destroyed: a handshake may fail on a library queue while the process exits.
InstalledObject<const PinningFailureHandler>& pinningFailureHandlerSlot() {
    static auto* installed =
        new InstalledObject<const PinningFailureHandler>(std::make_shared<IgnorePinningFailure>());
    return *installed;
}

} // namespace

void SocketEvents::certificateRejected() {
    postNotificationOnMain(Notification(std::string(kCertificateFailNotification)));
}

std::shared_ptr<const PinningFailureHandler> PinningFailureHandler::installed() {
    return pinningFailureHandlerSlot().get();
}

std::shared_ptr<const PinningFailureHandler>
PinningFailureHandler::install(std::shared_ptr<const PinningFailureHandler> handler) {
    return pinningFailureHandlerSlot().exchange(std::move(handler));
}

void SocketEvents::pinningFailed() { PinningFailureHandler::installed()->pinningFailed(); }

} // namespace quantelo
