/*
 * Holds the process-wide message log sink behind one slot, which starts with a sink that records
 * nothing, so logging calls have a target before install is called.
 */
#include "codec/transport/MessageLogSink.h"

#include "foundation/concurrency/InstalledObject.h"

namespace quantelo {

namespace {

class NoMessageLog final : public MessageLogSink {
public:
    bool loggingMode() const override { return false; }
    void addMessageWrapper(std::shared_ptr<KXMessageWrapper>) const override {}
};

// Never destroyed: connections may log on a library queue while the process exits.
InstalledObject<const MessageLogSink>& messageLogSinkSlot() {
    // Initialised once, by whichever of installed() and install() runs first, even when threads
    // race to it.
    static auto* installed = new InstalledObject<const MessageLogSink>(std::make_shared<NoMessageLog>());
    return *installed;
}

} // namespace

std::shared_ptr<const MessageLogSink> MessageLogSink::installed() { return messageLogSinkSlot().get(); }

std::shared_ptr<const MessageLogSink> MessageLogSink::install(std::shared_ptr<const MessageLogSink> sink) {
    return messageLogSinkSlot().exchange(std::move(sink));
}

} // namespace quantelo
