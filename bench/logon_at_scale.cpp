// A logon with a large initial transfer, end to end: the simulated platform
// (plain TCP on loopback) plays the demo scenario with 10,000 more accounts,
// 50,000 more instruments and 10k, 50k or 100k working orders spread over
// them, and the session composed as the library composes it logs on, applies
// the transfer and gets ready. Reports the wall time from connect to ready
// and the process's peak resident memory.
//
// Peak memory only grows within a process: run one size per process for its
// own figure, e.g. --benchmark_filter='/100000'.

#include "cache/DataCache.h"
#include "platform/GlobalQueues.h"
#include "platform/SerialQueue.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "sim/BulkTransfer.h"
#include "sim/Scenario.h"
#include "sim/Simulator.h"
#include "stores/MarketOperationExecutor.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace quantelo;

constexpr int kAccounts = 10'000;
constexpr int kInstruments = 50'000;
constexpr int kFirstAccount = 20'000;
constexpr int kFirstInstrument = 1'000'000;
constexpr int kFirstTradable = 2'000'000;
constexpr int kFirstOrder = 10'000'000;

// The demo scenario, still (no random walk), with the bulk items appended to
// its transfer.
std::string scenarioText(int orders) {
    std::ifstream in(QUANTELO_BENCH_SCENARIO_DIR "/demo.json");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(text.str());
    json["quotes"].erase("randomWalkMilliseconds");
    sim::appendBulkTransfer(json["transfer"],
                            sim::BulkTransfer{kAccounts, kInstruments, orders, kFirstAccount,
                                              kFirstInstrument, kFirstTradable, kFirstOrder});
    return json.dump();
}

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_LogonAtScale(benchmark::State& state) {
    const int orders = static_cast<int>(state.range(0));
    const std::string text = scenarioText(orders);
    auto& session = SessionShared();
    session.setServerProtocol(ServerProtocol(1, 14));
    const auto executor = composeSession(session);
    auto& queue = GlobalQueues::shared().tradeQueue();
    for (auto _ : state) {
        state.PauseTiming();
        sim::SimulatorOptions options;
        options.advertisedHost = "localhost";
        sim::Simulator simulator(sim::parseScenario(text, "logon_at_scale"), options);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        UserParams user;
        user.login = "demo";
        user.password = "demo";
        user.appInstallID = "logon-at-scale";
        session.connect(user, ServerInfo(simulator.address(sim::SimRole::entryPoint), false), "bench");
        while (session.sessionStatus() != SessionStatus::ready &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        const auto cache = session.dataCache();
        const char* failure = nullptr;
        if (session.sessionStatus() != SessionStatus::ready) {
            failure = "the session did not get ready within 60 s";
        } else if (cache->ordersDictionary.count() < static_cast<std::size_t>(orders) ||
                   cache->accountsDictionary.count() < static_cast<std::size_t>(kAccounts) ||
                   cache->instrumentsDictionary.get().size() < static_cast<std::size_t>(kInstruments)) {
            failure = "the cache lacks items of the transfer";
        }

        // A failed run stops the timer for good: no pausing after it.
        if (failure == nullptr)
            state.PauseTiming();
        session.stop(std::nullopt);
        queue.sync([] {});
        simulator.stop();
        if (failure != nullptr) {
            state.SkipWithError(failure);
            break;
        }
        state.ResumeTiming();
    }
    state.counters["items"] = orders + kAccounts + kInstruments;
    state.counters["peak_rss_MiB"] = static_cast<double>(peakResidentKiB()) / 1024.0;
    session.setStoresFactory({});
    session.setEventLogBox(nullptr);
    queue.sync([] { SessionShared().resetSessionData(); });
}
BENCHMARK(BM_LogonAtScale)
    ->Arg(10'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
