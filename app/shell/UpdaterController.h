#pragma once

#include <cstddef>

namespace quantelo {

// The terminal's software updater. There is no update feed yet: a check made
// on request (the menu, the root view's update button, the branding's
// custom-update flag at launch) prints one console line and finds nothing, and
// the automatic checks stay off. Main thread only.
class UpdaterController {
public:
    bool automaticallyChecksForUpdates() const { return automaticChecks_; }
    void setAutomaticallyChecksForUpdates(bool on) { automaticChecks_ = on; }

    // Checks for updates now.
    void checkForUpdates();
    // How many checks were asked for in this run.
    std::size_t checkCount() const { return checks_; }

private:
    bool automaticChecks_ = false;
    std::size_t checks_ = 0;
};

} // namespace quantelo
