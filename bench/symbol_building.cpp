// The symbol store's build at the end of an initial transfer: 50,000
// instruments, 1,000 of them option underliers with 10 expirations of 50
// strikes each (500,000 option contracts), on a trading route quoted through a
// quote-only route. The build starts on "trade_queue" as the session starts it
// and runs aside; it ends when the symbols are published. Reports the wall
// time of the first build and of a rebuild that changes nothing, the process's
// peak resident memory, and the longest time a task posted to "trade_queue"
// (as a quote is) waited during a build. The anchor files the same number of minimal records (id, name) into
// a hash map: the least a symbol index can cost.

#include "cache/DataCache.h"
#include "cache/DataCacheDirectory.h"
#include "cache/StoreContext.h"
#include "cache/SymbolBox.h"
#include "instruments/SymbolEnvironment.h"
#include "messages/InstrumentMessages.h"
#include "messages/LogonMessage.h"
#include "messages/RouteMessages.h"
#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>

namespace {

// The bench's own queues, as a session's owner would make them.
const quantelo::SessionQueues& symbolBuildingQueues() {
    static const auto queues = quantelo::SessionQueues::create();
    return *queues;
}

using namespace quantelo;

constexpr int kBuiltInstruments = 50'000;
constexpr int kUnderliers = 1'000;
constexpr int kExpirations = 10;
constexpr int kStrikes = 50;
constexpr std::int64_t kMarch2027 = 1805497200000;

long buildingPeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

InstrumentMessage instrument(int i) {
    InstrumentMessage m;
    m.instrumentID = i;
    m.tradableID = 1'000'000 + i;
    m.name = "SYM" + std::to_string(i);
    m.overview = "Instrument number " + std::to_string(i);
    m.type = i <= kUnderliers ? KXInstrumentType::options : KXInstrumentType::equities;
    m.tradingEx = "XEX";
    m.infoRouteIDs = std::vector<std::int32_t>{1};
    m.tradeRouteIDs = std::vector<std::int32_t>{2};
    m.tradeSessionId = 3;
    m.tickSize = 0.01;
    m.tickCost = 1.0;
    m.lotSize = 100;
    m.lotStep = 1.0;
    if (i > kUnderliers) {
        return m;
    }
    std::vector<ExpirationDateGroup> groups;
    std::vector<std::shared_ptr<OptionContractGroup>> contracts;
    for (int e = 0; e < kExpirations; ++e) {
        ExpirationDateGroup group;
        group.contractID = static_cast<std::int64_t>(i) * 100 + e;
        group.name = m.name.value() + " E" + std::to_string(e);
        group.contractMonthDate = kMarch2027 + e * 30LL * 86'400'000;
        group.maturityDate = group.contractMonthDate - 3 * 86'400'000LL;
        group.isUseExpireDateOnTicker = e % 2 == 0;
        groups.push_back(group);
        for (int s = 0; s < kStrikes; ++s) {
            auto contract = std::make_shared<OptionContractGroup>();
            contract->contractID = group.contractID;
            contract->optionContractId = group.contractID * 100 + s;
            contract->tradableID = 10'000'000 + contract->optionContractId;
            contract->strikePrice = 100 + s * 2.5;
            contract->optionType = s % 2 == 0 ? SymbolOptionType::callVanilla : SymbolOptionType::putVanilla;
            contract->name = group.name + " " + std::to_string(s);
            contracts.push_back(std::move(contract));
        }
    }
    m.expirationGroups = std::move(groups);
    m.optionContracts = std::move(contracts);
    return m;
}

// A cache holding the routes and instruments of the transfer, not yet built.
// What the symbols of a transfer read: a directory over its cache. The cache
// holds the symbols and they the environment, so the directory holds the
// cache weakly.
std::shared_ptr<SymbolEnvironment> environmentOver(const std::shared_ptr<DataCache>& cache) {
    const auto read = [weak = std::weak_ptr<DataCache>(cache), empty = std::make_shared<DataCache>()] {
        auto held = weak.lock();
        return held ? held : empty;
    };
    auto environment = std::make_shared<SymbolEnvironment>();
    environment->setDirectory(std::make_shared<DataCacheDirectory>(read, read));
    return environment;
}

struct Transfer {
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<SymbolBox> box = std::make_shared<SymbolBox>(
        cache, StoreContext::standalone(cache, symbolBuildingQueues().tradeQueue().shared_from_this(),
                                        nullptr, environmentOver(cache)));

