// The positions panel with 10,000 positions under a stream of position
// messages: 1,000 "POSITION_CHANGE" a second plus "PROFITS_UPDATED" every
// 300 ms for 10 s (600 frames at 60 a second). Each frame stores and posts
// its 17 changes on the panel's notification centre, lets the main queue run
// (the panel takes them in once a turn: rows updated in place, one button
// pass) and paints the panel. The anchor is a plain QTableView over a
// QAbstractTableModel fed the same changes as dataChanged (the profits as a
// change of the whole P/L column). Goals: frame p99 under 16 ms and at most
// 2x the anchor; the button-state pass (bulk buttons and CLX all over the
// rows shown) under 2 ms. Each frame run reports median and p99 frame times
// in milliseconds.

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"
#include "platform/NotificationCenter.h"
#include "platform/QtMainQueue.h"
#include "session/connection/SessionNotification.h"
#include "tables/engine/view/QuickTable.h"
#include "trading/Position.h"
#include "trading/positions/PositionsTableAdapter.h"
#include "trading/positions/PositionsTableViewController.h"
#include "workspace/PanelContext.h"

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

// Runs the positions panel and a plain QTableView through the same 600-frame script and compares
// their frame times. PanelData holds the account, instruments and positions in one cache that
// outlives the benchmarks; Panel builds a controller over it with its own notification centre. In
// each frame new positions are stored and posted, Qt's events are run so that the panel can react,
// and the panel is painted into an image, all inside the timed span. AnchorModel stands in for the
// cache on the QTableView side and signals its changes directly. A separate benchmark times the
// button pass alone.
constexpr int kPositionsPanelRows = 10000;
// 10 s at 60 frames a second.
constexpr int kFrames = 600;
// 1,000 changes a second at 60 frames a second.
constexpr int kChangesPerFrame = 17;
// "PROFITS_UPDATED" every 300 ms: every 18th frame.
constexpr int kProfitsEvery = 18;
constexpr int kPositionsPanelWidth = 1400;
constexpr int kPositionsPanelHeight = 600;
constexpr std::int64_t kNow = 1'766'000'000'000;

// Has to be called before any widget is made. QApplication keeps referring to argc and argv for
// its whole life, so they are static, and the application itself is never deleted.
QApplication& positionsPanelBenchApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count() * 1000;
}

// One USD account trading 20 instruments, the positions.
struct PanelData {
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<Account> account = std::make_shared<Account>();
    std::vector<std::shared_ptr<SymbolInfo>> symbols;

    // The order matters: makePosition() reads account and indexes symbols, so both have to be
    // complete before the loop at the end stores the first position.
    PanelData() {
        auto usd = std::make_shared<AssetType>("USD");
        usd->assetID = 1;
        cache->assetTypeByNameDictionary.setValue(usd, "USD");
        account->accountID = 1;
        account->name = "Main";
        account->rules.serverCurrency = "USD";
        account->rules.allowTrading = true;
        auto holding = std::make_shared<AssetAccount>();
        holding->assetID = 1;
        holding->assetType = usd;
        // The key, the holding's assetID and the currency's assetID are all 1 and have to stay
        // equal to describe one asset.
        account->assetAccounts[1] = holding;
        account->currentAsset = holding;
        cache->accountsDictionary.setValue(account, account->accountID);
        cache->setMainUsersAccount(account);
        auto dictionary = std::make_shared<DataCache::SymbolDictionary>();
        for (int index = 0; index < 20; ++index) {
            auto instrument = std::make_shared<Instrument>();
            instrument->type = KXInstrumentType::forex;
            instrument->tradingEx = "FX";
            SymbolInfo::Fields fields;
            fields.instrument = instrument;
            // Tradables run from 1 to 20 while the vector counts from 0, so symbols[0] has
            // tradable 1.
            fields.symbolID = SymbolID(1, index + 1);
            fields.defaultTickGroup = VariableTickGroup(0, 0.0001, 0.0001);
            auto symbol = std::make_shared<SymbolInfo>(fields);
            symbol->setDefaultFullSymbolName("SYM" + std::to_string(index));
            symbols.push_back(symbol);
            dictionary->setValue(symbol, symbol->symbolID());
        }
        cache->symbolsDictionary.set(dictionary);
        for (int id = 1; id <= kPositionsPanelRows; ++id) {
            store(id, 0);
        }
    }

