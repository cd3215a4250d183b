// The instrument lookup tree's filter over 50,000 symbols (equities, futures
// with their continuous contracts, option chains straight under their
// instrument and on dated underliers): applyFilter with a three-letter text on
// every instrument node, next to the anchor, a std::stable_sort of the same
// 50,000 display names with the same search-match comparison. Goal: at most
// 2x the anchor and under 20 ms. Also the colouring of the 10 rows a
// keystroke shows (highlightedName), goal under 1 ms.

#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "lookup/highlight/SearchTextHighlight.h"
#include "lookup/tree/FilteredInstrument.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr int kSymbols = 50'000;
const std::string kSearch = "ABC";

std::shared_ptr<const Instrument> instrumentOf(std::int32_t id, KXInstrumentType type) {
    auto instrument = std::make_shared<Instrument>();
    instrument->instrumentID = id;
    instrument->type = type;
    instrument->tradingEx = "XCME";
    return instrument;
}

// A display name of letters from the number, some of them holding "ABC".
std::string nameOf(int index) {
    std::string name;
    int rest = index;
    for (int i = 0; i < 4; ++i) {
        name += static_cast<char>('A' + rest % 26);
        rest /= 26;
    }
    if (index % 37 == 0) {
        name.insert(static_cast<std::size_t>(index % 3), "ABC");
    }
    return name + std::to_string(index % 100);
}

struct Tree {
    std::vector<std::unique_ptr<FilteredInstrument>> nodes;
    std::vector<std::string> names;
};

const Tree& tree() {
    static const Tree* made = [] {
        auto* built = new Tree;
        const auto route = std::make_shared<Route>();
        route->routeID = 7;
        int made = 0;
        std::int32_t instrumentID = 1;
        std::int64_t tradable = 1;
        const auto add = [&](const std::shared_ptr<const Instrument>& instrument, SymbolID id,
                             const std::function<void(SymbolInfo::Fields&)>& adjust) {
            SymbolInfo::Fields fields;
            fields.symbolID = id;
            fields.instrument = instrument;
            fields.route = route;
            fields.defaultSymbol = nameOf(made);
            fields.defaultFullSymbolName = fields.defaultSymbol + ":X";
            adjust(fields);
            auto symbol = std::make_shared<const SymbolInfo>(std::move(fields), instrument->instrumentID);
            if (built->nodes.empty() || built->nodes.back()->instrumentID != instrument->instrumentID) {
                built->nodes.push_back(std::make_unique<FilteredInstrument>(
                    instrument->instrumentID, symbol->symbol(), symbol->overview(), symbol));
            }
            built->nodes.back()->addSymbol(symbol, nullptr);
            built->names.push_back(symbol->symbol());
            ++made;
        };
        // 20,000 equities, one node each.
        for (int i = 0; i < 20'000; ++i) {
            add(instrumentOf(instrumentID++, KXInstrumentType::equities), SymbolID(7, tradable++),
                [](auto&) {});
        }
        // 500 futures of 19 dated contracts and the continuous one: 10,000.
        for (int i = 0; i < 500; ++i) {
            const auto futures = instrumentOf(instrumentID++, KXInstrumentType::futures);
            add(futures, SymbolID(7, tradable, true, futures->instrumentID),
                [](auto& f) { f.maturityDate = 0; });
            for (int c = 0; c < 19; ++c) {
                add(futures, SymbolID(7, tradable++), [c](auto& f) { f.maturityDate = 1000 * (19 - c); });
            }
        }
        // 100 option chains of 10 series × 20 strikes: 20,000; half on dated underliers.
        for (int i = 0; i < 100; ++i) {
            const auto options = instrumentOf(instrumentID++, KXInstrumentType::options);
            for (int s = 0; s < 10; ++s) {
                const std::int64_t contract = tradable + 100'000;
                for (int k = 0; k < 20; ++k) {
                    add(options, SymbolID(7, tradable++), [&](auto& f) {
                        f.contractID = contract;
                        f.maturityDate = 1000 * (10 - s);
                        f.strikePrice = 100 + 5 * (k / 2);
                        f.optionType =
                            k % 2 == 0 ? SymbolOptionType::putVanilla : SymbolOptionType::callVanilla;
                        f.optionSerrie = "S" + std::to_string(s);
                        if (i % 2 == 1) {
                            f.underlierDate = 5000;
                            f.underlierContractTradableID = 900'000 + s % 3;
                            f.underlier = "UND" + std::to_string(s % 3);
                        }
                    });
                }
            }
        }
        return built;
    }();
    return *made;
}

void BM_LookupTreeApplyFilter(benchmark::State& state) {
    const Tree& built = tree();
    for (auto _ : state) {
        for (const auto& node : built.nodes) {
            node->applyFilter(kSearch);
        }
        benchmark::DoNotOptimize(built.nodes.front()->hitCount());
    }
    state.counters["symbols"] = static_cast<double>(built.names.size());
}
BENCHMARK(BM_LookupTreeApplyFilter)->Unit(benchmark::kMillisecond);

void BM_StableSortDisplayNames(benchmark::State& state) {
    const Tree& built = tree();
    std::vector<std::string> names;
    for (auto _ : state) {
        state.PauseTiming();
        names = built.names;
        state.ResumeTiming();
        std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return compareSearchMatch(a, b, kSearch) < 0;
        });
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_StableSortDisplayNames)->Unit(benchmark::kMillisecond);

void BM_HighlightedNameTenRows(benchmark::State& state) {
    bench::widgetBenchApplication();
    std::vector<QString> rows;
    for (int i = 0; i < 10; ++i) {
        rows.push_back(QString::fromStdString(tree().names[static_cast<std::size_t>(i * 37)] + " Corp."));
    }
    const QString typed = QStringLiteral("abc");
    for (auto _ : state) {
        for (const QString& row : rows) {
            benchmark::DoNotOptimize(highlightedName(row, typed));
        }
    }
}
BENCHMARK(BM_HighlightedNameTenRows)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kRatios = {
    {"BM_LookupTreeApplyFilter", "BM_StableSortDisplayNames"},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kRatios)
