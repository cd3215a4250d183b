// Conversion of received raw values into protocol enumeration cases: the decoders
// do this for every enumerated field of every message.

#include "protocol/AccountEnums.h"
#include "protocol/KXEBusinessReject.h"
#include "protocol/KXPanelId.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using namespace quantelo;

// Both ends count, so -5 to 115 makes 121 raw values. They are built before the timed loop, which
// leaves filling the vector out of the measurement.
template <class E>
void convertRange(benchmark::State& state, std::int64_t lo, std::int64_t hi) {
    std::vector<std::int64_t> raws;
    for (auto r = lo; r <= hi; ++r)
        raws.push_back(r);
    for (auto _ : state) {
        int found = 0;
        // has_value() adds 1 for a converted value and 0 for a rejected one; handing the sum to
        // DoNotOptimize keeps the compiler from dropping the conversions.
        for (auto r : raws)
            found += fromRaw<E>(r).has_value();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(raws.size()));
}

void BM_BusinessRejectFromRaw(benchmark::State& state) { convertRange<KXEBusinessReject>(state, -10, 700); }
void BM_PanelIdFromRaw(benchmark::State& state) { convertRange<KXPanelId>(state, -5, 115); }
void BM_AccountOperationTypeFromRaw(benchmark::State& state) {
    convertRange<AccountOperationType>(state, -3, 110);
}

void BM_ExternalFieldFromText(benchmark::State& state) {
    const std::string_view texts[] = {"ca_demo_mode", "CA_URL", "unknown_field", ""};
    for (auto _ : state)
        for (auto t : texts)
            benchmark::DoNotOptimize(fromRaw<AccountExternalFieldType>(t));
    // The 4 is the number of entries in texts, written by hand, so it must change with that array
    // or the reported rate per item is off.
    state.SetItemsProcessed(state.iterations() * 4);
}

BENCHMARK(BM_BusinessRejectFromRaw);
BENCHMARK(BM_PanelIdFromRaw);
BENCHMARK(BM_AccountOperationTypeFromRaw);
BENCHMARK(BM_ExternalFieldFromText);

} // namespace
