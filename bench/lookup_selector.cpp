// The instrument selector's list of every visible instrument and the lookup
// window's opening, over 50,000 symbols and 20 accounts. reloadAvailableSymbols
// (visibility through the accounts, then name order) next to the anchor, a
// QCollator sort of the same 50,000 full names: goal at most 2x the anchor.
// Opening the lookup window (tree build and first filter; closing it is not
// timed): goal under 200 ms.

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "lookup/SelectInstrumentView.h"
#include "lookup/window/InstrumentLookupViewController.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QCollator>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// The symbol count is also the modulus in lookupSelectorNameOf, so a different value changes the
// names as well as their number.
constexpr int kLookupSelectorSymbols = 50'000;
constexpr int kLookupSelectorAccounts = 20;

// Gives every index below 50,000 its own name, in an order unlike the index order, so the sorts
// start from shuffled input. 7919 shares no factor with 50,000, so no two indexes get the same
// remainder. The letters are that remainder in base 26, lowest digit first: index 1 gives 7919,
// which is 15, 18, 11, 0, so the name is "PSLA1".
std::string lookupSelectorNameOf(int index) {
    std::string name;
    int rest = index * 7919 % kLookupSelectorSymbols;
    for (int i = 0; i < 4; ++i) {
        name += static_cast<char>('A' + rest % 26);
        rest /= 26;
    }
    return name + std::to_string(index % 100);
}

// Builds the cache on the first call and returns the same one afterwards, so all benchmarks here
// read the same symbols. The callers touch it before their timed loops, which keeps the build out
// of the measurements.
const std::shared_ptr<DataCache>& lookupSelectorCache() {
    static const auto made = [] {
        auto data = std::make_shared<DataCache>();
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        const KXInstrumentType types[] = {KXInstrumentType::equities, KXInstrumentType::forex,
                                          KXInstrumentType::cfdEquities, KXInstrumentType::indices};
        const std::string exchanges[] = {"NASDAQ", "NYSE", "LSE", "XETRA", "FX"};
        std::set<std::string> available;
        std::set<KXInstrumentType> availableTypes;
        for (int i = 0; i < kLookupSelectorSymbols; ++i) {
            auto instrument = std::make_shared<Instrument>();
            instrument->instrumentID = i + 1;
            instrument->type = types[i % 4];
            instrument->tradingEx = exchanges[i % 5];
            instrument->instrumentGroupID = i % 40;
            available.insert(instrument->tradingEx);
            availableTypes.insert(instrument->type);
            auto route = std::make_shared<Route>();
            route->routeID = 7;
            SymbolInfo::Fields fields;
            // IDs start at 1 and differ for each symbol, so no dictionary entry replaces another
            // and all 50,000 stay.
            fields.symbolID = SymbolID(7, i + 1, false, i + 1);
            fields.instrument = instrument;
            fields.route = route;
            fields.defaultSymbol = lookupSelectorNameOf(i);
            fields.defaultFullSymbolName = lookupSelectorNameOf(i);
            auto symbol = std::make_shared<SymbolInfo>(std::move(fields), i + 1);
            symbols->setValue(symbol, symbol->symbolID());
        }
        // The dictionary and both sets are filled completely before they are handed to the cache.
        data->symbolsDictionary.set(symbols);
        data->availableExchanges.set(available);
        data->availableInstrumentTypes.set(availableTypes);
        // Only the last account sees everything, so most symbols try all 20.
        for (int a = 0; a < kLookupSelectorAccounts; ++a) {
            auto account = std::make_shared<Account>();
            account->accountID = a + 1;
            // Every account allows route 7, the route of all the symbols, so the route never rules
            // a symbol out and the instrument group decides.
            account->rules.visibilityRoutes = {7};
            // The symbols' groups run from 0 to 39, while the first 19 accounts name groups 1000
            // to 1018, so none of those can match. The account with a equal to 19 gets kAllID.
            account->rules.visibilityInstrumentGroup = {
                a == kLookupSelectorAccounts - 1 ? AccountRules::kAllID : 1000 + a};
            data->accountsDictionary.setValue(account, a + 1);
        }
        return data;
    }();
    return made;
}

void BM_ReloadAvailableSymbols(benchmark::State& state) {
    bench::widgetBenchApplication();
    lookupSelectorCache(); // made once, outside the timing
    InstrumentSelectorServices services;
    services.dataCache = [] { return lookupSelectorCache(); };
    SelectInstrumentView view(services);
    for (auto _ : state) {
        // The same view is reloaded each time, so its construction is not in the result.
        view.reloadAvailableSymbols();
        benchmark::DoNotOptimize(view.allAvailableObjects().data());
    }
    // Shows how many symbols passed the visibility test. The anchor sorts all 50,000 names, so the
    // ratio compares equal amounts only while this count is the same.
    state.counters["symbols"] = static_cast<double>(view.allAvailableObjects().size());
}
BENCHMARK(BM_ReloadAvailableSymbols)->Unit(benchmark::kMillisecond);

void BM_CollatorSortOfTheNames(benchmark::State& state) {
    std::vector<QString> names;
    for (const auto& symbol : lookupSelectorCache()->symbolsDictionary.get()->allValues()) {
        // Converted ahead of the loop, so the anchor is not charged for making the strings.
        names.push_back(QString::fromStdString(symbol->fullSymbolName()));
    }
    QCollator collator;
    for (auto _ : state) {
        // A fresh copy gives every iteration the unsorted order again; sorting the same vector
        // twice would time sorted input. The copy itself counts in the time.
        std::vector<QString> sorted = names;
        std::stable_sort(sorted.begin(), sorted.end(), collator);
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK(BM_CollatorSortOfTheNames)->Unit(benchmark::kMillisecond);

void BM_OpenLookupWindow(benchmark::State& state) {
    bench::widgetBenchApplication();
    lookupSelectorCache(); // made once, outside the timing
    for (auto _ : state) {
        InstrumentLookupServices services;
        services.dataCache = lookupSelectorCache();
        // The window is built anew each time, because a second use of the same one would not
        // measure opening.
        auto lookup =
            std::make_unique<InstrumentLookupViewController>(services, InstrumentLookupType::multiSelect);
        benchmark::DoNotOptimize(lookup.get());
        // Closing the window (freeing its tree) is not part of opening it.
        state.PauseTiming();
        // The reset has to stand between the pause and the resume. Left to the end of the scope,
        // the destructor would run with the clock on.
        lookup.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenLookupWindow)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quantelo

// The strings repeat the registered benchmark names, measured one first and anchor second, so a
// renamed function must be renamed here too. The 200 ms goal for opening the window has no entry,
// as it has no anchor.
const std::vector<quantelo::bench::RatioPair> kLookupSelectorRatios = {
    {"BM_ReloadAvailableSymbols", "BM_CollatorSortOfTheNames", 2},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kLookupSelectorRatios)
