#include "platform/BackgroundRelease.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace quantelo {

std::shared_ptr<SerialQueue> makeBackgroundReleaseQueue(std::string label) {
    auto queue = std::make_shared<SerialQueue>(std::move(label));
#if defined(__linux__)
    // A nice value is a thread's own on Linux: only the release thread gives
    // way to the others.
    queue->async([] { (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19); });
#endif
    return queue;
}

} // namespace quantelo
