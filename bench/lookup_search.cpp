// The instrument selector's local search of a four-letter text over 50,000
// instruments (5,000 of them option contracts under 100 underliers), building
// and ordering its rows, next to the anchor: a plain QString::contains loop
// over the same 50,000 names and descriptions. Goal: at most 2x the anchor and
// under 20 ms a keystroke. The account lookup's tree over 10,000 accounts in
// 200 groups: goal under 50 ms.

#include "accounts/Account.h"
#include "accounts/AssetType.h"
#include "accounts/UserGroup.h"
#include "cache/DataCache.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "lookup/SelectInstrumentView.h"
#include "lookup/accounts/AccountLookupTree.h"
#include "messages/LogonMessage.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// The first kOptions of the kSymbols entries are option contracts, which gives each underlier
// 5,000 / 100 = 50 of them.
constexpr int kSymbols = 50'000;
constexpr int kOptions = 5'000;
constexpr int kUnderliers = 100;
// Lower case while the data spells Alpha, so a match depends on ignoring case. The cache gives
// such a description to 1,000 option contracts and 900 other symbols.
const QString kText = QStringLiteral("alph");

// 7919 shares no factor with 50,000, so each index below kSymbols gets a different rest. Index
// 5000 leaves 45,000, whose base-26 digits, lowest first, are 20, 14, 14 and 2: UOOC, followed by
// 0. The fourth letter can't pass C, so no name made here contains kText.
std::string nameOf(int index) {
    std::string name;
    int rest = index * 7919 % kSymbols;
    for (int i = 0; i < 4; ++i) {
        name += static_cast<char>('A' + rest % 26);
        rest /= 26;
    }
    return name + std::to_string(index % 100);
}

const std::shared_ptr<DataCache>& cache() {
    // Made on the first call and then shared, so the search and its anchor work on the same
    // symbols.
    static const auto made = [] {
        auto data = std::make_shared<DataCache>();
        data->user.set(std::make_shared<UserMessage>());
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        auto route = std::make_shared<Route>();
        route->routeID = 7;
        std::vector<std::shared_ptr<const Instrument>> optionInstruments;
        for (int u = 0; u < kUnderliers; ++u) {
            auto instrument = std::make_shared<Instrument>();
            // These ids start at 100,000, while the other instruments take 5,001 to 50,000, so the
            // two kinds don't collide.
            instrument->instrumentID = 100'000 + u;
            instrument->type = KXInstrumentType::options;
            instrument->tradingEx = "CBOE";
            instrument->overview = u % 5 == 0 ? "Alpha index options" : "Index options";
            optionInstruments.push_back(instrument);
        }
        for (int i = 0; i < kSymbols; ++i) {
            SymbolInfo::Fields fields;
            fields.route = route;
            if (i < kOptions) {
                const int underlier = i % kUnderliers;
                // Underlier, series and strike together are unique for each contract: i = 1234
                // gives underlier 34, series 12 % 5 = 2 and strike 100 + 2 * 5 = 110. Strikes run
                // from 100 to 145.
                const int series = (i / kUnderliers) % 5;
                fields.instrument = optionInstruments[static_cast<std::size_t>(underlier)];
                fields.symbolID = SymbolID(7, 500'000 + i, false, 100'000 + underlier);
                fields.underlierContractTradableID = 900'000 + underlier;
                fields.underlier = "U" + std::to_string(underlier);
                fields.optionSerrie = "S" + std::to_string(series);
                // The LL keeps the product out of int, which series 1 would already overflow at
                // 2,592,000,000.
                fields.maturityDate = 1'800'000'000'000 + series * 86'400'000LL * 30;
                fields.strikePrice = 100 + (i / (kUnderliers * 5)) * 5;
                fields.optionType = i % 2 == 0 ? SymbolOptionType::callVanilla : SymbolOptionType::putVanilla;
                fields.defaultFullSymbolName = "U" + std::to_string(underlier) + " " + std::to_string(i);
                fields.defaultOverview = std::string(fields.instrument->overview);
            } else {
                auto instrument = std::make_shared<Instrument>();
                instrument->instrumentID = i + 1;
                instrument->type = i % 2 == 0 ? KXInstrumentType::equities : KXInstrumentType::forex;
                instrument->tradingEx = "NASDAQ";
                fields.instrument = instrument;
                fields.symbolID = SymbolID(7, i + 1, false, i + 1);
                fields.defaultFullSymbolName = nameOf(i);
                // One in fifty holds the text in its description.
                fields.defaultOverview = (i % 50 == 0 ? "Alpha Holdings " : "Holdings ") + std::to_string(i);
            }
            fields.defaultSymbol = fields.defaultFullSymbolName;
            // Read before fields is moved from, so the id doesn't depend on what the move leaves
            // behind.
            const auto instrumentID = fields.symbolID.instrumentID();
            auto symbol = std::make_shared<SymbolInfo>(std::move(fields), instrumentID);
            symbols->setValue(symbol, symbol->symbolID());
        }
        data->symbolsDictionary.set(symbols);
        return data;
    }();
    return made;
}

