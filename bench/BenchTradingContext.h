#pragma once

#include "accounts/Account.h"
#include "trading/TradingContext.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quantelo::bench {

// Connected and unlocked, with the bench's one account; protective orders on
// the session, every cross rate 1.
class BenchTradingContext final : public TradingContext {
public:
    explicit BenchTradingContext(std::shared_ptr<const Account> account) : account_(std::move(account)) {}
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
    std::shared_ptr<const Account> account(std::int64_t accountID) const override {
        return account_ && account_->accountID == accountID ? account_ : nullptr;
    }

private:
    std::shared_ptr<const Account> account_;
};

} // namespace quantelo::bench
