/*
 * Sets SIGXFSZ to be ignored for the whole process, all threads included; programs it starts
 * through exec inherit the ignored state.
 */
#include "platform/FileSizeSignal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace quantelo {

bool keepFileSizeLimitFromEndingTheRun() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (sigaction(SIGXFSZ, &ignore, nullptr) != 0) {
        std::fprintf(stderr, "The file-size signal could not be ignored: %s\n", std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace quantelo
