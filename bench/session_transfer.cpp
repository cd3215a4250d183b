// An initial transfer of 10,000 instruments and 2,000 option contracts applied
// by the session on "trade_queue" into a fresh setup cache and swapped in
// (logon, account, route, instruments, end of transfer). The end of the
// transfer builds the symbols on the symbol build queue and finishes back on
// "trade_queue": an iteration ends once the session has swapped the caches
// and that item has run out. Reports the wall time per transfer and the
// process's peak resident memory.

#include "cache/DataCache.h"
#include "messages/AccountMessages.h"
#include "messages/InstrumentMessages.h"
#include "messages/LogonMessage.h"
#include "messages/RouteMessages.h"
#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/connection/SessionServer.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace quantelo;

// A server that connects nowhere: the benchmark plays its reports itself.
class StillServer final : public SessionServer {
public:
    std::shared_ptr<Api> tradeApiForAccount(std::int64_t) const override { return nullptr; }
    std::shared_ptr<Api> anyTradeApi() const override { return nullptr; }
    std::shared_ptr<Api> quoteApiForRoute(std::int32_t) const override { return nullptr; }
    std::shared_ptr<Api> firstQuoteApi() const override { return nullptr; }
    std::shared_ptr<Api> entryPointApi() const override { return nullptr; }
    void connect() override {}
    void reconnect(bool) override {}
    void logout(const std::optional<std::string>&) override {}
    bool isConnectionAlive(double) override { return true; }
    void setExternalToken(const std::string&) override {}
    std::optional<std::int64_t> refreshTokenLifeTimeSeconds() const override { return std::nullopt; }
    std::int64_t refreshTokenCreated() const override { return 0; }
};

std::vector<std::shared_ptr<InstrumentMessage>> transferInstruments() {
    std::vector<std::shared_ptr<InstrumentMessage>> instruments;
    for (std::int32_t id = 1; id <= 12000; ++id) {
        auto instrument = std::make_shared<InstrumentMessage>();
        instrument->instrumentID = id;
        instrument->name = (id <= 10000 ? "INSTR" : "OPT") + std::to_string(id);
        instrument->type = id <= 10000 ? KXInstrumentType::equities : KXInstrumentType::options;
        instrument->tradingEx = "XEX";
        instrument->tradableID = id;
        if (id > 10000) {
            instrument->baseInstrumentID = 1 + (id - 10001) / 10;
        }
        instruments.push_back(instrument);
    }
    return instruments;
}

long transferPeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_SessionInitialTransfer(benchmark::State& state) {
    Session session;
    auto server = std::make_shared<StillServer>();
    session.setServerFactory([server](const ServerInfo&, const UserParams&, Session&) {
        return std::static_pointer_cast<SessionServer>(server);
    });
    const auto instruments = transferInstruments();
    const long before = transferPeakResidentKiB();
    auto& queue = session.queues().tradeQueue();
    for (auto _ : state) {
        session.stop(std::nullopt);
        queue.sync([] {});
        session.connect(UserParams{}, ServerInfo(), "bench");
        const auto start = std::chrono::steady_clock::now();
        queue.sync([&] {
            auto logon = std::make_shared<LogonMessage>();
            logon->sessionId = "bench";
            logon->userId = 1;
            session.serverDidLogonUser(logon);
            auto account = std::make_shared<AccountMessage>();
            account->accountId = 1;
            // The logged-on user's own account: the transfer is usable.
            account->userId = 1;
            session.messageSink()->deliver(account);
            auto route = std::make_shared<RouteMessage>();
            route->routeID = 1;
            session.messageSink()->deliver(route);
            for (const auto& instrument : instruments) {
                session.messageSink()->deliver(instrument);
            }
            session.serverDidFinishTransfer();
        });
        // The symbols are built aside; the session then swaps the caches on
        // "trade_queue" (finishLoading turns true within that item).
        const auto deadline = start + std::chrono::seconds(30);
        while (!session.finishLoading() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        queue.sync([] {});
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!session.finishLoading()) {
            state.SkipWithError("the transfer did not finish");
            break;
        }
        if (session.dataCache() != session.setupDataCache() ||
            session.dataCache()->instrumentsDictionary.get().size() != instruments.size()) {
            state.SkipWithError("the swapped cache lacks instruments");
            break;
        }
    }
    state.counters["peak_rss_MiB"] = static_cast<double>(transferPeakResidentKiB()) / 1024.0;
    state.counters["peak_rss_growth_MiB"] = static_cast<double>(transferPeakResidentKiB() - before) / 1024.0;
    session.stop(std::nullopt);
    queue.sync([] {});
}
BENCHMARK(BM_SessionInitialTransfer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
