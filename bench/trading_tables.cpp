// The positions and working-orders tables under a stream of changes: 10,000
// positions (2,000 of them with a sub-position) and 10,000 working orders,
// each table in its own window offscreen. 1,000 changes a second arrive as
// the valuation and the quote store publish them (P/L and current price):
// each frame applies its 17 changes through updateRow (the totals follow
// each changed row) and paints. The anchor is a plain QTableView over a
// QAbstractTableModel that emits dataChanged for the same cells and sums the
// same columns. Goals: frame p99 under 16 ms, at most 1.5x the anchor's
// frame time, the totals pass under 5 ms; a whole loadRows of 10,000 rows
// under 100 ms. Each frame run reports median and p99 frame times
// (milliseconds); the anchor also its summing time. The totals pass over all
// rows, as a reload runs it, is measured on its own.

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"
#include "tables/engine/view/QuickTable.h"
#include "trading/Position.h"
#include "trading/orders/WorkingOrdersTableAdapter.h"
#include "trading/positions/PositionsTableAdapter.h"

#include "BenchRatios.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace quantelo {
namespace {

constexpr int kTradingTablesRows = 10000;
// Positions with ids 1 to 2,000 get one sub-position each; see makePosition.
constexpr int kSubPositions = 2000;
constexpr int kTradingTablesFrames = 120;
// 1,000 changes a second at 60 frames a second.
constexpr int kTradingTablesChangesPerFrame = 17;
constexpr int kTradingTablesWidth = 1400;
constexpr int kTradingTablesHeight = 600;
// A fixed moment in milliseconds rather than the current time, so the created dates come out the
// same in each run.
constexpr std::int64_t kTradingTablesNow = 1'766'000'000'000;

// QApplication keeps references to argc and argv, so both must live as long as it does, hence the
// statics. The application is created on the first call and never deleted, which avoids tearing it
// down during static destruction. Benchmarks call this before they create a widget.
QApplication& tradingTablesBenchApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

using Clock = std::chrono::steady_clock;

double tradingTablesMillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count() * 1000;
}

// The session's data: one USD account, 20 instruments, the positions and orders.
struct TradingData {
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<Account> account = std::make_shared<Account>();
    std::vector<std::shared_ptr<SymbolInfo>> symbols;

    // The symbols come before the positions and orders, because makePosition and makeOrder index
    // the list with id % 20 and need its 20 entries in place.
    TradingData() {
        auto usd = std::make_shared<AssetType>("USD");
        usd->assetID = 1;
        cache->assetTypeByNameDictionary.setValue(usd, "USD");
        account->accountID = 1;
        account->name = "Main";
        account->rules.serverCurrency = "USD";
        auto holding = std::make_shared<AssetAccount>();
        holding->assetID = 1;
        holding->assetType = usd;
        // The key repeats the holding's assetID, which is also the USD asset type's assetID.
        account->assetAccounts[1] = holding;
        account->currentAsset = holding;
        cache->setMainUsersAccount(account);
        for (int index = 0; index < 20; ++index) {
            auto instrument = std::make_shared<Instrument>();
            instrument->type = KXInstrumentType::forex;
            instrument->tradingEx = "FX";
            SymbolInfo::Fields fields;
            fields.instrument = instrument;
            fields.defaultTickGroup = VariableTickGroup(0, 0.0001, 0.0001);
            auto symbol = std::make_shared<SymbolInfo>(fields);
            symbol->setDefaultFullSymbolName("SYM" + std::to_string(index));
            symbols.push_back(symbol);
        }
        for (int id = 1; id <= kTradingTablesRows; ++id) {
            cache->positionsDictionary.setValue(makePosition(id, 0), id);
            cache->ordersDictionary.setValue(makeOrder(id, 0), id);
        }
    }

