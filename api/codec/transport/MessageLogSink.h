#pragma once

#include <memory>

namespace quantelo {

class KXMessageWrapper;

// Where connections hand the records of the message log. A session hands its
// message log to its connections (ConnectionObservers); tests hand their own.
// A connection handed none records nothing.
class MessageLogSink {
public:
    virtual ~MessageLogSink() = default;

    // Whether connections record every sent and received message; read on
    // every message.
    virtual bool loggingMode() const = 0;
    // One record of a sent or received message.
    virtual void addMessageWrapper(std::shared_ptr<KXMessageWrapper> record) const = 0;
};

} // namespace quantelo
