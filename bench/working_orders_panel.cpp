// The working orders panel with 10,000 orders under a stream of order
// messages for 10 s (600 frames at 60 a second): 1,000 "ORDER_CHANGE" a
// second (17 a frame), a current-price change at quote rate (the panel's
// "PROFITS_UPDATED" redraw, every frame) and 500 "ORDER_ADD" /
// "ORDER_REMOVED" pairs (one order added in a frame and removed in the next,
// in 500 of the frames). Each frame stores and posts its messages on the
// panel's notification centre, lets the main queue run (the panel takes them
// in once a turn: rows updated in place, added or dropped, one button pass)
// and paints the panel. The anchor is a plain QTableView over a
// QAbstractTableModel fed the same changes (dataChanged, beginInsertRows,
// beginRemoveRows, the price column on each quote). Goals: frame p99 under
// 16 ms and at most 2x the anchor; the coalesced button pass under 2 ms.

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
#include "tables/engine/view/QuickTableRenderer.h"
#include "trading/Order.h"
#include "trading/orders/WorkingOrdersTableAdapter.h"
#include "trading/orders/WorkingOrdersTableViewController.h"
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

// Runs the same scripted stream of order changes, additions and removals through the application's
// panel and through a plain Qt table, and times each frame from its first message to the finished
// paint. The panel side writes every order to a shared cache and then posts it; the Qt side
// changes its model directly. Frame times are collected for a median and a 99th percentile. Two
// smaller benchmarks time the button update alone, over mixed orders and over uniform ones. The
// data sets are built once per process, and order changes made by one run stay in them.
constexpr int kWorkingOrdersPanelRows = 10000;
// 10 s at 60 frames a second.
constexpr int kWorkingOrdersPanelFrames = 600;
// 1,000 changes a second at 60 frames a second.
constexpr int kWorkingOrdersPanelChangesPerFrame = 17;
// 500 add/remove pairs: an order added in each of the first 500 frames,
// removed in the next.
constexpr int kWorkingOrdersPanelRatios = 500;
constexpr int kWorkingOrdersPanelWidth = 1400;
constexpr int kWorkingOrdersPanelHeight = 600;
// A fixed moment in milliseconds, so the orders get the same creation dates on every run.
constexpr std::int64_t kWorkingOrdersPanelNow = 1'766'000'000'000;
// Far above the starting ids 1 to 10000, so the added orders, 100000 to 100499, never replace one
// of them.
constexpr std::int64_t kAddedBase = 100000;

