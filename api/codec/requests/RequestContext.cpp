#include "codec/requests/RequestContext.h"

#include "foundation/concurrency/InstalledObject.h"

namespace quantelo {

namespace {

class DefaultRequestContext final : public RequestContext {
public:
    bool unsecureConnect() const override { return false; }
    std::string uniqueFingerprint() const override { return {}; }
    bool useStopLimitInsteadStop() const override { return false; }
    bool allowTrailingStopByPrice() const override { return false; }
    std::shared_ptr<const Account> account(std::int64_t) const override { return nullptr; }
    std::shared_ptr<const SymbolInfo> symbol(const SymbolID&) const override { return nullptr; }
};

// Never destroyed: requests may be built on a library queue while the process exits.
InstalledObject<const RequestContext>& slot() {
    static auto* installed =
        new InstalledObject<const RequestContext>(std::make_shared<DefaultRequestContext>());
    return *installed;
}

} // namespace

std::shared_ptr<const RequestContext> RequestContext::installed() { return slot().get(); }

void RequestContext::install(std::shared_ptr<const RequestContext> context) {
    slot().install(std::move(context));
}

} // namespace quantelo
