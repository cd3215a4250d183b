// A logon with a large initial transfer, end to end: the simulated platform
// on loopback plays the demo scenario with 10,000 more accounts, 50,000 more
// instruments and 10k, 50k or 100k working orders spread over them, and the
// session composed as the library composes it logs on, applies the transfer
// and gets ready. Over TLS (tls:1), the only road the terminal takes, with a
// certificate hierarchy made for the run whose root alone is trusted; plain
// TCP (tls:0) is its anchor (goal: at most 1.3×). Reports the wall time from
// connect to ready, the client's CPU time over every thread of the process
// but the simulator's (client_cpu_s) and the process's peak resident memory.
//
// Peak memory only grows within a process: run one size per process for its
// own figure, e.g. --benchmark_filter='orders:100000/'.

#include "BenchRatios.h"
#include "cache/DataCache.h"
#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "sim/BulkTransfer.h"
#include "sim/CertificateMaker.h"
#include "sim/Scenario.h"
#include "sim/Simulator.h"
#include "stores/MarketOperationExecutor.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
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

// A root, an intermediate and a "localhost" leaf; every TLS client of the
// process trusts the root only.
struct BenchPki {
    std::filesystem::path dir;
    std::filesystem::path leafChain;
    std::filesystem::path leafKey;
};

const BenchPki& benchPki() {
    static const BenchPki pki = [] {
        using sim::CertificateMaker;
        BenchPki made;
        made.dir =
            std::filesystem::temp_directory_path() / ("quantelo-bench-pki-" + std::to_string(::getpid()));
        std::filesystem::remove_all(made.dir);
        std::filesystem::create_directories(made.dir / "empty");
        const CertificateMaker root = CertificateMaker::authority("Quantelo Bench Root", 1);
        const CertificateMaker inter = CertificateMaker::authority("Quantelo Bench Intermediate", 2, &root);
        const CertificateMaker leaf = CertificateMaker::server("localhost", {"localhost"}, 3, &inter);
        const auto rootCert = made.dir / "root.pem";
        made.leafChain = made.dir / "leaf-chain.pem";
        made.leafKey = made.dir / "leaf.key";
        CertificateMaker::writeCertificates(rootCert, {&root});
        CertificateMaker::writeCertificates(made.leafChain, {&leaf, &inter});
        leaf.writeKey(made.leafKey);
        setenv("SSL_CERT_FILE", rootCert.c_str(), 1);
        setenv("SSL_CERT_DIR", (made.dir / "empty").c_str(), 1);
        return made;
    }();
    // Made after the certificates, so gone before them at the exit: its own
    // copy of the folder's path, and the key with the folder.
    static const struct Remover {
        std::filesystem::path dir;
        ~Remover() {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    } remover{pki.dir};
    return pki;
}

// The process's CPU time (user and system, every thread that ever ran).
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::set<long> threadIDs() {
    std::set<long> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        ids.insert(std::stol(entry.path().filename().string()));
    }
    return ids;
}

// CPU time of the given threads of this process (user and system).
double threadsCpuSeconds(const std::set<long>& ids) {
    static const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    double total = 0;
    for (const long id : ids) {
        std::ifstream in("/proc/self/task/" + std::to_string(id) + "/stat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The fields after the command name, which is in parentheses: state is
        // the 3rd field, utime the 14th and stime the 15th.
        const auto close = text.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        double utime = 0;
        double stime = 0;
        for (int index = 3; fields >> field && index <= 15; ++index) {
            if (index == 14) {
                utime = std::stod(field);
            } else if (index == 15) {
                stime = std::stod(field);
            }
        }
        total += (utime + stime) / ticks;
    }
    return total;
}

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_LogonAtScale(benchmark::State& state) {
    const int orders = static_cast<int>(state.range(0));
    const bool tls = state.range(1) != 0;
    const std::string text = scenarioText(orders);
    Session session;
    session.setServerProtocol(ServerProtocol(1, 14));
    const auto executor = composeSession(session);
    auto& queue = session.queues().tradeQueue();
    double clientCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sim::SimulatorOptions options;
        options.advertisedHost = "localhost";
        if (tls) {
            options.tls = sim::TlsFiles{benchPki().leafChain, benchPki().leafKey};
        }
        const std::set<long> before = threadIDs();
        sim::Simulator simulator(sim::parseScenario(text, "logon_at_scale"), options);
        // The threads the simulator started: its CPU time is not the client's.
        std::set<long> simulatorThreads;
        for (const long id : threadIDs()) {
            if (!before.contains(id)) {
                simulatorThreads.insert(id);
            }
        }
        state.ResumeTiming();

        const double cpuAtStart = processCpuSeconds() - threadsCpuSeconds(simulatorThreads);
        const auto start = std::chrono::steady_clock::now();
        UserParams user;
        user.login = "demo";
        user.password = "demo";
        user.appInstallID = "logon-at-scale";
        session.connect(user, ServerInfo(simulator.address(sim::SimRole::entryPoint), tls), "bench");
        while (session.sessionStatus() != SessionStatus::ready &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        clientCpu += processCpuSeconds() - threadsCpuSeconds(simulatorThreads) - cpuAtStart;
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
    state.counters["client_cpu_s"] = benchmark::Counter(clientCpu, benchmark::Counter::kAvgIterations);
    state.counters["peak_rss_MiB"] = static_cast<double>(peakResidentKiB()) / 1024.0;
}
BENCHMARK(BM_LogonAtScale)
    ->ArgNames({"orders", "tls"})
    ->ArgsProduct({{10'000, 50'000, 100'000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Over TLS against plain TCP, size by size.
const std::vector<bench::RatioPair> kLogonAtScaleRatios = {
    {"BM_LogonAtScale/orders:10000/tls:1/iterations:1/manual_time",
     "BM_LogonAtScale/orders:10000/tls:0/iterations:1/manual_time", 1.3},
    {"BM_LogonAtScale/orders:50000/tls:1/iterations:1/manual_time",
     "BM_LogonAtScale/orders:50000/tls:0/iterations:1/manual_time", 1.3},
    {"BM_LogonAtScale/orders:100000/tls:1/iterations:1/manual_time",
     "BM_LogonAtScale/orders:100000/tls:0/iterations:1/manual_time", 1.3},
};

} // namespace

QUANTELO_BENCH_MAIN_WITH_RATIOS(kLogonAtScaleRatios)
