#pragma once

#include <memory>

namespace quantelo {

class KXMessageWrapper;

// Where connections hand the records of the message log. The session installs
// its message log here when it starts; tests install their own. With nothing
// installed logging is off and records are dropped.
class MessageLogSink {
public:
    virtual ~MessageLogSink() = default;

    // Whether connections record every sent and received message; read on
    // every message.
    virtual bool loggingMode() const = 0;
    // One record of a sent or received message.
    virtual void addMessageWrapper(std::shared_ptr<KXMessageWrapper> record) const = 0;

    // The installed sink; never null.
    static std::shared_ptr<const MessageLogSink> installed();
    // Installs the sink (nullptr goes back to the defaults) and answers the
    // one installed before, null when that was the default.
    static std::shared_ptr<const MessageLogSink> install(std::shared_ptr<const MessageLogSink> sink);
};

} // namespace quantelo