    Transfer() {
        auto user = std::make_shared<UserMessage>();
        user->serverTimeZone = "Europe/Berlin";
        cache->user.set(user);
        RouteMessage quotes;
        quotes.routeID = 1;
        quotes.name = "QUOTES";
        quotes.quoteRouteID = 1;
        quotes.tradeMode = VendorTradeMode(1);
        box->processRouteMessage(quotes);
        RouteMessage trade = quotes;
        trade.routeID = 2;
        trade.name = "TRADE";
        trade.tradeMode = VendorTradeMode(2);
        box->processRouteMessage(trade);
        for (int i = 1; i <= kBuiltInstruments; ++i) {
            box->processInstrumentMessage(instrument(i), false);
        }
    }
};

// Posts a task to "trade_queue" every millisecond, as the quote store's
// deliveries arrive, and keeps the longest wait from post to run.
class QuoteProbe {
public:
    QuoteProbe()
        : thread_([this] {
              while (!stop_.load()) {
                  const auto posted = std::chrono::steady_clock::now();
                  pending_.fetch_add(1);
                  symbolBuildingQueues().tradeQueue().async([this, posted] {
                      const auto waited = std::chrono::steady_clock::now() - posted;
                      const auto us = std::chrono::duration_cast<std::chrono::microseconds>(waited).count();
                      std::int64_t seen = longest_.load();
                      while (us > seen && !longest_.compare_exchange_weak(seen, us)) {
                      }
                      pending_.fetch_sub(1);
                  });
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    ~QuoteProbe() { stop(); }

    // Stops posting and waits for the posted tasks to run.
    void stop() {
        stop_.store(true);
        if (thread_.joinable()) {
            thread_.join();
        }
        while (pending_.load() != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    QuoteProbe(const QuoteProbe&) = delete;
    QuoteProbe& operator=(const QuoteProbe&) = delete;

    double longestMilliseconds() const { return static_cast<double>(longest_.load()) / 1000.0; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> pending_{0};
    std::atomic<std::int64_t> longest_{0};
    std::thread thread_;
};

struct BuildRun {
    double seconds = 0;
    double longestQuoteWaitMs = 0;
};

BuildRun buildOnTradeQueue(SymbolBox& box) {
    BuildRun run;
    auto probe = std::make_unique<QuoteProbe>();
    const auto start = std::chrono::steady_clock::now();
    std::promise<void> published;
    symbolBuildingQueues().tradeQueue().async(
        [&] { box.buildAllSymbolsAside([&published] { published.set_value(); }); });
    published.get_future().wait();
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The item that published lets go of the store before the caller drops
    // the cache, so that no queue frees the symbols.
    symbolBuildingQueues().tradeQueue().sync([] {});
    SymbolBox::buildQueue().sync([] {});
    probe->stop();
    run.longestQuoteWaitMs = probe->longestMilliseconds();
    return run;
}

void BM_BuildAllSymbols(benchmark::State& state) {
    // The bench's session: what the symbols read of the settings.
    const Session session;
    // The peak is a high-water mark: the first build shows what a build adds.
    long growth = 0;
    double longestWait = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto transfer = std::make_unique<Transfer>();
        const long before = buildingPeakResidentKiB();
        state.ResumeTiming();
        const BuildRun run = buildOnTradeQueue(*transfer->box);
        state.SetIterationTime(run.seconds);
        state.PauseTiming();
        longestWait = std::max(longestWait, run.longestQuoteWaitMs);
        state.counters["longest_quote_wait_ms"] = longestWait;
        const auto symbols = transfer->cache->symbolsDictionary.get()->count();
        if (symbols != static_cast<std::size_t>(kBuiltInstruments - kUnderliers +
                                                kUnderliers * kExpirations * kStrikes)) {
            state.SkipWithError("unexpected symbol count");
        }
        state.counters["symbols"] = static_cast<double>(symbols);
        state.counters["peak_rss_MiB"] = static_cast<double>(buildingPeakResidentKiB()) / 1024.0;
        growth = std::max(growth, buildingPeakResidentKiB() - before);
        state.counters["build_rss_growth_MiB"] = static_cast<double>(growth) / 1024.0;
        transfer.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildAllSymbols)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RebuildAllSymbolsUnchanged(benchmark::State& state) {
    const Session session;
    Transfer transfer;
    buildOnTradeQueue(*transfer.box);
    double longestWait = 0;
    for (auto _ : state) {
        const BuildRun run = buildOnTradeQueue(*transfer.box);
        state.SetIterationTime(run.seconds);
        longestWait = std::max(longestWait, run.longestQuoteWaitMs);
    }
    state.counters["longest_quote_wait_ms"] = longestWait;
    state.counters["peak_rss_MiB"] = static_cast<double>(buildingPeakResidentKiB()) / 1024.0;
}
BENCHMARK(BM_RebuildAllSymbolsUnchanged)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The anchor: as many minimal records, each made and filed under its id.
struct MinimalSymbol {
    std::int64_t tradableID = 0;
    std::string name;
};

void BM_AnchorFileMinimalSymbols(benchmark::State& state) {
    constexpr int kSymbols = kBuiltInstruments - kUnderliers + kUnderliers * kExpirations * kStrikes;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::unordered_map<std::int64_t, std::shared_ptr<const MinimalSymbol>> index;
        index.reserve(kSymbols);
        for (int i = 0; i < kSymbols; ++i) {
            auto symbol = std::make_shared<MinimalSymbol>();
            symbol->tradableID = i;
            symbol->name = "SYM" + std::to_string(i) + " E0 00";
            index.emplace(i, std::move(symbol));
        }
        benchmark::DoNotOptimize(index.size());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_AnchorFileMinimalSymbols)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

namespace quantelo {

const std::vector<bench::RatioPair> kSymbolBuildingRatios = {
    {"BM_BuildAllSymbols/iterations:3/manual_time", "BM_AnchorFileMinimalSymbols/iterations:3/manual_time"},
    {"BM_RebuildAllSymbolsUnchanged/iterations:3/manual_time",
     "BM_AnchorFileMinimalSymbols/iterations:3/manual_time"},
};

} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kSymbolBuildingRatios)
