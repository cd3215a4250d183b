#pragma once

#include <memory>
#include <string>

namespace quantelo {

// What MessageBuilder reads besides its arguments: the user's choices that
// shape a logon. The builder reads it on every call and keeps none of it. The
// session installs an object that answers from its settings when it starts;
// tests install their own. With nothing installed every flag is off.
class RequestContext {
public:
    virtual ~RequestContext() = default;

    // The user accepted an unsecured device; the logon says so.
    virtual bool unsecureConnect() const = 0;
    // The installation's fingerprint that some logons carry.
    virtual std::string uniqueFingerprint() const = 0;

    // The installed context; never null.
    static std::shared_ptr<const RequestContext> installed();
    // Installs the context (nullptr goes back to the defaults) and answers the
    // one installed before, null when that was the default.
    static std::shared_ptr<const RequestContext> install(std::shared_ptr<const RequestContext> context);
};

} // namespace quantelo
