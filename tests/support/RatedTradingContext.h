/*
 * Passes the context's questions on to the wrapped session, except crossRate, which is answered
 * from a map that setRate fills. The session's own rates are not consulted, so a pair that was not
 * set gives NaN even where the session could convert it. The map has no lock: set the rates before
 * other threads ask for them.
 */
#pragma once

// A session's trading context with cross rates of its own: every other answer
// is the session's.
#include "trading/TradingContext.h"

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quantelo::test {

class RatedTradingContext final : public TradingContext {
public:
    // The session must not be null, as the forwarding methods call through it unchecked; the
    // shared pointer keeps it alive as long as this context.
    explicit RatedTradingContext(std::shared_ptr<const TradingContext> session)
        : session_(std::move(session)) {}

    // One unit of `from` is `rate` of `to`, and one of `to` its inverse.
    void setRate(const std::string& from, const std::string& to, double rate) {
        // A rate of 1.25 from EUR to USD also stores 0.8 from USD to EUR. Setting the pair again,
        // in either direction, overwrites both entries, so they stay each other's inverse.
        rates_[{from, to}] = rate;
        rates_[{to, from}] = 1.0 / rate;
    }

    bool isReady() const override { return session_->isReady(); }
    bool isNetworkReachable() const override { return session_->isNetworkReachable(); }
    bool isTradingUnlocked() const override { return session_->isTradingUnlocked(); }
    bool allowProtectiveOrders() const override { return session_->allowProtectiveOrders(); }
    std::optional<std::int64_t> userID() const override { return session_->userID(); }
    // 1 for equal names, NaN for a pair without a rate.
    double crossRate(const std::string& from, const std::string& to) const override {
        // Answered before the map is read, so a rate set from a name to itself has no effect.
        if (from == to) {
            return 1.0;
        }
        // Looks up the exact pair and does not chain: with EUR to USD and USD to JPY set, EUR to
        // JPY is still NaN.
        const auto found = rates_.find({from, to});
        return found != rates_.end() ? found->second : std::nan("");
    }
    std::shared_ptr<const AssetAccount> resolveAssetAccount(std::int64_t accountID, const SymbolID& symbolID,
                                                            MarketOperationType side) const override {
        return session_->resolveAssetAccount(accountID, symbolID, side);
    }
    std::shared_ptr<const AssetType> baseAsset(const Instrument& instrument) const override {
        return session_->baseAsset(instrument);
    }
    std::shared_ptr<const AssetType> quoteAsset(const Instrument& instrument) const override {
        return session_->quoteAsset(instrument);
    }
    std::shared_ptr<const Account> account(std::int64_t accountID) const override {
        return session_->account(accountID);
    }
    std::shared_ptr<const Position> position(std::int64_t positionID) const override {
        return session_->position(positionID);
    }
    std::vector<std::shared_ptr<const Position>> openPositions() const override {
        return session_->openPositions();
    }
    bool positionBalancesInServerCurrency() const override {
        return session_->positionBalancesInServerCurrency();
    }
    bool validateMaxLotCloseOrder() const override { return session_->validateMaxLotCloseOrder(); }

private:
    std::shared_ptr<const TradingContext> session_;
    std::map<std::pair<std::string, std::string>, double> rates_;
};

} // namespace quantelo::test
