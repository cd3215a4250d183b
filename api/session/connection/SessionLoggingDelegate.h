#pragma once

#include <memory>

namespace quantelo {

class KXMessageWrapper;

// Receives every recorded protocol message while the message log is on (the
// application's message-log panel). Held weakly by the session.
class SessionLoggingDelegate {
public:
    virtual ~SessionLoggingDelegate() = default;
    virtual void didLogMessage(std::shared_ptr<KXMessageWrapper> record) = 0;
};

} // namespace quantelo
