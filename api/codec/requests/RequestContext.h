#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace quantelo {

class Account;
class SymbolID;
class SymbolInfo;

// What MessageBuilder reads besides its arguments: the user's choices that
// shape a request and the account and instrument an order names. The builder
// reads it on every call and keeps none of it. The session installs an object
// that answers from its settings, rules and data cache when it starts; tests
// install their own. With nothing installed every flag is off and no account
// or instrument is known.
class RequestContext {
public:
    virtual ~RequestContext() = default;

    // The user accepted an unsecured device; the logon says so.
    virtual bool unsecureConnect() const = 0;
    // The installation's fingerprint that some logons carry.
    virtual std::string uniqueFingerprint() const = 0;
    // One-cancels-other pairs are written with a stop-limit stop leg.
    virtual bool useStopLimitInsteadStop() const = 0;
    // A trailing stop may carry its stop price.
    virtual bool allowTrailingStopByPrice() const = 0;
    // The account and the instrument of an order; nullptr when unknown.
    virtual std::shared_ptr<const Account> account(std::int64_t accountID) const = 0;
    virtual std::shared_ptr<const SymbolInfo> symbol(const SymbolID& symbolID) const = 0;

    // The installed context; never null.
    static std::shared_ptr<const RequestContext> installed();
    // nullptr goes back to the defaults.
    static void install(std::shared_ptr<const RequestContext> context);
};

} // namespace quantelo
