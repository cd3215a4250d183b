/*
 * Ends a failed queue check with one line on stderr and then abort().
 */
#include "platform/QueueAffinity.h"

#include <cstdio>
#include <cstdlib>

namespace quantelo {

void queueAffinityViolated(const char* queue, const char* file, int line) {
    std::fprintf(stderr, "quantelo: %s:%d must run on queue \"%s\" but runs on another thread\n", file, line,
                 queue);
    // abort() need not flush open streams.
    std::fflush(stderr);
    std::abort();
}

} // namespace quantelo
