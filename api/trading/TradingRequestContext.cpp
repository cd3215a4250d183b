#include "trading/TradingRequestContext.h"

namespace quantelo {

namespace {

class DefaultTradingRequestContext final : public TradingRequestContext {
public:
    bool useStopLimitInsteadStop() const override { return false; }
    bool allowTrailingStopByPrice() const override { return false; }
    std::shared_ptr<const Account> account(std::int64_t) const override { return nullptr; }
    std::shared_ptr<const SymbolInfo> symbol(const SymbolID&) const override { return nullptr; }
};

} // namespace

const std::shared_ptr<const TradingRequestContext>& TradingRequestContext::none() {
    // Never destroyed: requests may be built on a library queue while the process exits.
    static const auto* none =
        new std::shared_ptr<const TradingRequestContext>(std::make_shared<DefaultTradingRequestContext>());
    return *none;
}

} // namespace quantelo