void BM_LocalSearchBuildingRows(benchmark::State& state) {
    // Has to come before the view is made, since Qt needs its application object before any
    // widget.
    bench::widgetBenchApplication();
    cache(); // made once, outside the timing
    InstrumentSelectorServices services;
    services.dataCache = [] { return cache(); };
    // Not shown: the rows are built and ordered, no pop-up is drawn.
    SelectInstrumentView view(services);
    for (auto _ : state) {
        // The same text is searched on each pass and the rows are read straight after the call, so
        // the timing covers what search does before it returns.
        view.search(kText);
        benchmark::DoNotOptimize(view.baseObjects().data());
    }
    state.counters["rows"] = static_cast<double>(view.baseObjects().size());
}
BENCHMARK(BM_LocalSearchBuildingRows)->Unit(benchmark::kMillisecond);

void BM_ContainsLoopAnchor(benchmark::State& state) {
    std::vector<QString> names;
    std::vector<QString> descriptions;
    for (const auto& symbol : cache()->symbolsDictionary.get()->allValues()) {
        // Both texts are converted to QString ahead of the loop, so the anchor times the
        // comparisons alone. The two vectors share one index per symbol.
        names.push_back(QString::fromStdString(symbol->fullSymbolName()));
        descriptions.push_back(QString::fromStdString(symbol->overview().value_or("")));
    }
    for (auto _ : state) {
        int hits = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // The description is examined only if the name didn't match, so a symbol counts once
            // at most.
            if (names[i].contains(kText, Qt::CaseInsensitive) ||
                descriptions[i].contains(kText, Qt::CaseInsensitive)) {
                ++hits;
            }
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_ContainsLoopAnchor)->Unit(benchmark::kMillisecond);

void BM_AccountTreeBuild(benchmark::State& state) {
    AccountLookupSource source;
    // Group ids start at 1, so the 0 given to the first twenty names no group of this set. For g =
    // 25 the id is 26 and the parent 1 + 5 = 6.
    for (int g = 0; g < 200; ++g) {
        // Twenty top groups of nine subgroups each.
        source.groups[g + 1] =
            std::make_shared<UserGroup>("Group " + std::to_string(g), g + 1, g < 20 ? 0 : 1 + g % 20);
    }
    const auto usd = std::make_shared<AssetType>("USD");
    const auto eur = std::make_shared<AssetType>("EUR");
    for (int a = 0; a < 10'000; ++a) {
        auto account = std::make_shared<Account>();
        account->accountID = a + 1;
        // The products modulo 10,000 don't repeat, so names are unique but arrive unsorted: Acc0,
        // Acc7919, Acc5838.
        account->name = "Acc" + std::to_string((a * 7919) % 10'000);
        account->groupID = 1 + a % 200;
        // Three consecutive accounts share a user; the last, 9999, is alone with user 3333.
        account->userID = a / 3;
        account->userLogin = "user" + std::to_string(a / 3);
        account->accountVisibilityFlag = a % 50 == 0 ? 5 : 1;
        auto asset = std::make_shared<AssetAccount>();
        asset->assetType = a % 7 == 0 ? eur : usd;
        account->currentAsset = asset;
        source.accounts.push_back(account);
    }
    for (auto _ : state) {
        // The tree is built afresh from an unchanged source and destroyed at the end of each pass,
        // so the timing includes its teardown.
        auto tree = AccountLookupTree::build(source, AccountLookupSubType::all, "", "Linked accounts");
        benchmark::DoNotOptimize(tree.entryPoint.get());
    }
}
BENCHMARK(BM_AccountTreeBuild)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quantelo

// The names must match the registered benchmarks. The account tree has no anchor and so isn't
// listed.
const std::vector<quantelo::bench::RatioPair> kLookupSearchRatios = {
    {"BM_LocalSearchBuildingRows", "BM_ContainsLoopAnchor", 2},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kLookupSearchRatios)
