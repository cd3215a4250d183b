#pragma once

// A trading context of a session that is connected, unlocked and knows no
// user, rates of 1 and no assets; handed to a test's symbols through their
// environment.
#include "instruments/SymbolEnvironment.h"
#include "trading/TradingContext.h"

#include <memory>
#include <optional>
#include <string>

namespace quantelo::test {

class ConnectedTradingContext : public TradingContext {
public:
    bool isReady() const override { return true; }
    bool isNetworkReachable() const override { return true; }
    bool isTradingUnlocked() const override { return true; }
    bool allowProtectiveOrders() const override { return false; }
    std::optional<std::int64_t> userID() const override { return std::nullopt; }
    double crossRate(const std::string&, const std::string&) const override { return 1.0; }
    std::shared_ptr<const AssetAccount> resolveAssetAccount(std::int64_t, const SymbolID&,
                                                            MarketOperationType) const override {
        return nullptr;
    }
    std::shared_ptr<const AssetType> baseAsset(const Instrument&) const override { return nullptr; }
    std::shared_ptr<const AssetType> quoteAsset(const Instrument&) const override { return nullptr; }
};

// An environment whose symbols trade in the session of `context` (by default
// a connected one).
inline std::shared_ptr<SymbolEnvironment> environmentTradingIn(
    std::shared_ptr<const TradingContext> context = std::make_shared<ConnectedTradingContext>()) {
    auto environment = std::make_shared<SymbolEnvironment>();
    environment->setTrading(std::move(context));
    return environment;
}

} // namespace quantelo::test
