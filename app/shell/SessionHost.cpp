#include "shell/SessionHost.h"

#include "platform/SessionQueues.h"
#include "session/Session.h"

#include <optional>

namespace quantelo {

SessionHost::SessionHost(std::shared_ptr<NotificationCenter> notifications)
    : queues_(SessionQueues::create()),
      session_(std::make_unique<Session>(queues_, std::move(notifications))) {}

SessionHost::~SessionHost() {
    // The connections end and what they queued runs before the session goes;
    // the queues go last, once nothing of the session posts to them.
    session_->stop(std::nullopt);
    queues_->tradeQueue().sync([] {});
    session_.reset();
}

} // namespace quantelo
