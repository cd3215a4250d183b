#include "trading/TradingContext.h"

#include "foundation/concurrency/InstalledObject.h"

#include <limits>

namespace quantelo {

namespace {

class EmptyContext final : public TradingContext {
public:
    bool isReady() const override { return false; }
    bool isNetworkReachable() const override { return false; }
    bool isTradingUnlocked() const override { return false; }
    bool allowProtectiveOrders() const override { return false; }
    std::optional<std::int64_t> userID() const override { return std::nullopt; }
    double crossRate(const std::string& from, const std::string& to) const override {
        return from == to ? 1.0 : std::numeric_limits<double>::quiet_NaN();
    }
    std::shared_ptr<const AssetAccount> resolveAssetAccount(std::int64_t, const SymbolID&,
                                                            MarketOperationType) const override {
        return nullptr;
    }
    std::shared_ptr<const AssetType> baseAsset(const Instrument&) const override { return nullptr; }
    std::shared_ptr<const AssetType> quoteAsset(const Instrument&) const override { return nullptr; }
};

// Never destroyed: records may be read on a library queue while the process exits.
InstalledObject<const TradingContext>& tradingContextSlot() {
    static auto* installed = new InstalledObject<const TradingContext>(std::make_shared<EmptyContext>());
    return *installed;
}

} // namespace

std::shared_ptr<const TradingContext> TradingContext::installed() { return tradingContextSlot().get(); }

std::shared_ptr<const TradingContext> TradingContext::install(std::shared_ptr<const TradingContext> context) {
    return tradingContextSlot().exchange(std::move(context));
}

} // namespace quantelo
