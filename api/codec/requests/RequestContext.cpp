#include "codec/requests/RequestContext.h"

#include "foundation/concurrency/InstalledObject.h"

namespace quantelo {

namespace {

class DefaultRequestContext final : public RequestContext {
public:
    bool unsecureConnect() const override { return false; }
    std::string uniqueFingerprint() const override { return {}; }
};

// Never destroyed: requests may be built on a library queue while the process exits.
InstalledObject<const RequestContext>& requestContextSlot() {
    static auto* installed =
        new InstalledObject<const RequestContext>(std::make_shared<DefaultRequestContext>());
    return *installed;
}

} // namespace

std::shared_ptr<const RequestContext> RequestContext::installed() { return requestContextSlot().get(); }

std::shared_ptr<const RequestContext> RequestContext::install(std::shared_ptr<const RequestContext> context) {
    return requestContextSlot().exchange(std::move(context));
}

} // namespace quantelo