    // Makes a new object each time, so a position already handed out as const is never altered.
    // Only currentPrice, grossPnL and netPnL depend on step; side, amount, instrument and date
    // follow from id alone. For id 5 at step 0 the price is 1.1 + 0.0005 = 1.1005, the gross P/L
    // 35 - 100 = -65 and the net -66.
    std::shared_ptr<const Position> makePosition(std::int64_t id, int step) const {
        auto position = std::make_shared<Position>();
        position->positionID = id;
        position->account = account;
        position->accountID = account->accountID;
        // Ids 1 to 10,000 spread evenly, 500 positions to an instrument; id 20 wraps to
        // symbols[0].
        position->setSymbol(symbols[static_cast<std::size_t>(id % 20)]);
        position->operationType = id % 3 == 0 ? MarketOperationType::sell : MarketOperationType::buy;
        position->setAmount(Decimal(static_cast<std::int64_t>(1 + id % 7)));
        // A higher id means an older position, one second per id.
        position->createdDate = dateFromMilliseconds(kNow - id * 1000);
        position->openPrice = 1.1;
        position->currentPrice = 1.1 + 0.0001 * ((id + step) % 50);
        position->grossPnL = static_cast<double>((id * 7 + step) % 200) - 100;
        position->netPnL = position->grossPnL - 1;
        position->commission = 1;
        position->swap = 0.5;
        position->exposure = 1000;
        position->positionValueAccCurr = 1000;
        return position;
    }
    // Puts the same object in both dictionaries, so they can't disagree about a position, and
    // returns it for the notification to carry.
    std::shared_ptr<const Position> store(std::int64_t id, int step) {
        auto position = makePosition(id, step);
        cache->positionsDictionary.setValue(position, id);
        cache->allPositionDictionary.setValue(position, id);
        return position;
    }
};

// Shared by every Panel made in the process. Changes stored by a frame run stay in the cache, so a
// panel built later loads those values and not the ones of step 0.
PanelData& panelData() {
    static auto* data = new PanelData();
    return *data;
}

// Sorts the caller's vector in place and needs at least one frame. With 600 frames the median is
// element 300 and the p99 element 594, which leaves five frames above it.
void report(benchmark::State& state, std::vector<double>& frames) {
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
}

struct Panel {
    // Declared before the panel, so it is destroyed after it. The benchmark has to post on this
    // same centre, since it is the one given to the panel's context.
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    std::unique_ptr<PositionsTableViewController> panel;

