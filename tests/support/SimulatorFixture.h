#pragma once

#include "codec/wire/MessageID.h"
#include "sim/Scenario.h"
#include "sim/Simulator.h"
#include "support/ManualMainQueue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quantelo::test {

// Every TLS client of the process trusts the test PKI's root only.
void trustTestRoot();

// A scenario of sim/scenarios, read from its file; with `edit`, its JSON is
// changed first (keys keep the file's order).
sim::Scenario scenario(const std::string& file);
sim::Scenario scenario(const std::string& file, const std::function<void(nlohmann::ordered_json&)>& edit);

// The scenario's timed replies are answered once, as written, and never
// repeated: for tests that read the scripted values or count the answers.
void withoutTimedReplies(nlohmann::ordered_json& json);
// The demo's scanner product grants EUR/USD and AAPL only, not GBP/USD: for
// tests of what a user without GBP/USD's real-time right sees.
void withoutGbpUsdScannerRight(nlohmann::ordered_json& json);
// Every timed reply of the scenario repeats at this period instead.
void timedRepliesEvery(nlohmann::ordered_json& json, std::chrono::milliseconds period);

// Makes the demo scenario's JSON tradable for the account: still prices,
// quotes and trading on every route, and the account's rules for trading out
// of session, on an account of the user's own, with every route and
// instrument group visible.
void makeDemoTradable(nlohmann::ordered_json& json, std::int64_t accountID);

// Listeners on loopback advertised as "localhost": over TLS with the test
// PKI's "localhost" leaf (or the given chain and key), or plain TCP.
sim::SimulatorOptions simulatorOptions(bool tls = true);
sim::SimulatorOptions simulatorOptions(const std::filesystem::path& chain, const std::filesystem::path& key);
// For a platform the test stops and starts again on the same addresses: each
// role's port set to a free one below the system's range of ephemeral ports,
// so that no connection made meanwhile, by this or another process, is given
// one of them while the platform is away. Each port is claimed for the rest of
// the process (a locked file in /tmp/quantelo-test-ports-<uid>, removed at
// the exit), so that no other test process pins it meanwhile either.
void pinPortsBelowTheEphemeralRange(sim::SimulatorOptions& options);

// The simulated platform on loopback with a session that logs on to it: the
// process trusts the test PKI's root, the session speaks protocol 1.14, and the
// test drains the main queue by hand. TearDown stops the session and waits for
// its last deliveries before it stops the simulator.
class SimulatorFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void startSimulator(sim::Scenario scenario, bool tls = true);
    // Connects the session as "demo" through the entry point, under the
    // connection name, and waits until it is ready.
    void logOn(const std::string& connectionName, const std::string& appInstallID = "simulator-test");

    // Drains the main queue until the condition holds or the time is up (the
    // time stretched by the test time factor, support/Patience.h); once it
    // holds, the trade queue's current item has ended too and what it posted
    // to the main queue has run.
    bool waitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // How many messages of the type the simulator received; with
    // `withAccessToken`, only those that carry an access token.
    std::size_t receivedCount(MessageID type, bool withAccessToken = false) const;

    ScopedManualMainQueue main_;
    std::unique_ptr<sim::Simulator> sim_;
};

} // namespace quantelo::test
