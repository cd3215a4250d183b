#pragma once

// The file troubles (platform/FileTroubles.h) a test makes, as the run's
// listener hears them, while alive. Reports an earlier test of the program
// left waiting for a listener are dropped first: they are not this test's.

#include "platform/FileTroubles.h"

#include <string>
#include <utility>
#include <vector>

namespace quantelo::test {

// Drops the reports made while no listener was installed.
inline void dropWaitingFileTroubles() {
    setFileTroubleListener([](FileTrouble, const std::string&) {});
    setFileTroubleListener(nullptr);
}

class HeardFileTroubles {
public:
    HeardFileTroubles() {
        dropWaitingFileTroubles();
        setFileTroubleListener(
            [this](FileTrouble trouble, const std::string& path) { heard.emplace_back(trouble, path); });
    }
    ~HeardFileTroubles() { setFileTroubleListener(nullptr); }
    HeardFileTroubles(const HeardFileTroubles&) = delete;
    HeardFileTroubles& operator=(const HeardFileTroubles&) = delete;

    std::vector<std::pair<FileTrouble, std::string>> heard;
};

} // namespace quantelo::test
