/*
 * Supplies fixed trading answers and one symbol to go with them, so that a benchmark meets the
 * same state on each run. The context replies with constants, apart from the account lookup, which
 * compares the ID asked for with the account given at construction. The context has to exist
 * before the symbol, because the builder takes it ready made and puts it in the symbol's
 * environment.
 */
#pragma once

#include "accounts/Account.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/SymbolEnvironment.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"
#include "trading/TradingContext.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
        // Whatever the user, symbol or operation, the answer is null, as it is for both asset
        // lookups below, so code run against this context has to take its path without assets.
        return nullptr;
    }
    std::shared_ptr<const AssetType> baseAsset(const Instrument&) const override { return nullptr; }
    std::shared_ptr<const AssetType> quoteAsset(const Instrument&) const override { return nullptr; }
    std::shared_ptr<const Account> account(std::int64_t accountID) const override {
        // The null test comes first, so a context built without an account answers null for each
        // ID instead of dereferencing an empty pointer.
        return account_ && account_->accountID == accountID ? account_ : nullptr;
    }

private:
    std::shared_ptr<const Account> account_;
};

// "ACME" on route 1 (instrument 7), tradable with the order types given (day
// and GTC), a tick of 0.01, lots of 1, quoted 100.00 / 100.02, last 100.01;
// its environment carries the trading context given.
inline std::shared_ptr<SymbolInfo> benchTradableSymbol(const std::vector<OrderType>& types,
                                                       std::shared_ptr<const TradingContext> trading) {
    auto route = std::make_shared<Route>();
    route->routeID = 1;
    route->tradeMode = Route::kTradingFlag;
    for (const OrderType type : types) {
        // A type listed twice overwrites its own entry with the same two validities; an empty list
        // leaves the route without entries from here.
        route->validitiesForOrderTypes[type] = {OrderValidity::day, OrderValidity::gtc};
    }
    auto instrument = std::make_shared<Instrument>();
    instrument->tradeMode = TradeMode::tradingAllowed;
    // This ID matches routeID above and the first number of SymbolID(1, 7) below; the three have
    // to change together.
    instrument->tradeRouteIDs = {1};
    SymbolInfo::Fields fields;
    fields.symbolID = SymbolID(1, 7);
    fields.instrument = instrument;
    fields.route = route;
    auto environment = std::make_shared<SymbolEnvironment>();
    environment->setTrading(std::move(trading));
    fields.environment = std::move(environment);
    VariableTickGroup group;
    group.setTickSize(0.01);
    group.setTickCost(0.01);
    group.setPrecision(2);
    fields.defaultTickGroup = group;
    fields.lotSize = Decimal::one();
    fields.lotStep = Decimal::one();
    Quote quote;
    quote.setRealBid(100);
    quote.setRealAsk(100.02);
    quote.setLastPrice(100.01);
    // The symbol gets a const copy, so the quote must be complete by now: later setters on the
    // local would not reach it.
    fields.quote = std::make_shared<const Quote>(quote);
    auto symbol = std::make_shared<SymbolInfo>(fields);
    symbol->setDefaultFullSymbolName("ACME");
    return symbol;
}

} // namespace quantelo::bench
