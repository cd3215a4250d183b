#pragma once

#include "protocol/OrderEnums.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

struct Account;
struct AssetAccount;
struct AssetType;
class Instrument;
class MarketOperation;
class Position;
class SymbolInfo;

// What the trading records (orders, operations, the trading checks) read of
// the session they trade in: its connection state, the trading lock, the
// user's settings rules, the logged-in user, cross rates and the asset look-ups
// of its data cache. Each session makes one that answers from itself and sets
// it on the environment its stores hand their symbols; a check is given it by
// its caller. The empty context (none()) answers as a session that is not
// connected: trading is locked and nothing is known. Every answer is read at
// the call; safe from any thread.
class TradingContext {
public:
    virtual ~TradingContext() = default;

    // The session has logged on and its transfer has ended (status ready).
    virtual bool isReady() const = 0;
    virtual bool isNetworkReachable() const = 0;
    virtual bool isTradingUnlocked() const = 0;
    // The user's settings rule that allows stop-loss and take-profit orders.
    virtual bool allowProtectiveOrders() const = 0;
    // The id of the logged-in user; none before the logon.
    virtual std::optional<std::int64_t> userID() const = 0;
    // The price of one unit of `from` in `to`: 1.0 for equal names, NaN when
    // unknown.
    virtual double crossRate(const std::string& from, const std::string& to) const = 0;
    // The look-ups of OperationAssets over the session's data cache.
    virtual std::shared_ptr<const AssetAccount>
    resolveAssetAccount(std::int64_t accountID, const SymbolID& symbolID, MarketOperationType side) const = 0;
    virtual std::shared_ptr<const AssetType> baseAsset(const Instrument& instrument) const = 0;
    virtual std::shared_ptr<const AssetType> quoteAsset(const Instrument& instrument) const = 0;
    // The session's account of the id; nullptr when unknown.
    virtual std::shared_ptr<const Account> account(std::int64_t accountID) const {
        (void)accountID;
        return nullptr;
    }
    // The session's open position of the id; nullptr when unknown.
    virtual std::shared_ptr<const Position> position(std::int64_t positionID) const {
        (void)positionID;
        return nullptr;
    }
    // Every open position of the session at this moment.
    virtual std::vector<std::shared_ptr<const Position>> openPositions() const { return {}; }
    // Net position balances count money in the server currency.
    virtual bool positionBalancesInServerCurrency() const { return false; }
    // The user's settings rule that checks a position against the largest
    // order quantity before it is closed or given stop-loss and take-profit.
    virtual bool validateMaxLotCloseOrder() const { return false; }

    // The context of no session; never null.
    static std::shared_ptr<const TradingContext> none();
    // The context of the session whose store built the symbol (read through
    // its environment); none() for no symbol or one built without a context.
    static std::shared_ptr<const TradingContext> of(const SymbolInfo* symbol);
    // The context of the operation's symbol.
    static std::shared_ptr<const TradingContext> of(const MarketOperation& operation);
};

} // namespace quantelo
