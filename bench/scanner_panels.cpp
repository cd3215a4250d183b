// The scanner panels' work per delivery, each next to an anchor that does the
// same by hand in the same run:
// (1) the queue's part: 2,000 gainers rows filtered by name, exchange and
//     range, stably sorted by change and cut to the top 100, against a hand
//     loop of the same tests and std::stable_sort (goal ≤ 1.3×); the high and
//     low list's cut of 2,000 rows to 100 beside it;
// (2) the main thread's part: 100 row items made, set into the table and
//     drawn, against 100 prebuilt rows of a plain row item set into the same
//     table and drawn, with the same 100 rows' texts drawn by hand from new
//     strings, each line laid out once (goal ≤ 1.5×, under 16.7 ms);
// (3) 10,000 look-ups of a row's instrument, half kept from before and half
//     found through two mapped routes, against the same dictionary look-ups
//     by hand (goal ≤ 1.3×).

#include "cache/AlgorithmSymbol.h"
#include "cache/DataCache.h"
#include "info/scanners/GainersLosersListTableAdapter.h"
#include "info/scanners/GainersLosersRowItem.h"
#include "info/scanners/GainersLosersRows.h"
#include "info/scanners/HighLowRows.h"
#include "instruments/SymbolInfo.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include "BenchRatios.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStaticText>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

QApplication& scannerPanelsApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static auto* app = [] {
        auto* made = new QApplication(argc, argv);
        installColorThemeReader([] { return ColorTheme::light; });
        ColorManager::applyTheme(ColorTheme::light);
        return made;
    }();
    return *app;
}

using Infos = gainersLosersRows::Infos;

// 2,000 rows of two names, three exchanges and two ranges, changes spread around 0.
Infos deliveredRows() {
    Infos rows;
    rows.reserve(2000);
    const char* exchanges[] = {"SIM", "XET", "NASDAQ"};
    for (int index = 0; index < 2000; ++index) {
        auto row = std::make_shared<AlgorithmInfo>(31, SymbolID(1, 10000 + index));
        row->algorithmName = index % 10 == 0 ? "Other" : "Top movers";
        row->instrumentName = "I";
        row->instrumentName += std::to_string(index);
        row->mdExchangeName = exchanges[index % 3];
        row->changeInPercent = ((index * 7919) % 2001 - 1000) / 100.0;
        row->lastPrice = 100.0 + index;
        row->algorithmTop = 100;
        row->priority = static_cast<std::uint64_t>((index * 104729) % 5000);
        rows.push_back(std::move(row));
    }
    return rows;
}

const GainersLosersChoices& choices() {
    static const GainersLosersChoices made = [] {
        GainersLosersChoices chosen;
        chosen.algorithmName = "Top movers";
        chosen.checkedExchanges = {"SIM", "NASDAQ"};
        return chosen;
    }();
    return made;
}

void BM_GainersQueueCut(benchmark::State& state) {
    const Infos rows = deliveredRows();
    for (auto _ : state) {
        auto kept = gainersLosersRows::keptRows(rows, {}, choices(), GainersLosersSide::gainers);
        benchmark::DoNotOptimize(kept.data());
    }
}
BENCHMARK(BM_GainersQueueCut);

void BM_HandWrittenGainersCut(benchmark::State& state) {
    const Infos rows = deliveredRows();
    const GainersLosersChoices& chosen = choices();
    for (auto _ : state) {
        Infos kept;
        kept.reserve(rows.size());
        for (const auto& row : rows) {
            if (row->algorithmName == chosen.algorithmName &&
                chosen.checkedExchanges.contains(row->mdExchangeName) && row->timeRange == chosen.timeRange) {
                kept.push_back(row);
            }
        }
        const auto top = static_cast<std::size_t>(kept.front()->algorithmTop);
        if (kept.size() > top) {
            std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
                return a->changeInPercent.value_or(0) > b->changeInPercent.value_or(0);
            });
            kept.resize(top);
        }
        benchmark::DoNotOptimize(kept.data());
    }
}
BENCHMARK(BM_HandWrittenGainersCut);

