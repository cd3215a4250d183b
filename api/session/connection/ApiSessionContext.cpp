/*
 * Supplies the stand-alone context for a connection without a session: fixed answers to what the
 * connection asks, and empty bodies for what it reports. The one real resource is the delivery
 * queue, which the context shares in owning, so it lives at least as long as the context.
 */
#include "session/connection/ApiSessionContext.h"

#include "platform/SerialQueue.h"

namespace quantelo {

namespace {

class DetachedApiSessionContext final : public ApiSessionContext {
public:
    explicit DetachedApiSessionContext(std::shared_ptr<SerialQueue> queue) : queue_(std::move(queue)) {}
    SerialQueue& deliveryQueue() const override { return *queue_; }
    SessionStatus sessionStatus() const override { return SessionStatus::empty; }
    double serverCheckDuration() const override { return 30.0; }
    bool showPasswordNotValidAttempt() const override { return false; }
    void setMaxFieldIndex(std::int32_t) override {}
    void setServerProtocol(ServerProtocol) override {}
    void setLastPingTime(double) override {}

private:
    const std::shared_ptr<SerialQueue> queue_;
};

} // namespace

// The queue is replaced here when null, because deliveryQueue() dereferences it unchecked.
std::shared_ptr<ApiSessionContext> ApiSessionContext::detached(std::shared_ptr<SerialQueue> queue) {
    return std::make_shared<DetachedApiSessionContext>(queue ? std::move(queue)
                                                             : std::make_shared<SerialQueue>("trade_queue"));
}

} // namespace quantelo
