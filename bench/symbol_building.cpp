// The symbol store's build at the end of an initial transfer: 50,000
// instruments, 1,000 of them option underliers with 10 expirations of 50
// strikes each (500,000 option contracts), on a trading route quoted through a
// quote-only route. The build runs on "trade_queue", where it holds up quote
// delivery while it lasts. Reports the wall time of the first build and of a
// rebuild that changes nothing, and the process's peak resident memory.

#include "cache/DataCache.h"
#include "cache/DataCacheDirectory.h"
#include "cache/SymbolBox.h"
#include "foundation/concurrency/GlobalQueues.h"
#include "messages/InstrumentMessages.h"
#include "messages/LogonMessage.h"
#include "messages/RouteMessages.h"
#include "platform/SerialQueue.h"
#include "session/Session.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace {

using namespace quantelo;

constexpr int kInstruments = 50'000;
constexpr int kUnderliers = 1'000;
constexpr int kExpirations = 10;
constexpr int kStrikes = 50;
constexpr std::int64_t kMarch2027 = 1805497200000;

long peakResidentKiB() {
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
struct Transfer {
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<SymbolBox> box = std::make_shared<SymbolBox>(cache);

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
        for (int i = 1; i <= kInstruments; ++i) {
            box->processInstrumentMessage(instrument(i), false);
        }
    }
};

double buildOnTradeQueue(SymbolBox& box) {
    const auto start = std::chrono::steady_clock::now();
    GlobalQueues::shared().tradeQueue().sync([&] { box.buildAllSymbols(); });
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_BuildAllSymbols(benchmark::State& state) {
    SessionShared();
    // The peak is a high-water mark: the first build shows what a build adds.
    long growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto transfer = std::make_unique<Transfer>();
        InstrumentDirectory::install(std::make_shared<DataCacheDirectory>(
            [cache = transfer->cache] { return cache; }, [cache = transfer->cache] { return cache; }));
        const long before = peakResidentKiB();
        state.ResumeTiming();
        state.SetIterationTime(buildOnTradeQueue(*transfer->box));
        state.PauseTiming();
        const auto symbols = transfer->cache->symbolsDictionary.get()->count();
        if (symbols !=
            static_cast<std::size_t>(kInstruments - kUnderliers + kUnderliers * kExpirations * kStrikes)) {
            state.SkipWithError("unexpected symbol count");
        }
        state.counters["symbols"] = static_cast<double>(symbols);
        state.counters["peak_rss_MiB"] = static_cast<double>(peakResidentKiB()) / 1024.0;
        growth = std::max(growth, peakResidentKiB() - before);
        state.counters["build_rss_growth_MiB"] = static_cast<double>(growth) / 1024.0;
        transfer.reset();
        InstrumentDirectory::install(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildAllSymbols)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RebuildAllSymbolsUnchanged(benchmark::State& state) {
    SessionShared();
    Transfer transfer;
    InstrumentDirectory::install(std::make_shared<DataCacheDirectory>(
        [cache = transfer.cache] { return cache; }, [cache = transfer.cache] { return cache; }));
    buildOnTradeQueue(*transfer.box);
    for (auto _ : state) {
        state.SetIterationTime(buildOnTradeQueue(*transfer.box));
    }
    state.counters["peak_rss_MiB"] = static_cast<double>(peakResidentKiB()) / 1024.0;
    InstrumentDirectory::install(nullptr);
}
BENCHMARK(BM_RebuildAllSymbolsUnchanged)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
