#pragma once

#include <memory>
#include <string>

namespace quantelo {

// What MessageBuilder reads besides its arguments: the user's choices that
// shape a logon. A builder is made with it (a session's connections with the
// session's, which answers from its settings) and reads it on every call; a
// builder made without one has every flag off and no fingerprint.
class RequestContext {
public:
    virtual ~RequestContext() = default;

    // The user accepted an unsecured device; the logon says so.
    virtual bool unsecureConnect() const = 0;
    // The installation's fingerprint that some logons carry.
    virtual std::string uniqueFingerprint() const = 0;
};

} // namespace quantelo
