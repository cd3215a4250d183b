/*
 * Counts each request, then flushes its console line so that it shows at once.
 */
#include "shell/UpdaterController.h"

#include <cstdio>

namespace quantelo {

void UpdaterController::checkForUpdates() {
    ++checks_;
    std::printf("Checking for updates: no update feed is configured\n");
    std::fflush(stdout);
}

} // namespace quantelo
