// The instrument lookup tree's filter over 50,000 symbols (equities, futures
// with their continuous contracts, option chains straight under their
// instrument and on dated underliers): applyFilter with a three-letter text on
// every instrument node, next to the anchor, a std::stable_sort of the same
// 50,000 display names with the same search-match comparison. Goal: at most
// 2x the anchor and under 20 ms. Also the colouring of the 10 rows a
// keystroke shows (highlightedName), goal under 1 ms.
//
// The lookup window's side: a rebuild over 100,000 cache symbols for the text
// "EU" (the filters, the tree, its filter and the outline's first reload and
// opening) next to a hand-written loop of the same tests appending to a
// vector, goal at most 1.5x and under 100 ms; and one scroll step of 40
// two-line rows (each cell filled: texts, highlight, widths, layout) next to
// 40 rows of plain labels given the same texts, goal at most 1.5x and under
// 16.7 ms.

#include "cache/DataCache.h"
#include "controls/inputs/FilterView.h"
#include "controls/inputs/KXTextEdit.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "lookup/highlight/SearchTextHighlight.h"
#include "lookup/suggest/InstrumentSuggestions.h"
#include "lookup/tree/FilteredExchange.h"
#include "lookup/tree/FilteredInstrument.h"
#include "lookup/tree/FilteredInstrumentGroup.h"
#include "lookup/tree/FilteredInstrumentType.h"
#include "lookup/tree/InstrumentAttributedTextCellView.h"
#include "lookup/window/InstrumentLookupViewController.h"
#include "tables/small/KXOutlineView.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <benchmark/benchmark.h>

#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr int kLookupTreeSymbols = 50'000;
// Both the tree filter and the anchor's comparison use this text, so they must keep sharing it for
// the ratio to mean anything.
const std::string kSearch = "ABC";

// Every call makes a new instrument. Symbols that belong together must be given the one pointer
// that a single call returned, as the futures and option loops do.
std::shared_ptr<const Instrument> instrumentOf(std::int32_t id, KXInstrumentType type) {
    auto instrument = std::make_shared<Instrument>();
    instrument->instrumentID = id;
    instrument->type = type;
    instrument->tradingEx = "XCME";
    return instrument;
}

