// Option chain rows of an expiration: the first build, and the cached read
// that checks every contract for a change before handing out the rows.

#include "messages/ExpirationDateGroup.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace quantelo;

ExpirationDateGroup makeExpiration(int strikes) {
    ExpirationDateGroup expiration;
    std::int64_t key = 0;
    for (int i = 0; i < strikes; ++i) {
        for (auto type : {SymbolOptionType::callVanilla, SymbolOptionType::putVanilla}) {
            auto contract = std::make_shared<OptionContractGroup>();
            contract->strikePrice = 100.0 - i * 0.5; // descending against the keys
            contract->optionType = type;
            expiration.optionContractDictionary[++key] = contract;
        }
    }
    return expiration;
}

void BM_StrikeLayersBuild(benchmark::State& state) {
    const auto source = makeExpiration(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        ExpirationDateGroup expiration = source; // never read: no chain cached yet
        state.ResumeTiming();
        benchmark::DoNotOptimize(expiration.strikeLayers());
    }
}
BENCHMARK(BM_StrikeLayersBuild)->Arg(20)->Arg(200);

void BM_StrikeLayersCached(benchmark::State& state) {
    auto expiration = makeExpiration(static_cast<int>(state.range(0)));
    (void)expiration.strikeLayers();
    for (auto _ : state) {
        benchmark::DoNotOptimize(expiration.strikeLayers());
    }
}
BENCHMARK(BM_StrikeLayersCached)->Arg(20)->Arg(200);

} // namespace