    // Builds a new position from id and step alone, so equal arguments give equal figures. Only
    // currentPrice, grossPnL and netPnL depend on step. A later step therefore looks like a quote
    // and valuation change to the same position.
    std::shared_ptr<const Position> makePosition(std::int64_t id, int step) const {
        auto position = std::make_shared<Position>();
        position->positionID = id;
        position->account = account;
        position->accountID = account->accountID;
        position->setSymbol(symbols[static_cast<std::size_t>(id % 20)]);
        position->operationType = id % 3 == 0 ? MarketOperationType::sell : MarketOperationType::buy;
        position->setAmount(Decimal(static_cast<std::int64_t>(1 + id % 7)));
        position->createdDate = dateFromMilliseconds(kTradingTablesNow - id * 1000);
        position->openPrice = 1.1;
        position->currentPrice = 1.1 + 0.0001 * ((id + step) % 50);
        // Runs from -100 to 99. For id 3, step 0 gives 21 - 100 = -79 and step 60 gives 81 - 100 =
        // -19.
        position->grossPnL = static_cast<double>((id * 7 + step) % 200) - 100;
        position->netPnL = position->grossPnL - 1;
        position->commission = 1;
        position->swap = 0.5;
        position->exposure = 1000;
        position->positionValueAccCurr = 1000;
        if (id <= kSubPositions) {
            // The copy is taken once the figures are set, so the sub-position repeats them, and
            // before the map gets its entry, so it has no sub-position of its own. Adding 10,000
            // to the id keeps 10,001 to 12,000 clear of the top-level ids.
            auto sub = std::make_shared<Position>(Position::initCopy(*position));
            sub->positionID = id + kTradingTablesRows;
            sub->superPositionID = id;
            position->subPositions[sub->positionID] = sub;
        }
        return position;
    }

    std::shared_ptr<const Order> makeOrder(std::int64_t id, int step) const {
        auto order = std::make_shared<Order>();
        order->orderID = id;
        order->account = account;
        order->accountID = account->accountID;
        order->setSymbol(symbols[static_cast<std::size_t>(id % 20)]);
        order->operationType = id % 2 == 0 ? MarketOperationType::sell : MarketOperationType::buy;
        order->orderType = OrderType::limit;
        order->validity = OrderValidity::gtc;
        order->setAmount(Decimal(static_cast<std::int64_t>(1 + id % 5)));
        // The only field that follows step: for id 10, step 0 gives 1.1010 and step 5 gives
        // 1.1015. After 50 steps the price repeats.
        order->setPrice(Decimal::fromDouble(1.1 + 0.0001 * ((id + step) % 50)));
        order->createdDate = dateFromMilliseconds(kTradingTablesNow - id * 1000);
        return order;
    }

    TradingTableContext context() const {
        TradingTableContext context;
        // The lambda holds its own shared pointer to the cache, so the context stays usable
        // without a reference to this TradingData.
        context.dataCache = [cache = cache] { return std::shared_ptr<const DataCache>(cache); };
        // One rate for any pair of currencies, so conversion leaves amounts unchanged.
        context.crossRate = [](const std::string&, const std::string&) { return 1.0; };
        // The quote store's price: the order's own price stands for it here.
        context.orderCurrentPrice =
            [](const Order& order) -> std::pair<std::optional<double>, std::optional<int>> {
            return {order.priceDouble(), 1};
        };
        return context;
    }
};

// Built once and shared by the table benchmarks. The frame runs overwrite records in it, so a
// later benchmark starts from the figures an earlier one left. The number of records stays the
// same, since only existing ids are written.
TradingData& tradingData() {
    static auto* data = new TradingData();
    return *data;
}

// Both lists hold milliseconds in the order measured, until report sorts them.
struct TradingTablesFrameTimes {
    std::vector<double> frames;
    std::vector<double> totals;
};

