#include "session/connection/ApiSessionContext.h"

namespace quantelo {

namespace {

class DetachedApiSessionContext final : public ApiSessionContext {
public:
    SessionStatus sessionStatus() const override { return SessionStatus::empty; }
    double serverCheckDuration() const override { return 30.0; }
    bool showPasswordNotValidAttempt() const override { return false; }
    void setMaxFieldIndex(std::int32_t) override {}
    void setServerProtocol(ServerProtocol) override {}
    void setLastPingTime(double) override {}
};

} // namespace

std::shared_ptr<ApiSessionContext> ApiSessionContext::detached() {
    static const auto context = std::make_shared<DetachedApiSessionContext>();
    return context;
}

} // namespace quantelo