void BM_HighLowQueueCut(benchmark::State& state) {
    const Infos rows = deliveredRows();
    const std::set<std::string> exchanges{"SIM", "NASDAQ"};
    const HighLowChoices chosen;
    for (auto _ : state) {
        auto kept = highLowRows::keptRows(rows, chosen, exchanges, HighLowSide::lows, nullptr);
        benchmark::DoNotOptimize(kept.data());
    }
}
BENCHMARK(BM_HighLowQueueCut);

void BM_HandWrittenHighLowCut(benchmark::State& state) {
    const Infos rows = deliveredRows();
    const std::set<std::string> exchanges{"SIM", "NASDAQ"};
    for (auto _ : state) {
        Infos kept;
        kept.reserve(rows.size());
        for (const auto& row : rows) {
            if (exchanges.contains(row->mdExchangeName)) {
                kept.push_back(row);
            }
        }
        if (kept.size() > 100) {
            std::stable_sort(kept.begin(), kept.end(),
                             [](const auto& a, const auto& b) { return a->priority > b->priority; });
            kept.resize(100);
        }
        benchmark::DoNotOptimize(kept.data());
    }
}
BENCHMARK(BM_HandWrittenHighLowCut);

// A gainers table as the panel holds it, drawn into an image of its size.
struct DrawnTable {
    DrawnTable() {
        ScannerCellServices cells;
        auto cache = std::make_shared<DataCache>();
        cells.dataCache = [cache] { return cache; };
        adapter = std::make_shared<GainersLosersListTableAdapter>(cells, false);
        adapter->setUp(false);
        table.setAdapter(adapter);
        table.setShowTotal(false);
        table.resize(400, 2200);
        kept = deliveredRows();
        kept.resize(100);
    }
    void draw() {
        QCoreApplication::sendPostedEvents();
        table.render(&page);
    }
    // Before any widget.
    QApplication& app = scannerPanelsApplication();
    std::shared_ptr<GainersLosersListTableAdapter> adapter;
    QuickTable table;
    Infos kept;
    QImage page{400, 2200, QImage::Format_ARGB32_Premultiplied};
};

void BM_GainersMainThreadPart(benchmark::State& state) {
    DrawnTable drawn;
    for (auto _ : state) {
        std::vector<RowItemPtr> items;
        items.reserve(drawn.kept.size());
        for (const auto& info : drawn.kept) {
            items.push_back(RowItem::make<GainersLosersRowItem>(&drawn.adapter->columnsDictionary, info));
        }
        drawn.table.setRows(std::move(items), true);
        drawn.draw();
    }
}
BENCHMARK(BM_GainersMainThreadPart)->Unit(benchmark::kMillisecond);

// The anchor: 100 prebuilt rows of a plain row item set into the same table
// and drawn, then the texts the gainers rows show drawn by hand into the same
// page from new strings (as a delivery brings them), each line laid out once
// and found again by its text.
void BM_PrebuiltRowsIntoTable(benchmark::State& state) {
    DrawnTable drawn;
    std::vector<RowItemPtr> prebuilt;
    for (const auto& info : drawn.kept) {
        prebuilt.push_back(RowItem::make<RowItem>(&drawn.adapter->columnsDictionary, info));
    }
    struct Column {
        std::shared_ptr<ColumnItem> column;
        double x = 0;
    };
    std::vector<Column> columns;
    double x = 0;
    for (const auto& column : drawn.adapter->columnsDictionary.orderedColumns()) {
        if (!column->hidden) {
            columns.push_back({column, x});
            x += column->width;
        }
    }
    // What each gainers row's cells show, read once from the rows themselves.
    std::vector<std::vector<std::string>> texts;
    for (const auto& info : drawn.kept) {
        const auto row = RowItem::make<GainersLosersRowItem>(&drawn.adapter->columnsDictionary, info);
        auto& rowTexts = texts.emplace_back();
        for (const Column& column : columns) {
            const auto cell = row->cellItem(*column.column);
            rowTexts.push_back(cell && cell->stringValue() ? *cell->stringValue() : std::string());
        }
    }
    QHash<QString, QStaticText> laidOut;
    std::size_t drawnTexts = 0;
    for (auto _ : state) {
        drawn.table.setRows(prebuilt, true);
        drawn.draw();
        QPainter painter(&drawn.page);
        painter.setFont(drawn.table.font());
        painter.setPen(Qt::black);
        drawnTexts = 0;
        for (std::size_t row = 0; row < texts.size(); ++row) {
            for (std::size_t column = 0; column < columns.size(); ++column) {
                const std::string delivered = texts[row][column];
                if (delivered.empty()) {
                    continue;
                }
                const QString text = QString::fromStdString(delivered);
                auto found = laidOut.find(text);
                if (found == laidOut.end()) {
                    QStaticText line(text);
                    line.setTextFormat(Qt::PlainText);
                    line.prepare(painter.transform(), painter.font());
                    found = laidOut.insert(text, line);
                }
                painter.drawStaticText(QPointF(columns[column].x + 4, 22.0 * static_cast<double>(row) + 4),
                                       *found);
                ++drawnTexts;
            }
        }
    }
    state.counters["texts"] = static_cast<double>(drawnTexts);
}
BENCHMARK(BM_PrebuiltRowsIntoTable)->Unit(benchmark::kMillisecond);

