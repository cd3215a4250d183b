#pragma once

#include <cstdint>
#include <memory>

namespace quantelo {

class SymbolID;
class SymbolInfo;
struct Account;

// What TradingMessageBuilder reads besides the records it writes: the user's
// choices that shape an order request and the account and instrument an order
// names. The builder reads it on every call and keeps none of it. Each session
// makes one that answers from its settings, rules and data cache and hands it
// to the request senders of its servers (Session::tradingRequestContext);
// tests hand their own. none() is the context of a builder made without one:
// every flag is off and no account or instrument is known.
class TradingRequestContext {
public:
    virtual ~TradingRequestContext() = default;

    // One-cancels-other pairs are written with a stop-limit stop leg.
    virtual bool useStopLimitInsteadStop() const = 0;
    // A trailing stop may carry its stop price.
    virtual bool allowTrailingStopByPrice() const = 0;
    // The account and the instrument of an order; nullptr when unknown.
    virtual std::shared_ptr<const Account> account(std::int64_t accountID) const = 0;
    virtual std::shared_ptr<const SymbolInfo> symbol(const SymbolID& symbolID) const = 0;

    // The context that knows nothing; stateless, never null.
    static const std::shared_ptr<const TradingRequestContext>& none();
};

} // namespace quantelo