    Panel() {
        PanelData& data = panelData();
        PanelContext context;
        context.lookups = SessionLookups::over(data.cache);
        context.notifications = center;
        TradingTableContext tables;
        // The lambda holds its own shared pointer, so the cache lives as long as the tables can
        // ask for it.
        tables.dataCache = [cache = data.cache] { return std::shared_ptr<const DataCache>(cache); };
        // A fixed rate of 1 for any pair of currencies keeps conversion from changing the numbers.
        tables.crossRate = [](const std::string&, const std::string&) { return 1.0; };
        PositionsPanelServices services;
        services.isTradingUnlocked = [] { return true; };
        panel = std::make_unique<PositionsTableViewController>(context, tables, services);
        panel->resize(kPositionsPanelWidth, kPositionsPanelHeight);
        // The view is loaded first, then the adapter's rows, then the table is reloaded to show
        // them.
        panel->loadViewIfNeeded();
        panel->adapter()->loadRows();
        panel->quickTable()->reloadData(true, false, true);
        // Works off the events queued by the set-up, so they don't land in the first timed frame.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
};

void BM_PositionsPanelFrames(benchmark::State& state) {
    positionsPanelBenchApplication();
    // Made before the panel and so destroyed after it: the main queue is in place for the panel's
    // whole life.
    ScopedQtMainQueue mainQueue;
    PanelData& data = panelData();
    Panel made;
    PositionsTableViewController& panel = *made.panel;
    QImage image(kPositionsPanelWidth, kPositionsPanelHeight, QImage::Format_ARGB32_Premultiplied);
    // The first paint happens outside the timing, so one-off work in it doesn't count as a slow
    // frame.
    panel.render(&image);
    std::vector<double> frames;
    int step = 0;
    for (auto _ : state) {
        double total = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            const auto start = Clock::now();
            for (int change = 0; change < kChangesPerFrame; ++change) {
                ++step;
                // 7919 shares no factor with 10,000, so the ids jump about the table and none
                // repeats within 10,000 steps. Step 1 gives id 7920 and step 2 id 5839. A run
                // takes 600 * 17 = 10,200 steps, so the last 200 revisit earlier ids.
                const std::int64_t id = 1 + (static_cast<std::int64_t>(step) * 7919) % kPositionsPanelRows;
                made.center->post(Notification(StoreNotification::positionChange(), data.store(id, step)));
            }
            // True for frames 0, 18, up to 594: 34 of the 600.
            if (frame % kProfitsEvery == 0) {
                made.center->post(SessionNotification::profitsUpdated());
            }
            // Posting only hands the changes over; the events have to run before render(), or work
            // the panel has put off to the main queue would be missing from the picture and the
            // time.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            panel.render(&image);
            const double ms = millisecondsSince(start);
            frames.push_back(ms);
            total += ms / 1000;
        }
        // Manual time is given in seconds, hence the division by 1000 above. It is the sum of the
        // frames, without the bookkeeping between them.
        state.SetIterationTime(total);
    }
    report(state, frames);
}
// One iteration is already the whole run of 600 frames. Both settings also become part of the
// benchmark's reported name, which the ratio table at the end has to spell out.
BENCHMARK(BM_PositionsPanelFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The button-state pass over the 10,000 rows shown: the bulk buttons (a
// scan that stops once every verdict is set) and the CLX-all state.
void BM_PositionsButtonPass(benchmark::State& state) {
    // No change is posted here, so each iteration repeats the pass over the same rows.
    positionsPanelBenchApplication();
    ScopedQtMainQueue mainQueue;
    Panel made;
    PositionsTableViewController& panel = *made.panel;
    for (auto _ : state) {
        panel.updateBulkControls();
        benchmark::DoNotOptimize(panel.updateClxAllState(true));
    }
}
BENCHMARK(BM_PositionsButtonPass)->Unit(benchmark::kMicrosecond);

// The anchor: as many rows and shown columns, the changed cells signalled
// by dataChanged, the P/L column as a whole on each profits update.
constexpr int kAnchorColumns = 16;

// Keeps the cells as numbers in one row-by-row vector and turns them into text only when the view
// asks, so the cost of formatting falls within the painting.
class AnchorModel : public QAbstractTableModel {
public:
    AnchorModel() : values_(static_cast<std::size_t>(kPositionsPanelRows) * kAnchorColumns) {
        for (int row = 0; row < kPositionsPanelRows; ++row) {
            for (int column = 0; column < kAnchorColumns; ++column) {
                values_[index(row, column)] = row * 0.25 + column;
            }
        }
    }
    int rowCount(const QModelIndex& parent) const override {
        // A table has no child rows, so a valid parent gets 0; columnCount() follows the same
        // rule.
        return parent.isValid() ? 0 : kPositionsPanelRows;
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : kAnchorColumns;
    }
    QVariant data(const QModelIndex& at, int role) const override {
        if (role == Qt::DisplayRole) {
            return QString::number(values_[index(at.row(), at.column())], 'f', 2);
        }
        if (role == Qt::TextAlignmentRole) {
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        }
        // An empty QVariant leaves fonts, colours and the rest to the view's defaults.
        return {};
    }
    // Writes the price, gross and net P/L with the formulas of makePosition(), but from step
    // alone: step 1 gives 1.1001, -99 and -100. The signal comes after the writes because the view
    // may read the cells as soon as it hears of them.
    void change(int row, int step) {
        values_[index(row, 0)] = 1.1 + 0.0001 * (step % 50);
        values_[index(row, 1)] = static_cast<double>(step % 200) - 100;
        values_[index(row, 2)] = values_[index(row, 1)] - 1;
        Q_EMIT dataChanged(QAbstractTableModel::index(row, 0), QAbstractTableModel::index(row, 2));
    }
    void profitsUpdated() {
        // Marks columns 1 and 2 of every row as changed without touching a value.
        Q_EMIT dataChanged(QAbstractTableModel::index(0, 1),
                           QAbstractTableModel::index(kPositionsPanelRows - 1, 2));
    }

private:
    // Hides the base class's index(), which is why the signals name QAbstractTableModel::index to
    // get a QModelIndex. Row 2, column 3 is element 35.
    static std::size_t index(int row, int column) {
        return static_cast<std::size_t>(row) * kAnchorColumns + static_cast<std::size_t>(column);
    }
    std::vector<double> values_;
};

void BM_PositionsQTableViewFrames(benchmark::State& state) {
    positionsPanelBenchApplication();
    // Declared before the view, so the view is gone before its model is destroyed.
    AnchorModel model;
    QTableView view;
    view.setModel(&model);
    view.verticalHeader()->setDefaultSectionSize(22);
    view.verticalHeader()->hide();
    view.resize(kPositionsPanelWidth, kPositionsPanelHeight);
    QImage image(kPositionsPanelWidth, kPositionsPanelHeight, QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    std::vector<double> frames;
    int step = 0;
    for (auto _ : state) {
        double total = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            const auto start = Clock::now();
            for (int change = 0; change < kChangesPerFrame; ++change) {
                ++step;
                // The same sequence as in the panel's run, from 0: step 1 changes row 7919, the
                // panel's id 7920. The largest product, 10,200 * 7919, is about 81 million and
                // fits an int.
                model.change((step * 7919) % kPositionsPanelRows, step);
            }
            if (frame % kProfitsEvery == 0) {
                model.profitsUpdated();
            }
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            view.render(&image);
            const double ms = millisecondsSince(start);
            frames.push_back(ms);
            total += ms / 1000;
        }
        state.SetIterationTime(total);
    }
    report(state, frames);
}
BENCHMARK(BM_PositionsQTableViewFrames)
    ->Name("BM_QTableViewFrames")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
} // namespace quantelo

// These are full reported names, with the suffixes that Iterations(1) and UseManualTime() add and
// the name set by Name(). Changing any of those settings means changing the strings here too.
const std::vector<quantelo::bench::RatioPair> kPositionsPanelRatios = {
    {"BM_PositionsPanelFrames/iterations:1/manual_time", "BM_QTableViewFrames/iterations:1/manual_time", 2},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kPositionsPanelRatios)