// Sorts the lists in place, so the frame order is lost afterwards. At least one frame must have
// been recorded, because the median is read without a check for an empty list.
void report(benchmark::State& state, TradingTablesFrameTimes& times) {
    std::sort(times.frames.begin(), times.frames.end());
    std::sort(times.totals.begin(), times.totals.end());
    state.counters["median_ms"] = times.frames[times.frames.size() / 2];
    // With 2 iterations of 120 frames there are 240 times: the median is entry 120 and the p99 is
    // entry 240 * 99 / 100 = 237 of the sorted list, counted from 0.
    state.counters["p99_ms"] =
        times.frames[std::min(times.frames.size() - 1, times.frames.size() * 99 / 100)];
    // Only the anchor times its summing separately. For the two tables the list is empty and these
    // counters are left out.
    if (!times.totals.empty()) {
        state.counters["totals_ms"] = times.totals[times.totals.size() / 2];
        state.counters["totals_p99_ms"] =
            times.totals[std::min(times.totals.size() - 1, times.totals.size() * 99 / 100)];
    }
}

// One table's frames: changes stored, rows updated by id (totals following), paint.
template <typename Adapter, typename Store>
void runTableFrames(benchmark::State& state, Store store) {
    // Must come before the QuickTable below, since a widget needs an existing QApplication.
    tradingTablesBenchApplication();
    TradingData& data = tradingData();
    auto adapter = std::make_shared<Adapter>(data.context());
    adapter->setUp(true);
    QuickTable table;
    table.setAdapter(adapter);
    table.setShowTotal(true);
    table.setRows(adapter->arrayRowItems.toVector(), false);
    QCoreApplication::sendPostedEvents();
    table.resize(kTradingTablesWidth, kTradingTablesHeight);
    table.layoutColumns();
    QImage image(kTradingTablesWidth, kTradingTablesHeight, QImage::Format_ARGB32_Premultiplied);
    // A first paint outside the timing, so that one-time work done on the first render does not
    // count as a frame.
    table.render(&image);
    TradingTablesFrameTimes times;
    int step = 0;
    for (auto _ : state) {
        double total = 0;
        for (int frame = 0; frame < kTradingTablesFrames; ++frame) {
            std::vector<std::int64_t> ids;
            for (int change = 0; change < kTradingTablesChangesPerFrame; ++change) {
                ++step;
                // 7919 shares no factor with 10,000, so ids are scattered over the table and none
                // repeats within 10,000 steps. Step 1 gives id 7,920 and step 2 gives 5,839. A run
                // takes 2 * 120 * 17 = 4,080 steps, so each change hits a different row.
                const std::int64_t id = 1 + (static_cast<std::int64_t>(step) * 7919) % kTradingTablesRows;
                store(data, id, step);
                ids.push_back(id);
            }
            // The clock starts after the new records are built and stored, so the frame time
            // covers the table's work and not the making of test data.
            const auto start = Clock::now();
            std::vector<RowItemPtr> rows;
            for (const std::int64_t id : ids) {
                const auto change = adapter->updateRow(id);
                // updateRow reads the record that store has just put in the cache, so the store
                // loop has to finish first. A change without a row is passed over and not handed
                // to the table.
                if (change.row) {
                    rows.push_back(change.row);
                }
            }
            // The totals follow each changed row (updateRow and the refresh).
            table.reloadRowsIfNeeded(rows);
            // Delivers what the update posted to the event queue now, so that work falls inside
            // this frame and is done before the paint.
            QCoreApplication::sendPostedEvents();
            table.render(&image);
            const double ms = tradingTablesMillisecondsSince(start);
            times.frames.push_back(ms);
            total += ms / 1000;
        }
        // Reports the sum of the frame times in seconds, the unit SetIterationTime takes. It has
        // effect only with UseManualTime on the registration, and it leaves out the time spent in
        // store.
        state.SetIterationTime(total);
    }
    report(state, times);
}

