#include "platform/CoreDumps.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <sys/resource.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace quantelo {

bool keepCrashesFromWritingCoreFiles() {
    const char* allowed = std::getenv(kAllowCoreDumpsVariable);
    if (allowed != nullptr && std::string_view(allowed) == "1") {
        return true;
    }
#if defined(__linux__)
    // Not dumpable: no core file whatever the limit, and no other process of
    // the user may read the terminal's memory.
    if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) {
        std::fprintf(stderr, "The process could not be made not dumpable: %s\n", std::strerror(errno));
    }
#endif
    rlimit limit{};
    if (getrlimit(RLIMIT_CORE, &limit) == 0) {
        limit.rlim_cur = 0;
        if (setrlimit(RLIMIT_CORE, &limit) == 0) {
            return false;
        }
    }
    std::fprintf(stderr, "The core file size limit could not be set to 0: %s\n", std::strerror(errno));
    return false;
}

} // namespace quantelo
