#include "platform/BackgroundRelease.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace quantelo {

SerialQueue& backgroundReleaseQueue() {
    // Never destroyed: a release may be handed over up to the very end.
    static SerialQueue* const queue = [] {
        auto* made = new SerialQueue("com.quantelo.release.queue");
#if defined(__linux__)
        // A nice value is a thread's own on Linux: only the release thread
        // gives way to the others.
        made->async([] { (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19); });
#endif
        return made;
    }();
    return *queue;
}

} // namespace quantelo