void BM_PositionsTableFrames(benchmark::State& state) {
    runTableFrames<PositionsTableAdapter>(state, [](TradingData& data, std::int64_t id, int step) {
        data.cache->positionsDictionary.setValue(data.makePosition(id, step), id);
    });
}
// UseManualTime and the fixed iteration count both become part of the reported name, as
// "/iterations:2/manual_time". The ratio table at the end spells these names out, so changing
// either setting here means changing them there.
BENCHMARK(BM_PositionsTableFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_WorkingOrdersTableFrames(benchmark::State& state) {
    runTableFrames<WorkingOrdersTableAdapter>(state, [](TradingData& data, std::int64_t id, int step) {
        data.cache->ordersDictionary.setValue(data.makeOrder(id, step), id);
    });
}
BENCHMARK(BM_WorkingOrdersTableFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// The whole totals pass over the 10,000 rows shown, as a filter change or a
// sort runs it (argument 0: over the rows of the last pass), and as it runs
// after a whole loadRows (argument 1: every row new, its figures read again).
template <typename Adapter>
void runTotalsPass(benchmark::State& state) {
    tradingTablesBenchApplication();
    auto adapter = std::make_shared<Adapter>(tradingData().context());
    adapter->setUp(true);
    // One pass before the loop, so that with argument 0 no timed pass is the adapter's first.
    adapter->updateTotals();
    const bool afterLoad = state.range(0) != 0;
    for (auto _ : state) {
        if (afterLoad) {
            // Loading is kept out of the timing: with argument 1 the figure still covers
            // calculateTotals alone, only over freshly loaded rows.
            state.PauseTiming();
            adapter->loadRows();
            state.ResumeTiming();
        }
        adapter->calculateTotals(adapter->filteredArrayRowItems, *adapter->totalRowItem);
        benchmark::DoNotOptimize(adapter->totalRowItem.get());
    }
}

void BM_PositionsTotalsPass(benchmark::State& state) { runTotalsPass<PositionsTableAdapter>(state); }
BENCHMARK(BM_PositionsTotalsPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WorkingOrdersTotalsPass(benchmark::State& state) { runTotalsPass<WorkingOrdersTableAdapter>(state); }
BENCHMARK(BM_WorkingOrdersTotalsPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PositionsLoadRows(benchmark::State& state) {
    tradingTablesBenchApplication();
    auto adapter = std::make_shared<PositionsTableAdapter>(tradingData().context());
    // Setup is done once, outside the loop. The same adapter then serves all iterations, so a
    // loadRows after the first runs on an adapter that has loaded before.
    adapter->setUp(false);
    for (auto _ : state) {
        adapter->loadRows();
        benchmark::DoNotOptimize(adapter->filteredArrayRowItems.data());
    }
}
BENCHMARK(BM_PositionsLoadRows)->Unit(benchmark::kMillisecond);

void BM_WorkingOrdersLoadRows(benchmark::State& state) {
    tradingTablesBenchApplication();
    auto adapter = std::make_shared<WorkingOrdersTableAdapter>(tradingData().context());
    adapter->setUp(false);
    for (auto _ : state) {
        adapter->loadRows();
        benchmark::DoNotOptimize(adapter->filteredArrayRowItems.data());
    }
}
BENCHMARK(BM_WorkingOrdersLoadRows)->Unit(benchmark::kMillisecond);

// The anchor: the same number of rows and shown columns as numbers and
// texts, the changed cells signalled by dataChanged, the money and quantity
// columns summed each frame.
constexpr int kTradingTablesAnchorColumns = 16;

// Keeps its cells as doubles in one flat vector, row after row. The private index shadows the one
// inherited from QAbstractTableModel, which is why change names the base class when it needs a
// QModelIndex.
class TradingTablesAnchorModel : public QAbstractTableModel {
public:
    TradingTablesAnchorModel()
        : values_(static_cast<std::size_t>(kTradingTablesRows) * kTradingTablesAnchorColumns) {
        for (int row = 0; row < kTradingTablesRows; ++row) {
            for (int column = 0; column < kTradingTablesAnchorColumns; ++column) {
                values_[index(row, column)] = row * 0.25 + column;
            }
        }
    }
    int rowCount(const QModelIndex& parent) const override {
        // A valid parent means a cell, and cells of a table have no children, so the answer there
        // is 0. The same holds for columnCount.
        return parent.isValid() ? 0 : kTradingTablesRows;
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : kTradingTablesAnchorColumns;
    }
    QVariant data(const QModelIndex& at, int role) const override {
        if (role == Qt::DisplayRole) {
            // The text is formatted on each request and not cached, so painting the anchor
            // includes turning the visible numbers into strings.
            return QString::number(values_[index(at.row(), at.column())], 'f', 2);
        }
        if (role == Qt::TextAlignmentRole) {
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        }
        return {};
    }
    // P/L and current price of one row.
    void change(int row, int step) {
        // Columns 0 to 2 hold price, gross and net, with the same formulas as makePosition but
        // driven by step alone. Step 120 gives 1.1020, 20 and 19.
        values_[index(row, 0)] = 1.1 + 0.0001 * (step % 50);
        values_[index(row, 1)] = static_cast<double>(step % 200) - 100;
        values_[index(row, 2)] = values_[index(row, 1)] - 1;
        // Both corners are inclusive, so this signals exactly the three cells written above.
        Q_EMIT dataChanged(QAbstractTableModel::index(row, 0), QAbstractTableModel::index(row, 2));
    }
    // Adds columns 1 to 5 over all rows, 50,000 values, from scratch on each call. Column 0, the
    // price, is left out.
    double sumColumns() const {
        double sum = 0;
        for (int row = 0; row < kTradingTablesRows; ++row) {
            for (int column = 1; column < 6; ++column) {
                sum += values_[index(row, column)];
            }
        }
        return sum;
    }

private:
    static std::size_t index(int row, int column) {
        // Row 4, column 3 is at 4 * 16 + 3 = 67. There is no bounds check, so callers must pass a
        // row and column inside the table.
        return static_cast<std::size_t>(row) * kTradingTablesAnchorColumns + static_cast<std::size_t>(column);
    }
    std::vector<double> values_;
};

void BM_QTableViewFrames(benchmark::State& state) {
    tradingTablesBenchApplication();
    // Declared before the view, so it is destroyed after it; setModel does not take ownership.
    TradingTablesAnchorModel model;
    QTableView view;
    view.setModel(&model);
    view.verticalHeader()->setDefaultSectionSize(22);
    view.verticalHeader()->hide();
    view.resize(kTradingTablesWidth, kTradingTablesHeight);
    QImage image(kTradingTablesWidth, kTradingTablesHeight, QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    TradingTablesFrameTimes times;
    int step = 0;
    for (auto _ : state) {
        double total = 0;
        for (int frame = 0; frame < kTradingTablesFrames; ++frame) {
            // The clock starts before the changes here, since writing the cells and emitting
            // dataChanged is the anchor's counterpart of updateRow.
            const auto start = Clock::now();
            for (int change = 0; change < kTradingTablesChangesPerFrame; ++change) {
                ++step;
                // The same scattering as in runTableFrames, but counted from 0: step 1 changes row
                // 7,919, the place id 7,920 has there. The product is an int, which is ample for
                // the 4,080 steps of a run.
                model.change((step * 7919) % kTradingTablesRows, step);
            }
            QCoreApplication::sendPostedEvents();
            const auto totalsStart = Clock::now();
            benchmark::DoNotOptimize(model.sumColumns());
            // The summing is recorded on its own and is also part of the frame time, because the
            // frame's clock keeps running.
            times.totals.push_back(tradingTablesMillisecondsSince(totalsStart));
            view.render(&image);
            const double ms = tradingTablesMillisecondsSince(start);
            times.frames.push_back(ms);
            total += ms / 1000;
        }
        state.SetIterationTime(total);
    }
    report(state, times);
}
BENCHMARK(BM_QTableViewFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
} // namespace quantelo

// The names must match the registered ones letter for letter, suffixes included. Both tables are
// held against the same anchor, with 1.5 as the limit.
const std::vector<quantelo::bench::RatioPair> kTradingTablesRatios = {
    {"BM_PositionsTableFrames/iterations:2/manual_time", "BM_QTableViewFrames/iterations:2/manual_time", 1.5},
    {"BM_WorkingOrdersTableFrames/iterations:2/manual_time", "BM_QTableViewFrames/iterations:2/manual_time",
     1.5},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kTradingTablesRatios)