// 10,000 rows: the even ones found before, the odd ones named on route 9,
// which the cache maps to routes 8 (no symbols) and 1 (the symbol).
struct LookUps {
    LookUps() {
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        for (int index = 0; index < 10000; ++index) {
            const SymbolID id(1, 20000 + index);
            auto symbol = std::make_shared<SymbolInfo>(
                SymbolInfo::make("S" + std::to_string(index), std::nullopt, id, index));
            symbols->setValue(symbol, symbol->symbolID());
            auto row = std::make_shared<AlgorithmInfo>(40, index % 2 == 0 ? id : SymbolID(9, 20000 + index));
            if (index % 2 == 0) {
                row->resolvedSymbolID.keep(symbol->symbolID());
            }
            rows.push_back(std::move(row));
        }
        cache.symbolsDictionary.set(symbols);
        cache.routeByInfoRouteDictionary.set({{9, {8, 1}}});
    }
    // The odd rows are looked for again each pass.
    void forget() {
        for (std::size_t index = 1; index < rows.size(); index += 2) {
            rows[index]->resolvedSymbolID = KeptOnce<SymbolID>();
        }
    }
    DataCache cache;
    std::vector<std::shared_ptr<AlgorithmInfo>> rows;
};

void BM_AlgorithmSymbolIDs(benchmark::State& state) {
    LookUps lookUps;
    for (auto _ : state) {
        lookUps.forget();
        std::int64_t sum = 0;
        for (const auto& row : lookUps.rows) {
            sum += algorithmSymbolID(*row, lookUps.cache).tradableID();
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_AlgorithmSymbolIDs);

void BM_HandWrittenSymbolIDs(benchmark::State& state) {
    LookUps lookUps;
    for (auto _ : state) {
        lookUps.forget();
        std::int64_t sum = 0;
        for (const auto& row : lookUps.rows) {
            if (const auto kept = row->resolvedSymbolID.get()) {
                sum += kept->tradableID();
                continue;
            }
            const auto symbols = lookUps.cache.symbolsDictionary.get();
            SymbolID found = row->infoSymbolID;
            if (const auto own = symbols->valueForKey(row->infoSymbolID).value_or(nullptr)) {
                found = own->symbolID();
            } else {
                const auto routes = lookUps.cache.routeByInfoRouteDictionary.read(
                    [&](const auto& all) { return all.at(row->infoSymbolID.routeID()); });
                for (const std::int32_t route : routes) {
                    if (const auto mapped =
                            symbols->valueForKey(SymbolID(route, row->infoSymbolID.tradableID(), false, -1))
                                .value_or(nullptr)) {
                        found = mapped->symbolID();
                        row->resolvedSymbolID.keep(found);
                        break;
                    }
                }
            }
            sum += found.tradableID();
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_HandWrittenSymbolIDs);

const std::vector<bench::RatioPair> kScannerPanelsRatios = {
    {"BM_GainersQueueCut", "BM_HandWrittenGainersCut", 1.3},
    {"BM_HighLowQueueCut", "BM_HandWrittenHighLowCut"},
    {"BM_GainersMainThreadPart", "BM_PrebuiltRowsIntoTable", 1.5},
    {"BM_AlgorithmSymbolIDs", "BM_HandWrittenSymbolIDs", 1.3},
};

} // namespace
} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kScannerPanelsRatios)
