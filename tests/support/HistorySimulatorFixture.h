#pragma once

#include "support/SimulatorFixture.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace quantelo::test {

// The simulated platform with a session whose history loader keeps its files
// in a folder of the test's own, removed after the test.
class HistorySimulatorFixture : public SimulatorFixture {
protected:
    explicit HistorySimulatorFixture(const char* folderPrefix);

    // Starts the platform with the scenario, composes the session with the
    // history loader and logs on under the install id.
    void startWithHistory(sim::Scenario scenario, const std::string& appInstallID);
    void TearDown() override;

    std::filesystem::path folder_;
    // How long a history node may stay silent; the library's own when not set.
    std::optional<std::chrono::milliseconds> answerTimeout_;
    // How long a history connection may take to connect; the library's own
    // (a user's network budget) when not set. A sanitizer's slowdown of the
    // simulator's handshakes may want more.
    std::optional<std::chrono::milliseconds> connectBudget_;
};

} // namespace quantelo::test
