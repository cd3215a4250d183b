#include "trading/TradingRequestContext.h"

#include "foundation/concurrency/InstalledObject.h"

namespace quantelo {

namespace {

class DefaultTradingRequestContext final : public TradingRequestContext {
public:
    bool useStopLimitInsteadStop() const override { return false; }
    bool allowTrailingStopByPrice() const override { return false; }
    std::shared_ptr<const Account> account(std::int64_t) const override { return nullptr; }
    std::shared_ptr<const SymbolInfo> symbol(const SymbolID&) const override { return nullptr; }
};

// Never destroyed: requests may be built on a library queue while the process exits.
InstalledObject<const TradingRequestContext>& tradingRequestContextSlot() {
    static auto* installed =
        new InstalledObject<const TradingRequestContext>(std::make_shared<DefaultTradingRequestContext>());
    return *installed;
}

} // namespace

std::shared_ptr<const TradingRequestContext> TradingRequestContext::installed() {
    return tradingRequestContextSlot().get();
}

std::shared_ptr<const TradingRequestContext>
TradingRequestContext::install(std::shared_ptr<const TradingRequestContext> context) {
    return tradingRequestContextSlot().exchange(std::move(context));
}

} // namespace quantelo
