// One live order event through the orders history panel, beside the rows of
// a day's report shown: from the session's notice of the event to its row on
// top of the table (the panel's check, the queued insertion and the table's
// pass over its rows). Beside 20,000 rows against beside 100, the anchor: a
// live event is looked up by its order, never against the rows shown, so the
// one costs what the other does but for the table's own pass (goal: within
// 1.5 times). The order's removal, timed on its own, alike (goal: within 1.5
// times). And beside the table's own insertion of the row at 20,000, the
// floor the panel adds its lookup to.

#include "BenchRatios.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "foundation/dates/DateUtils.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "messages/ReportMessages.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "reports/orders/OrdersHistoryTableViewController.h"
#include "settings/Settings.h"
#include "support/BenchDataFolder.h"
#include "support/DrainedMainQueue.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableAdapter.h"
#include "trading/Order.h"
#include "workspace/PanelContext.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quantelo {
namespace {

QApplication& historyBenchApplication() {
    bench::useOwnDataFolder("quantelo-bench-orders-history");
    static int argc = 3;
    static char name[] = "bench_orders_history";
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = {name, platform, offscreen, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A panel showing a report of `rows` events (four of each order: new,
// accepted, partly and wholly filled), its report road answered at once.
struct HistoryPanelWorld {
    explicit HistoryPanelWorld(int rows) {
        historyBenchApplication();
        queue = bench::DrainedMainQueue::ofThisRun();
        auto account = std::make_shared<Account>();
        account->accountID = 1001;
        account->name = "DEMO-1001";
        cache->setMainUsersAccount(account);
        auto instrument = std::make_shared<Instrument>();
        instrument->type = KXInstrumentType::forex;
        SymbolInfo::Fields fields;
        fields.instrument = instrument;
        fields.defaultTickGroup = VariableTickGroup(0, 0.0001, 0.0001);
        symbol = std::make_shared<SymbolInfo>(fields);
        symbol->setDefaultFullSymbolName("EUR/USD");
        this->account = account;

        context.lookups = SessionLookups::over(cache);
        context.notifications = std::make_shared<NotificationCenter>();
        context.settings = Settings::makeForTesting();
        context.reports.mainAccount = [account] { return std::shared_ptr<const Account>(account); };
        context.reports.serverTimeZone = [] { return std::optional<std::string>("UTC"); };
        context.reports.requestReport = [this](std::int64_t, const SearchCriteria&, bool,
                                               PanelContext::Reports::Completion completion) {
            std::lock_guard lock(mutex);
            completions.push_back(std::move(completion));
        };
        context.reports.ordersFromReport = [this, rows](const ReportTableMessage&) {
            std::vector<Order> orders;
            orders.reserve(static_cast<std::size_t>(rows));
            const OrderStatus kinds[] = {OrderStatus::filled, OrderStatus::partFilled, OrderStatus::accepted,
                                         OrderStatus::new_};
            for (int at = 0; at < rows; ++at) {
                Order order = event(1 + at / 4, kinds[at % 4]);
                order.timestamp = order.createdDate - std::chrono::seconds(at);
                orders.push_back(std::move(order));
            }
            return orders;
        };
        panel = std::make_unique<OrdersHistoryTableViewController>(context);
        panel->isNewController = true;
        panel->resize(1280, 800);
        panel->loadViewIfNeeded();
        panel->show();
        QApplication::processEvents();
        // The report's reply to every request, then the table's own queued
        // change. The load and the first show may each ask, on the report
        // queue: only the load in force shows its reply, so a request that
        // comes after another was answered is answered too.
        std::size_t answered = 0;
        while (shown() < static_cast<std::size_t>(rows)) {
            queue->drain();
            QApplication::processEvents();
            std::vector<PanelContext::Reports::Completion> due;
            {
                std::lock_guard lock(mutex);
                due.assign(completions.begin() + static_cast<std::ptrdiff_t>(answered), completions.end());
                answered = completions.size();
            }
            for (const auto& completion : due) {
                auto table = std::make_shared<ReportTableMessage>();
                table->isLatestPart = true;
                completion(table, std::nullopt);
            }
        }
        QApplication::processEvents();
    }
    Order event(std::int64_t orderID, OrderStatus kind) const {
        Order order;
        order.orderID = orderID;
        order.account = account;
        order.accountID = account->accountID;
        order.setSymbol(symbol);
        order.orderType = OrderType::limit;
        order.setPrice(Decimal::fromString("1.0842"));
        order.setAmount(Decimal(4));
        order.status = kind;
        order.executionType = kind;
        order.createdDate = dateNow();
        order.timestamp = order.createdDate;
        return order;
    }
    void post(OrderStatus kind) {
        auto order = std::make_shared<Order>(event(900001, kind));
        context.notifications->post(
            Notification(StoreNotification::operationChange(), std::shared_ptr<const Order>(order)));
    }
    std::size_t shown() const { return panel->quickTable()->adapter()->arrayRowItems.size(); }
    // The frame the last change asked for, drawn at once, untimed: a timed
    // part starts with no draw due. The window draws when its own timer
    // says, into whichever part runs then, and a draw of the rows on the
    // screen costs the same beside 100 rows or 20,000.
    void settle() {
        QApplication::processEvents();
        panel->repaint();
        QApplication::processEvents();
    }

    std::shared_ptr<bench::DrainedMainQueue> queue;
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<Account> account;
    std::shared_ptr<SymbolInfo> symbol;
    PanelContext context;
    std::mutex mutex;
    std::vector<PanelContext::Reports::Completion> completions;
    std::unique_ptr<OrdersHistoryTableViewController> panel;
};

HistoryPanelWorld& historyWorld(int rows) {
    static std::map<int, HistoryPanelWorld*> worlds;
    auto [found, first] = worlds.try_emplace(rows, nullptr);
    if (first) {
        found->second = new HistoryPanelWorld(rows);
    }
    return *found->second;
}

void BM_LiveEventBesideRows(benchmark::State& state) {
    HistoryPanelWorld& world = historyWorld(static_cast<int>(state.range(0)));
    const std::size_t rows = world.shown();
    for (auto _ : state) {
        // The event's row is on top once the table's queued insertion ran.
        world.post(OrderStatus::accepted);
        while (world.shown() == rows) {
            world.queue->drain();
            QApplication::processEvents();
        }
        state.PauseTiming();
        // The order removed: its row leaves, the table is as it was.
        world.post(OrderStatus::removed);
        while (world.shown() != rows) {
            world.queue->drain();
            QApplication::processEvents();
        }
        world.settle();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_LiveEventBesideRows)->Arg(20000)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The other half of the loop above, timed: the order removed, from the
// session's notice to its rows gone from the table (the panel's index of
// the order's rows, and the table following the removal as it follows an
// insertion).
void BM_LiveOrderRemovedBesideRows(benchmark::State& state) {
    HistoryPanelWorld& world = historyWorld(static_cast<int>(state.range(0)));
    const std::size_t rows = world.shown();
    for (auto _ : state) {
        state.PauseTiming();
        world.post(OrderStatus::accepted);
        while (world.shown() == rows) {
            world.queue->drain();
            QApplication::processEvents();
        }
        world.settle();
        state.ResumeTiming();
        world.post(OrderStatus::removed);
        while (world.shown() != rows) {
            world.queue->drain();
            QApplication::processEvents();
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_LiveOrderRemovedBesideRows)->Arg(20000)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The floor under it: the table's own insertion of a row made beforehand
// (its filter and regrouping pass over the rows), with no panel around it.
void BM_TableInsertBesideRows(benchmark::State& state) {
    HistoryPanelWorld& world = historyWorld(static_cast<int>(state.range(0)));
    const std::size_t rows = world.shown();
    QuickTable& table = *world.panel->quickTable();
    for (auto _ : state) {
        state.PauseTiming();
        RowItemPtr row = world.panel->makeOrderRow(
            std::make_shared<const Order>(world.event(900001, OrderStatus::accepted)));
        state.ResumeTiming();
        table.insertRow(std::move(row));
        state.PauseTiming();
        table.removeRowsForOrderID(900001);
        while (world.shown() != rows) {
            world.queue->drain();
            QApplication::processEvents();
        }
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_TableInsertBesideRows)->Arg(20000)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

const std::vector<bench::RatioPair> kOrdersHistoryRatios = {
    {"BM_LiveEventBesideRows/20000/real_time", "BM_LiveEventBesideRows/100/real_time", 1.5},
    {"BM_LiveOrderRemovedBesideRows/20000/real_time", "BM_LiveOrderRemovedBesideRows/100/real_time", 1.5},
    // What the panel adds to the table's own insertion, beside 20,000 rows.
    {"BM_LiveEventBesideRows/20000/real_time", "BM_TableInsertBesideRows/20000/real_time"},
};

} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kOrdersHistoryRatios)