// A display name of letters from the number, some of them holding "ABC".
std::string lookupTreeNameOf(int index) {
    // The letters are the number in base 26, lowest digit first. Every 37th name gets "ABC" at
    // position 0, 1 or 2, so matches occur both at the start and inside: index 37 gives "LBAA",
    // then "LABCBAA", then "LABCBAA37". A few other names spell it by themselves, such as index
    // 1378, "ABCA78".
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

// The names hold one entry per symbol in the order of adding, 50,000 in all, while the nodes hold
// one entry per instrument: 20,000 equities, 500 futures and 100 option chains, 20,600 together.
struct Tree {
    std::vector<std::unique_ptr<FilteredInstrument>> nodes;
    std::vector<std::string> names;
};

const Tree& tree() {
    // Built on the first call and kept until the process ends, so every benchmark that asks for it
    // gets the same nodes.
    static const Tree* made = [] {
        auto* built = new Tree;
        const auto route = std::make_shared<Route>();
        route->routeID = 7;
        // Counts the symbols added so far and picks each one's name. It is separate from the outer
        // pointer of the same name.
        int made = 0;
        std::int32_t instrumentID = 1;
        std::int64_t tradable = 1;
        // Adds one symbol, opening a new node when the instrument differs from that of the last
        // node. Only the last node is looked at, so all symbols of an instrument must be added one
        // after another; coming back to an earlier instrument would give it a second node.
        const auto add = [&](const std::shared_ptr<const Instrument>& instrument, SymbolID id,
                             const std::function<void(SymbolInfo::Fields&)>& adjust) {
            SymbolInfo::Fields fields;
            fields.symbolID = id;
            fields.instrument = instrument;
            fields.route = route;
            fields.defaultSymbol = lookupTreeNameOf(made);
            fields.defaultFullSymbolName = fields.defaultSymbol + ":X";
            // The caller's changes go in after the common values and before the symbol is built,
            // since the fields are moved into a const symbol on the next line.
            adjust(fields);
            auto symbol = std::make_shared<const SymbolInfo>(std::move(fields), instrument->instrumentID);
            if (built->nodes.empty() || built->nodes.back()->instrumentID != instrument->instrumentID) {
                built->nodes.push_back(std::make_unique<FilteredInstrument>(
                    instrument->instrumentID, symbol->symbol(), symbol->overview(), symbol));
            }
            // Runs for the first symbol of a node too: the constructor call above receives it, and
            // it is still added here like the others.
            built->nodes.back()->addSymbol(symbol, nullptr);
            built->names.push_back(symbol->symbol());
            ++made;
        };
        // 20,000 equities, one node each.
        for (int i = 0; i < 20'000; ++i) {
            // A new instrument ID on every pass means that each equity opens its own node.
            add(instrumentOf(instrumentID++, KXInstrumentType::equities), SymbolID(7, tradable++),
                [](auto&) {});
        }
        // 500 futures of 19 dated contracts and the continuous one: 10,000.
        for (int i = 0; i < 500; ++i) {
            const auto futures = instrumentOf(instrumentID++, KXInstrumentType::futures);
            // The continuous contract does not advance the tradable number, so the first dated
            // contract is given the same one. The two IDs differ in the flag and the instrument ID
            // passed here.
            add(futures, SymbolID(7, tradable, true, futures->instrumentID),
                [](auto& f) { f.maturityDate = 0; });
            for (int c = 0; c < 19; ++c) {
                // Maturities arrive latest first, from 19000 for c = 0 down to 1000 for c = 18, so
                // the contracts are not added in date order.
                add(futures, SymbolID(7, tradable++), [c](auto& f) { f.maturityDate = 1000 * (19 - c); });
            }
        }
        // 100 option chains of 10 series × 20 strikes: 20,000; half on dated underliers.
        for (int i = 0; i < 100; ++i) {
            const auto options = instrumentOf(instrumentID++, KXInstrumentType::options);
            for (int s = 0; s < 10; ++s) {
                // Taken once per series, before the strikes advance the tradable number, so the 20
                // options of a series share one contract ID and the next series gets another.
                const std::int64_t contract = tradable + 100'000;
                for (int k = 0; k < 20; ++k) {
                    // Capturing by reference works because add calls this function before it
                    // returns, while the loop variables still have their values.
                    add(options, SymbolID(7, tradable++), [&](auto& f) {
                        f.contractID = contract;
                        f.maturityDate = 1000 * (10 - s);
                        // The integer division puts a put and a call on each strike: k = 6 and k =
                        // 7 both give 100 + 5 * 3 = 115. The 20 options therefore cover ten
                        // strikes, from 100 to 145.
                        f.strikePrice = 100 + 5 * (k / 2);
                        f.optionType =
                            k % 2 == 0 ? SymbolOptionType::putVanilla : SymbolOptionType::callVanilla;
                        f.optionSerrie = "S" + std::to_string(s);
                        // Odd chains get a dated underlier. Their ten series share three of them
                        // by s % 3, so series 0, 3, 6 and 9 all sit on "UND0".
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
            // The tree is const here, but its nodes are reached through pointers and do change.
            // From the second iteration on, the filter runs on nodes that have already been
            // filtered with the same text.
            node->applyFilter(kSearch);
        }
        benchmark::DoNotOptimize(built.nodes.front()->hitCount());
    }
    state.counters["symbols"] = static_cast<double>(built.names.size());
}
BENCHMARK(BM_LookupTreeApplyFilter)->Unit(benchmark::kMillisecond);

// The anchor orders the same names with the same match comparison, but as one flat list and
// without any nodes.
void BM_StableSortDisplayNames(benchmark::State& state) {
    const Tree& built = tree();
    std::vector<std::string> names;
    for (auto _ : state) {
        state.PauseTiming();
        // Restores the unsorted order before each sort. The clock is stopped, so unlike the sort
        // this copy is not counted.
        names = built.names;
        state.ResumeTiming();
        std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            // A negative result puts a before b; a result of zero leaves the two in their original
            // order, because the sort is stable.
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
        // Steps of 37 pick names that had "ABC" inserted, so every row has something to highlight.
        // The second row, for example, comes from name 37, "LABCBAA37".
        rows.push_back(QString::fromStdString(tree().names[static_cast<std::size_t>(i * 37)] + " Corp."));
    }
    // Typed in lower case while the names are in capitals, so a highlight depends on matching
    // without regard to case.
    const QString typed = QStringLiteral("abc");
    for (auto _ : state) {
        for (const QString& row : rows) {
            // One iteration covers all ten rows, so the reported time is for the ten together and
            // not for one.
            benchmark::DoNotOptimize(highlightedName(row, typed));
        }
    }
}
BENCHMARK(BM_HighlightedNameTenRows)->Unit(benchmark::kMicrosecond);

// The lookup window over a cache of 100,000 symbols: equities and forex on
// eight exchanges in 20 groups; about one in 40 names holds "EU".
constexpr int kCacheSymbols = 100'000;
const char* const kExchanges[] = {"NASDAQ", "NYSE", "LSE", "XETRA", "FX", "CME", "EUREX", "TSE"};

// Puts "EU" after the first letter of every 40th name: index 40 turns from "OBAA40" into
// "OEUBAA40". The inserted text is never at the start, but some names spell it there by
// themselves, such as index 524, "EUAA24".
std::string cacheNameOf(int index) {
    std::string name = lookupTreeNameOf(index);
    if (index % 40 == 0) {
        name.insert(1, "EU");
    }
    return name;
}

// The cache is built on the first call and shared by the rebuild, the hand-written loop and both
// scroll benchmarks, so they all search the same symbols. No accounts are put into it.
const std::shared_ptr<DataCache>& lookupCache() {
    static const auto cache = [] {
        auto made = std::make_shared<DataCache>();
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        const auto route = std::make_shared<Route>();
        route->routeID = 7;
        std::set<std::string> exchanges;
        for (int i = 0; i < kCacheSymbols; ++i) {
            auto instrument = std::make_shared<Instrument>();
            instrument->instrumentID = i + 1;
            // An index divisible by 40 is also divisible by 5, 8 and 20. All names with an
            // inserted "EU" therefore belong to forex instruments on NASDAQ in group 0, and only
            // names that spell it by themselves spread over the other branches.
            instrument->type = i % 5 == 0 ? KXInstrumentType::forex : KXInstrumentType::equities;
            instrument->tradingEx = kExchanges[i % 8];
            instrument->instrumentGroupID = i % 20;
            // Fills the second text of a row, which the scroll benchmarks show under the name.
            instrument->overview = "Company " + std::to_string(i) + " plc";
            instrument->countryID = 225;
            exchanges.insert(instrument->tradingEx);
            SymbolInfo::Fields fields;
            fields.symbolID = SymbolID(7, i + 1, false, i + 1);
            fields.instrument = instrument;
            fields.route = route;
            fields.defaultSymbol = cacheNameOf(i);
            fields.defaultFullSymbolName = fields.defaultSymbol;
            auto symbol = std::make_shared<const SymbolInfo>(std::move(fields), instrument->instrumentID);
            symbols->setValue(symbol, symbol->symbolID());
        }
        made->symbolsDictionary.set(symbols);
        made->availableExchanges.set(exchanges);
        made->availableInstrumentTypes.set({KXInstrumentType::forex, KXInstrumentType::equities});
        return made;
    }();
    return cache;
}

// Sets the window up once, with its size, its visibility and the search text, and then times only
// the repeated rebuild for that unchanged text.
void BM_LookupRebuildForText(benchmark::State& state) {
    bench::widgetBenchApplication();
    InstrumentLookupServices services;
    services.dataCache = lookupCache();
    InstrumentLookupViewController lookup(services, InstrumentLookupType::multiSelect);
    lookup.resize(560, 520);
    lookup.show();
    lookup.filterView->searchField()->setText("EU");
    // Stopped after the text is set, so that the rebuilds come from the direct calls below and not
    // from the timer.
    lookup.textFilterTimer()->stop();
    for (auto _ : state) {
        lookup.rebuildTree();
        benchmark::DoNotOptimize(lookup.mainFilteredObject().symbolIDs.size());
    }
    // Can be compared with the counter of the same name in the hand-written loop, to see whether
    // both kept the same symbols.
    state.counters["found"] = static_cast<double>(lookup.mainFilteredObject().symbolIDs.size());
}
BENCHMARK(BM_LookupRebuildForText)->Unit(benchmark::kMillisecond);

void BM_HandLoopForText(benchmark::State& state) {
    const auto symbols = lookupCache()->symbolsDictionary.get()->allValues();
    // The sets hold every type and exchange that occurs in the cache, so these two tests are paid
    // for but reject nothing. The text alone decides what is kept.
    const std::set<KXInstrumentType> types{KXInstrumentType::forex, KXInstrumentType::equities};
    const std::set<std::string> exchanges(std::begin(kExchanges), std::end(kExchanges));
    const std::string upper = "EU";
    std::vector<const SymbolInfo*> kept;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so after the first iteration the appends need no
        // new memory.
        kept.clear();
        for (const auto& symbol : symbols) {
            // A null symbol yields a null instrument, and the test below checks that first, before
            // anything is read through either pointer.
            const Instrument* instrument = symbol ? symbol->instrument().get() : nullptr;
            if (instrument == nullptr || !types.contains(instrument->type) ||
                !exchanges.contains(instrument->tradingEx) || !symbolMatchesSearch(*symbol, upper)) {
                continue;
            }
            // Plain pointers are enough, as the static cache goes on owning the symbols.
            kept.push_back(symbol.get());
        }
        benchmark::DoNotOptimize(kept.data());
    }
    state.counters["found"] = static_cast<double>(kept.size());
}
BENCHMARK(BM_HandLoopForText)->Unit(benchmark::kMillisecond);

constexpr int kLookupTreeScrollRows = 40;

// The instrument nodes of the lookup's tree, every one of them.
std::vector<FilteredObject*> instrumentNodes(InstrumentLookupViewController& lookup) {
    std::vector<FilteredObject*> nodes;
    // Walks down exchange, type and group, and gathers the children of every group. The pointers
    // still belong to the lookup's tree, so callers fetch them after their last rebuildTree and
    // use them only while the lookup lives.
    for (auto* exchange : lookup.mainFilteredObject().sortedArray) {
        for (auto* type : exchange->sortedArray) {
            for (auto* group : type->sortedArray) {
                nodes.insert(nodes.end(), group->sortedArray.begin(), group->sortedArray.end());
            }
        }
    }
    return nodes;
}

void BM_LookupScrollStepRows(benchmark::State& state) {
    bench::widgetBenchApplication();
    InstrumentLookupServices services;
    services.dataCache = lookupCache();
    // Gives a delay of 15 to every seventh instrument ID and 0 to the rest, so the cells are
    // filled for both cases.
    services.quoteDelay = [](const SymbolID& id) {
        return id.instrumentID() % 7 == 0 ? std::int64_t{15} : 0;
    };
    InstrumentLookupViewController lookup(services, InstrumentLookupType::multiSelect);
    lookup.filterView->searchField()->setText("EU");
    lookup.textFilterTimer()->stop();
    lookup.rebuildTree();
    const std::vector<FilteredObject*> nodes = instrumentNodes(lookup);
    QWidget window;
    // Forty rows of 40 pixels make the window 1,600 high, so every cell lies inside it.
    window.resize(480, kLookupTreeScrollRows * 40);
    std::vector<InstrumentAttributedTextCellView*> cells;
    for (int row = 0; row < kLookupTreeScrollRows; ++row) {
        // The window owns the cells as their parent. It is declared after the lookup and so goes
        // first, taking the cells with it while the lookup still exists.
        auto* cell = new InstrumentAttributedTextCellView(&window);
        cell->setGeometry(0, row * 40, 480, 40);
        cells.push_back(cell);
    }
    window.show();
    std::size_t first = 0;
    for (auto _ : state) {
        // One step: every row on screen shows the node one further down.
        for (int row = 0; row < kLookupTreeScrollRows; ++row) {
            // The remainder starts over at the first node when the end is passed, so the loop can
            // run for any number of steps. It needs at least one node, which the search text has
            // to provide.
            lookup.configure(cells[static_cast<std::size_t>(row)], nodes[(first + row) % nodes.size()]);
        }
        // Moving on by one gives each cell a different node from the step before, as in real
        // scrolling, instead of the same texts again.
        ++first;
    }
}
BENCHMARK(BM_LookupScrollStepRows)->Unit(benchmark::kMicrosecond);

// Builds the same filtered tree only to take its texts. The timed part sets them on three labels
// per row, with no highlighting and no measuring of widths.
void BM_PlainLabelScrollStepRows(benchmark::State& state) {
    bench::widgetBenchApplication();
    InstrumentLookupServices services;
    services.dataCache = lookupCache();
    InstrumentLookupViewController lookup(services, InstrumentLookupType::multiSelect);
    lookup.filterView->searchField()->setText("EU");
    lookup.textFilterTimer()->stop();
    lookup.rebuildTree();
    std::vector<std::array<QString, 3>> texts;
    for (FilteredObject* node : instrumentNodes(lookup)) {
        // The cast relies on instrumentNodes returning only the level below the groups, where the
        // nodes are instruments.
        const auto* instrument = static_cast<FilteredInstrument*>(node);
        texts.push_back({QString::fromStdString(instrument->name),
                         QString::fromStdString(instrument->overview.value_or("")),
                         QString::fromStdString(instrument->exchange)});
    }
    QWidget window;
    window.resize(480, kLookupTreeScrollRows * 40);
    std::vector<std::array<QLabel*, 3>> rows;
    for (int row = 0; row < kLookupTreeScrollRows; ++row) {
        rows.push_back({new QLabel(&window), new QLabel(&window), new QLabel(&window)});
        // The name and the exchange share the upper line and the overview lies below them, 18 and
        // 16 pixels high within a row of 40.
        rows.back()[0]->setGeometry(36, row * 40, 200, 18);
        rows.back()[1]->setGeometry(36, row * 40 + 18, 300, 16);
        rows.back()[2]->setGeometry(236, row * 40, 150, 18);
    }
    window.show();
    std::size_t first = 0;
    for (auto _ : state) {
        for (int row = 0; row < kLookupTreeScrollRows; ++row) {
            const auto& shown = texts[(first + row) % texts.size()];
            for (int part = 0; part < 3; ++part) {
                rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(part)]->setText(
                    shown[static_cast<std::size_t>(part)]);
            }
        }
        ++first;
    }
}
BENCHMARK(BM_PlainLabelScrollStepRows)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quantelo

// Each entry names the measured benchmark, its anchor and the highest ratio from the goals. The
// limits in milliseconds are not part of this table, and BM_HighlightedNameTenRows has no anchor
// and therefore no entry.
const std::vector<quantelo::bench::RatioPair> kLookupTreeRatios = {
    {"BM_LookupTreeApplyFilter", "BM_StableSortDisplayNames", 2},
    {"BM_LookupRebuildForText", "BM_HandLoopForText", 1.5},
    {"BM_LookupScrollStepRows", "BM_PlainLabelScrollStepRows", 1.5},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kLookupTreeRatios)