QApplication& workingOrdersPanelBenchApplication() {
    // Static because QApplication refers to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

using Clock = std::chrono::steady_clock;

double workingOrdersPanelMillisecondsSince(Clock::time_point start) {
    // The duration counts in seconds as a double, hence the factor: 0.016 becomes 16.
    return std::chrono::duration<double>(Clock::now() - start).count() * 1000;
}

// One USD account trading 20 instruments, the orders.
struct WorkingOrdersPanelPanelData {
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<Account> account = std::make_shared<Account>();
    std::vector<std::shared_ptr<SymbolInfo>> symbols;

    // Uniform: every order a day limit buy, so the family scan never learns
    // all six facts and walks every row.
    explicit WorkingOrdersPanelPanelData(bool uniform = false) : uniform_(uniform) {
        // The account needs a holding in its server currency: the same USD asset, id 1, goes into
        // the cache, the holding and the account's current asset.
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
        account->assetAccounts[1] = holding;
        account->currentAsset = holding;
        cache->accountsDictionary.setValue(account, account->accountID);
        cache->setMainUsersAccount(account);
        auto dictionary = std::make_shared<DataCache::SymbolDictionary>();
        // Twenty symbols with ids 1 to 20 and names SYM0 to SYM19. Their place in the vector, 0 to
        // 19, is what makeOrder picks by.
        for (int index = 0; index < 20; ++index) {
            auto instrument = std::make_shared<Instrument>();
            instrument->type = KXInstrumentType::forex;
            instrument->tradingEx = "FX";
            SymbolInfo::Fields fields;
            fields.instrument = instrument;
            fields.symbolID = SymbolID(1, index + 1);
            fields.defaultTickGroup = VariableTickGroup(0, 0.0001, 0.0001);
            auto symbol = std::make_shared<SymbolInfo>(fields);
            symbol->setDefaultFullSymbolName("SYM" + std::to_string(index));
            symbols.push_back(symbol);
            dictionary->setValue(symbol, symbol->symbolID());
        }
        cache->symbolsDictionary.set(dictionary);
        // Must follow the account and the symbols, as each order takes a pointer to both. uniform_
        // is already set, because the initialiser list runs before this body.
        for (int id = 1; id <= kWorkingOrdersPanelRows; ++id) {
            store(id, 0);
        }
    }

    // Derives everything from the id, so making an order again gives the same one with another
    // price; step moves nothing else. Mixed order 7 is a buy stop (7 % 3 = 1), IOC (7 / 3 = 2),
    // amount 1, at 1.1007 for step 0.
    std::shared_ptr<const Order> makeOrder(std::int64_t id, int step) const {
        static constexpr OrderType kTypes[] = {OrderType::limit, OrderType::stop, OrderType::stopLimit};
        static constexpr OrderValidity kValidities[] = {OrderValidity::day, OrderValidity::gtc,
                                                        OrderValidity::ioc};
        auto order = std::make_shared<Order>();
        order->orderID = id;
        order->account = account;
        order->accountID = account->accountID;
        order->setSymbol(symbols[static_cast<std::size_t>(id % 20)]);
        order->operationType =
            id % 3 == 0 && !uniform_ ? MarketOperationType::sell : MarketOperationType::buy;
        order->orderType = uniform_ ? OrderType::limit : kTypes[id % 3];
        // Dividing by 3 first makes the validity change more slowly than the type, so all nine
        // pairs of the two occur within nine successive ids.
        order->validity = uniform_ ? OrderValidity::day : kValidities[(id / 3) % 3];
        order->setAmount(Decimal(static_cast<std::int64_t>(1 + id % 7)));
        order->setPrice(Decimal::fromDouble(1.1 + 0.0001 * ((id + step) % 50)));
        // A higher id is an older order: id 60 was created one minute before the fixed moment.
        order->createdDate = dateFromMilliseconds(kWorkingOrdersPanelNow - id * 1000);
        return order;
    }
    // Puts a new object under the id instead of editing the old one, so anyone holding the earlier
    // order still sees its old price. The caller posts the returned pointer, which is the very
    // object in the cache.
    std::shared_ptr<const Order> store(std::int64_t id, int step) {
        auto order = makeOrder(id, step);
        cache->ordersDictionary.setValue(order, id);
        return order;
    }

private:
    bool uniform_ = false;
};

// Built on first use, shared by the benchmarks that use the mixed orders and never destroyed. The
// frame benchmark leaves its new prices in it but removes each order it added, so the count ends
// at 10,000 again.
WorkingOrdersPanelPanelData& workingOrdersPanelPanelData() {
    static auto* data = new WorkingOrdersPanelPanelData();
    return *data;
}

// A second set with a cache of its own, so the uniform orders never mix with the others.
WorkingOrdersPanelPanelData& uniformPanelData() {
    static auto* data = new WorkingOrdersPanelPanelData(true);
    return *data;
}

// Sorts the caller's vector in place and needs at least one frame in it, as both lines index into
// it.
void workingOrdersPanelReport(benchmark::State& state, std::vector<double>& frames) {
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    // For 600 frames the index is 600 * 99 / 100 = 594, the sixth slowest frame, so up to five
    // outliers do not decide the figure.
    state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
}

// The centre is declared before the panel and so is destroyed after it, which matters to a panel
// that was given it.
struct WorkingOrdersPanelPanel {
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    std::unique_ptr<WorkingOrdersTableViewController> panel;

    explicit WorkingOrdersPanelPanel(WorkingOrdersPanelPanelData& data = workingOrdersPanelPanelData()) {
        PanelContext context;
        context.lookups = SessionLookups::over(data.cache);
        context.notifications = center;
        TradingTableContext tables;
        // Captures the shared pointer by value, so the cache stays alive for the panel whatever
        // becomes of the data reference.
        tables.dataCache = [cache = data.cache] { return std::shared_ptr<const DataCache>(cache); };
        tables.crossRate = [](const std::string&, const std::string&) { return 1.0; };
        WorkingOrdersPanelServices services;
        // Fixed answers from all four, so the button benchmarks time the panel's own work and not
        // the cost of trading rules.
        services.isTradingUnlocked = [] { return true; };
        services.cancelCheck = [](const Order&) { return std::optional<std::string>(); };
        services.modifyCheck = [](const Order&) { return std::optional<std::string>(); };
        services.executeAtMarketCheck = [](const Order&) { return std::optional<std::string>(); };
        panel = std::make_unique<WorkingOrdersTableViewController>(context, tables, services);
        panel->resize(kWorkingOrdersPanelWidth, kWorkingOrdersPanelHeight);
        panel->loadViewIfNeeded();
        // The adapter gets its rows first and the table reloads from them; the posted events are
        // then drained, so none of this reaches the timed code.
        panel->adapter()->loadRows();
        panel->quickTable()->reloadData(true, false, true);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
};

void BM_WorkingOrdersPanelFrames(benchmark::State& state) {
    workingOrdersPanelBenchApplication();
    // Made after the application and before the panel, so it is there for all of the panel's life
    // and goes last.
    ScopedQtMainQueue mainQueue;
    WorkingOrdersPanelPanelData& data = workingOrdersPanelPanelData();
    WorkingOrdersPanelPanel made;
    WorkingOrdersTableViewController& panel = *made.panel;
    QImage image(kWorkingOrdersPanelWidth, kWorkingOrdersPanelHeight, QImage::Format_ARGB32_Premultiplied);
    // One paint before the clock starts, so the first frame does not carry the cost of a first
    // paint.
    panel.render(&image);
    std::vector<double> frames;
    // Counts on across frames, 17 * 600 = 10,200 in all, so that each frame changes other orders.
    int step = 0;
    for (auto _ : state) {
        double total = 0;
        for (int frame = 0; frame < kWorkingOrdersPanelFrames; ++frame) {
            const auto start = Clock::now();
            for (int change = 0; change < kWorkingOrdersPanelChangesPerFrame; ++change) {
                ++step;
                // 7919 shares no factor with 10,000, so 10,000 successive steps visit every id
                // once, in scattered order: step 1 gives 7920 and step 2 gives 5839. Adding 1
                // turns the remainder into an id from 1 to 10000.
                const std::int64_t id =
                    1 + (static_cast<std::int64_t>(step) * 7919) % kWorkingOrdersPanelRows;
                made.center->post(Notification(StoreNotification::orderChange(), data.store(id, step)));
            }
            // Frame 0 has nothing to remove and frame 500 removes the last addition. Removing
            // before adding keeps the cache at 10,001 orders at most.
            if (frame > 0 && frame <= kWorkingOrdersPanelRatios) {
                const std::int64_t gone = kAddedBase + frame - 1;
                // Fetched before the removal, because the notification has to carry the order that
                // is gone from the cache.
                const auto order = data.cache->ordersDictionary.valueForKey(gone).value_or(nullptr);
                data.cache->ordersDictionary.removeValue(gone);
                made.center->post(Notification(StoreNotification::orderRemoved(), order));
            }
            if (frame < kWorkingOrdersPanelRatios) {
                made.center->post(
                    Notification(StoreNotification::orderAdd(), data.store(kAddedBase + frame, step)));
            }
            // The current prices move at quote rate.
            made.center->post(SessionNotification::profitsUpdated());
            // All of the frame's messages are posted by now, so the queue takes them in together
            // and the paint below shows them.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            panel.render(&image);
            const double ms = workingOrdersPanelMillisecondsSince(start);
            frames.push_back(ms);
            // Summed in seconds, the unit that SetIterationTime expects.
            total += ms / 1000;
        }
        // The iteration's time is the sum of its frames. They run back to back with no wait for a
        // 60 Hz beat; the rates lie only in the number of messages per frame.
        state.SetIterationTime(total);
    }
    workingOrdersPanelReport(state, frames);
}
// One iteration is the whole 600-frame script. Both UseManualTime and Iterations add to the
// reported name, which the ratio table at the end spells out.
BENCHMARK(BM_WorkingOrdersPanelFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The coalesced button pass over the 10,000 rows shown: the cancel-all
// family over the shown orders (stops once all six are known) and the
// selection-dependent controls.
void BM_WorkingOrdersButtonPass(benchmark::State& state) {
    workingOrdersPanelBenchApplication();
    ScopedQtMainQueue mainQueue;
    WorkingOrdersPanelPanel made;
    WorkingOrdersTableViewController& panel = *made.panel;
    // Among the mixed orders the kinds turn up early: ids 1 to 3 already include a buy, a sell, a
    // stop, a stop-limit, a limit and a GTC order.
    for (auto _ : state) {
        panel.updateButtons();
    }
}
BENCHMARK(BM_WorkingOrdersButtonPass)->Unit(benchmark::kMicrosecond);

// The worst case: no sell, stop, GTC or stop-limit among 10,000 shown rows
// (the scan walks them all) and one row selected (the selection controls
// follow as well).
void BM_WorkingOrdersButtonPassFullScan(benchmark::State& state) {
    workingOrdersPanelBenchApplication();
    ScopedQtMainQueue mainQueue;
    WorkingOrdersPanelPanel made(uniformPanelData());
    WorkingOrdersTableViewController& panel = *made.panel;
    QuickTable& table = *panel.quickTable();
    QImage image(kWorkingOrdersPanelWidth, kWorkingOrdersPanelHeight, QImage::Format_ARGB32_Premultiplied);
    // Painted before the click, whose position comes from the renderer's row rectangles.
    panel.render(&image);
    auto& renderer = table.renderer();
    // With no row on the page there is nothing to click, and the loop then runs without a
    // selection.
    if (!renderer.rowRects.empty()) {
        renderer.processMouseDown(renderer.rowRects.front().rect.center(), 1, {});
        // The rectangle is looked up again for the release: a reference kept from before the press
        // would dangle if the press rebuilt the list.
        renderer.processMouseUp(renderer.rowRects.front().rect.center());
    }
    for (auto _ : state) {
        panel.updateButtons();
    }
}
BENCHMARK(BM_WorkingOrdersButtonPassFullScan)->Unit(benchmark::kMicrosecond);

// The anchor: as many rows and shown columns, the changed cells signalled
// by dataChanged, rows added at the top and removed, the price column as a
// whole on each quote.
constexpr int kWorkingOrdersPanelAnchorColumns = 16;

// Keeps all cells in one vector, row after row. The row count is worked out from its size, so
// inserting or erasing 16 values is all it takes to add or drop a row.
class WorkingOrdersPanelAnchorModel : public QAbstractTableModel {
public:
    WorkingOrdersPanelAnchorModel()
        : values_(static_cast<std::size_t>(kWorkingOrdersPanelRows) * kWorkingOrdersPanelAnchorColumns) {
        for (int row = 0; row < kWorkingOrdersPanelRows; ++row) {
            for (int column = 0; column < kWorkingOrdersPanelAnchorColumns; ++column) {
                // Row 2, column 3 starts as 2 * 0.25 + 3 = 3.5.
                values_[cell(row, column)] = row * 0.25 + column;
            }
        }
    }
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(values_.size() / kWorkingOrdersPanelAnchorColumns);
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : kWorkingOrdersPanelAnchorColumns;
    }
    // Expects a valid index, as it goes straight to the cell. Formatting happens on each request,
    // so only cells that the view asks for cost a text.
    QVariant data(const QModelIndex& at, int role) const override {
        if (role == Qt::DisplayRole) {
            return QString::number(values_[cell(at.row(), at.column())], 'f', 2);
        }
        if (role == Qt::TextAlignmentRole) {
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        }
        return {};
    }
    // Takes a row position, not an order id: while an added row sits on top, the same number means
    // the order one place higher up. Only the two cells written are signalled.
    void change(int row, int step) {
        values_[cell(row, 0)] = 1.1 + 0.0001 * (step % 50);
        values_[cell(row, 1)] = static_cast<double>(step % 7) + 1;
        Q_EMIT dataChanged(index(row, 0), index(row, 1));
    }
    void addFirst(int step) {
        // The begin and end calls must enclose the change to the vector, because the view adjusts
        // its own rows by them and rowCount changes in between.
        beginInsertRows({}, 0, 0);
        // Inserting at the front moves every later value, 160,000 doubles for 10,000 rows, and
        // that is part of the frame's time.
        values_.insert(values_.begin(), kWorkingOrdersPanelAnchorColumns, static_cast<double>(step));
        endInsertRows();
    }
    // Needs at least one row. The erased range is the first 16 values, which is row 0.
    void removeFirst() {
        beginRemoveRows({}, 0, 0);
        values_.erase(values_.begin(), values_.begin() + kWorkingOrdersPanelAnchorColumns);
        endRemoveRows();
    }
    // Signals column 2 from the first row to the last without writing new values; the work timed
    // is the view's reaction.
    void quote() { Q_EMIT dataChanged(index(0, 2), index(rowCount({}) - 1, 2)); }

private:
    // The cast comes before the multiplication, so the product is made in size_t. Row 2, column 3
    // is value 35.
    static std::size_t cell(int row, int column) {
        return static_cast<std::size_t>(row) * kWorkingOrdersPanelAnchorColumns +
               static_cast<std::size_t>(column);
    }
    std::vector<double> values_;
};

void BM_WorkingOrdersQTableViewFrames(benchmark::State& state) {
    workingOrdersPanelBenchApplication();
    WorkingOrdersPanelAnchorModel model;
    QTableView view;
    view.setModel(&model);
    // At 22 pixels a row, the 600-pixel page has room for at most 27 whole rows, whatever the size
    // of the model.
    view.verticalHeader()->setDefaultSectionSize(22);
    view.verticalHeader()->hide();
    view.resize(kWorkingOrdersPanelWidth, kWorkingOrdersPanelHeight);
    QImage image(kWorkingOrdersPanelWidth, kWorkingOrdersPanelHeight, QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    std::vector<double> frames;
    int step = 0;
    for (auto _ : state) {
        double total = 0;
        for (int frame = 0; frame < kWorkingOrdersPanelFrames; ++frame) {
            const auto start = Clock::now();
            for (int change = 0; change < kWorkingOrdersPanelChangesPerFrame; ++change) {
                ++step;
                // Visits the rows in the same scattered order as the panel's run, counted from 0.
                // The largest product, 10,200 * 7919 = 80,773,800, fits an int; many more
                // iterations would need the wider type used there.
                model.change((step * 7919) % kWorkingOrdersPanelRows, step);
            }
            // Row 0 is the one added in the previous frame, since additions go to the top, so this
            // drops the same order as the panel does. It must come before the new addition.
            if (frame > 0 && frame <= kWorkingOrdersPanelRatios) {
                model.removeFirst();
            }
            if (frame < kWorkingOrdersPanelRatios) {
                model.addFirst(step);
            }
            model.quote();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            view.render(&image);
            const double ms = workingOrdersPanelMillisecondsSince(start);
            frames.push_back(ms);
            total += ms / 1000;
        }
        state.SetIterationTime(total);
    }
    workingOrdersPanelReport(state, frames);
}
// The explicit name replaces the function's own in the report, and the ratio table refers to it.
BENCHMARK(BM_WorkingOrdersQTableViewFrames)
    ->Name("BM_QTableViewFrames")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
} // namespace quantelo

// The names include the suffixes for one iteration and manual time, so changing either setting
// above changes them as well. At this scope the name means this vector, not the integer of the
// same name inside the namespace. The limit of 2 lets the panel take 20 ms where the Qt table
// takes 10.
const std::vector<quantelo::bench::RatioPair> kWorkingOrdersPanelRatios = {
    {"BM_WorkingOrdersPanelFrames/iterations:1/manual_time", "BM_QTableViewFrames/iterations:1/manual_time",
     2},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kWorkingOrdersPanelRatios)
