#pragma once

#include <cstdint>
#include <memory>

namespace quantelo {

class SymbolID;
class SymbolInfo;
struct Account;

// What TradingMessageBuilder reads besides the records it writes: the user's
// choices that shape an order request and the account and instrument an order
// names. The builder reads it on every call and keeps none of it. The session
// installs an object that answers from its settings, rules and data cache when
// it starts; tests install their own. With nothing installed every flag is off
// and no account or instrument is known.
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

    // The installed context; never null.
    static std::shared_ptr<const TradingRequestContext> installed();
    // Installs the context (nullptr goes back to the defaults) and answers the
    // one installed before, null when that was the default.
    static std::shared_ptr<const TradingRequestContext>
    install(std::shared_ptr<const TradingRequestContext> context);
};

} // namespace quantelo
