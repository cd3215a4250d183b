// The filled orders table's totals at 20,000 trades in two assets (USD and
// EUR accounts, the server currency EUR): calculateTotals with every total
// column on sum, against a hand-written loop over the same trades adding the
// same six figures (commission, gross and net P/L, signed quantity, exposure,
// rebates), converting the USD ones with the same rate lookup per trade.
// And a trades report of 20,000 rows from its reply to the filled orders
// panel's first paint (the reply's conversion, the hop to the main thread,
// the rows and a repaint of the 1,280 x 800 panel), against a plain
// QTableView over a model filled from the same reply's trades with the same
// columns' texts and repainted at the same size.

#include "BenchRatios.h"

#include "foundation/dates/DateUtils.h"
#include "messages/ReportMessages.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "reports/orders/FilledOrdersTableViewController.h"
#include "settings/Settings.h"
#include "tables/engine/view/QuickTable.h"
#include "workspace/PanelContext.h"

#include "accounts/Account.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "support/BenchDataFolder.h"
#include "support/DrainedMainQueue.h"
#include "tables/engine/model/TotalDecimalColumnItem.h"
#include "trading/Trade.h"
#include "trading/TradingTableContext.h"
#include "trading/orders/FilledOrdersRowItem.h"
#include "trading/orders/FilledOrdersTableAdapter.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr int kFilledOrdersTrades = 20000;

// The one holding is both in the account's map and its current asset, as the same object. The
// hand-written totals take a trade's currency from currentAsset, and EUR as the server currency is
// what amounts are converted to.
std::shared_ptr<const Account> filledBenchAccount(std::int64_t id,
                                                  const std::shared_ptr<const AssetType>& asset) {
    auto account = std::make_shared<Account>();
    account->accountID = id;
    account->name = "A-" + std::to_string(id);
    account->rules.serverCurrency = "EUR";
    auto holding = std::make_shared<AssetAccount>();
    holding->assetID = asset->assetID;
    holding->assetType = asset;
    account->assetAccounts = {{asset->assetID, holding}};
    account->currentAsset = holding;
    return account;
}

// Knows one conversion only. Any other pair, EUR to EUR included, gives NaN, which would carry
// through into the sums and make a wrong lookup visible there.
double filledBenchRate(const std::string& from, const std::string& to) {
    return from == "USD" && to == "EUR" ? 0.92 : std::nan("");
}

// The session's data, the adapter with every total on sum, and one row per trade.
struct FilledBenchData {
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::vector<std::shared_ptr<const Trade>> trades;
    std::shared_ptr<FilledOrdersTableAdapter> adapter;
    std::vector<RowItemPtr> rows;
    RowItemPtr total;

    // The order matters: accounts and symbol come before the trades, the adapter is set up before
    // its columns are switched to sum, and the rows and the total row are made last, from the
    // finished columns.
    FilledBenchData() {
        auto usd = std::make_shared<AssetType>("USD");
        usd->assetID = 1;
        auto eur = std::make_shared<AssetType>("EUR");
        eur->assetID = 2;
        cache->assetTypeByNameDictionary.setValue(usd, "USD");
        cache->assetTypeByNameDictionary.setValue(eur, "EUR");
        const auto inUsd = filledBenchAccount(1, usd);
        const auto inEur = filledBenchAccount(2, eur);
        // The cast only takes back the const added by filledBenchAccount's return type; the
        // account itself was created non-const. This is also the account the panel gets as its
        // main one.
        cache->setMainUsersAccount(std::const_pointer_cast<Account>(inEur));
        auto instrument = std::make_shared<Instrument>();
        instrument->type = KXInstrumentType::forex;
        SymbolInfo::Fields fields;
        fields.instrument = instrument;
        fields.defaultTickGroup = VariableTickGroup(0, 0.0001, 0.0001);
        auto symbol = std::make_shared<SymbolInfo>(fields);
        symbol->setDefaultFullSymbolName("EUR/USD");
        for (int at = 0; at < kFilledOrdersTrades; ++at) {
            auto trade = std::make_shared<Trade>();
            // Even positions are USD trades and odd ones EUR, so half need a conversion. The first
            // two trades also serve filledBenchTrades as its samples for accounts 1 and 2, so they
            // must stay one of each.
            trade->account = at % 2 == 0 ? inUsd : inEur;
            trade->accountID = trade->account->accountID;
            trade->setSymbol(symbol);
            trade->operationType = at % 3 == 0 ? MarketOperationType::sell : MarketOperationType::buy;
            trade->setAmount(Decimal(1 + at % 7));
            trade->commission = -0.25 * (1 + at % 5);
            // The figures cycle with different periods, so neighbouring trades differ but every
            // run gets the same data. At position 7 the commission is -0.25 * 3 = -0.75, the gross
            // 0.5 * 7 - 2 = 1.5 and the net 0.75.
            trade->grossPnL = 0.5 * (at % 11) - 2;
            trade->netPnL = *trade->grossPnL + trade->commission;
            trade->exposure = 1000.0 + at % 13;
            trade->rebates = 0.01 * (at % 3);
            trade->tradeID = at + 1;
            // Integer division puts two trades on each order: positions 0 and 1 on order 1,
            // positions 2 and 3 on order 2.
            trade->orderID = at / 2 + 1;
            trades.push_back(trade);
        }
        TradingTableContext context;
        // The lambda holds its own shared pointer to the cache instead of this, so the cache lives
        // as long as the adapter's context does.
        context.dataCache = [cache = cache] { return std::shared_ptr<const DataCache>(cache); };
        context.crossRate = filledBenchRate;
        adapter = std::make_shared<FilledOrdersTableAdapter>(std::move(context));
        adapter->setUp(false);
        for (const auto& column : adapter->columnsDictionary.orderedColumns()) {
            // Columns of other kinds give null here and are left as they are.
            if (auto* summed = dynamic_cast<TotalDecimalColumnItem*>(column.get())) {
                summed->calculationMethod = TotalDecimalColumnItem::CalculationMethod::sum;
                summed->showTotal = true;
            }
        }
        rows.reserve(trades.size());
        for (const auto& trade : trades) {
            // Rows are handed a raw pointer to the adapter's columns dictionary, so the adapter
            // has to outlive them.
            rows.push_back(RowItem::make<FilledOrdersRowItem>(&adapter->columnsDictionary, trade));
        }
        total = adapter->makeTotalRow(rows.front());
    }
};

// Created once and never deleted, so no teardown runs at exit. The reference is const, but the
// total row behind its pointer is still written to by the totals benchmark.
const FilledBenchData& filledBenchData() {
    static const FilledBenchData* data = new FilledBenchData();
    return *data;
}

void BM_CalculateTotals(benchmark::State& state) {
    const FilledBenchData& data = filledBenchData();
    for (auto _ : state) {
        // The same total row is filled again in each iteration; making it is not part of the time.
        data.adapter->calculateTotals(data.rows, *data.total);
        benchmark::DoNotOptimize(data.total.get());
    }
    const auto* total = dynamic_cast<const FilledOrdersRowItem*>(data.total.get());
    // Shown so the result can be compared with the anchor's counter of the same name. It reads 0
    // if the row is of another type or has no total trade.
    state.counters["commission"] = total && total->totalTrade ? total->totalTrade->commission : 0;
}
BENCHMARK(BM_CalculateTotals)->Unit(benchmark::kMicrosecond);

struct AnchorTotals {
    double commission = 0;
    double gross = 0;
    double net = 0;
    double quantity = 0;
    double exposure = 0;
    double rebates = 0;
};

void BM_CalculateTotalsAnchor(benchmark::State& state) {
    const FilledBenchData& data = filledBenchData();
    TradingTableContext context;
    context.crossRate = filledBenchRate;
    AnchorTotals totals;
    for (auto _ : state) {
        // Cleared per iteration, otherwise the sums would grow with the iteration count and the
        // counter would mean nothing.
        totals = AnchorTotals{};
        for (const auto& trade : data.trades) {
            const std::string& name = trade->account->currentAsset->assetType->name;
            // EUR skips the lookup, which for EUR to EUR would yield NaN. USD trades look the rate
            // up one by one instead of keeping it, to do the same work per trade.
            const double rate = name == "EUR" ? 1.0 : context.rate(name, "EUR");
            totals.commission += trade->commission * rate;
            totals.gross += trade->grossPnL.value_or(0) * rate;
            totals.net += trade->netPnL.value_or(0) * rate;
            const double amount = trade->amountDouble().value_or(0);
            // Sells count negative. Quantity is the one figure not multiplied by the rate, as it
            // is not an amount of money.
            totals.quantity += trade->isSell() ? -amount : amount;
            totals.exposure += trade->exposure * rate;
            totals.rebates += trade->rebates * rate;
        }
        benchmark::DoNotOptimize(&totals);
    }
    // With the rate of 0.92 this comes to about -14,400: the commissions average -0.75, so 10,000
    // USD trades give -7,500 * 0.92 = -6,900 and 10,000 EUR trades give -7,500.
    state.counters["commission"] = totals.commission;
}
BENCHMARK(BM_CalculateTotalsAnchor)->Unit(benchmark::kMicrosecond);

// ---- A report's reply to the panel's first paint

constexpr int kReportRows = 20000;

// The data folder is set before the application is created. Both the panel and its anchor call
// this; the application is made only once, and argc and argv are static because Qt refers to them
// for as long as it lives.
QApplication& filledBenchApplication() {
    bench::useOwnDataFolder("quantelo-bench-filled-orders");
    static int argc = 3;
    static char name[] = "bench_filled_orders";
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = {name, platform, offscreen, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The report as the platform sends it: one row of texts per trade.
std::shared_ptr<const ReportTableMessage> filledBenchReport() {
    auto table = std::make_shared<ReportTableMessage>();
    table->headerRow = {"id", "account", "side", "amount", "price", "commission", "gross"};
    for (int at = 0; at < kReportRows; ++at) {
        // All values are texts, so the conversion has numbers to parse. Position 4 becomes id "5",
        // account "1", side "B", amount "5" and commission "-1.250000".
        table->mutableRows->push_back({{"id", std::to_string(at + 1)},
                                       {"account", at % 2 == 0 ? "1" : "2"},
                                       {"side", at % 3 == 0 ? "S" : "B"},
                                       {"amount", std::to_string(1 + at % 7)},
                                       {"price", std::to_string(1.08 + 0.0001 * (at % 50))},
                                       {"commission", std::to_string(-0.25 * (1 + at % 5))},
                                       {"gross", std::to_string(0.5 * (at % 11) - 2)}});
    }
    // The whole report comes as this one part, so no further one is to be waited for.
    table->isLatestPart = true;
    return table;
}

// The trades of the report, as the order store converts a trades report.
std::vector<Trade> filledBenchTrades(const ReportTableMessage& report, const FilledBenchData& data) {
    const auto& sample = data.trades;
    std::vector<Trade> trades;
    trades.reserve(report.mutableRows->size());
    for (const auto& row : *report.mutableRows) {
        // at() throws for a missing column and stoll for a text that is no number, so the names
        // here must match the keys filledBenchReport writes.
        const std::int64_t id = std::stoll(row.at("id"));
        // Starts from a copy of the first USD or EUR trade, which brings the account and symbol
        // along. Fields not set below, such as net P/L, exposure and rebates, keep the sample's
        // values.
        Trade trade = *sample[static_cast<std::size_t>(row.at("account") == "1" ? 0 : 1)];
        trade.tradeID = id;
        trade.orderID = id;
        trade.operationType = row.at("side") == "S" ? MarketOperationType::sell : MarketOperationType::buy;
        trade.setAmount(Decimal(std::stoll(row.at("amount"))));
        trade.commission = std::stod(row.at("commission"));
        trade.grossPnL = std::stod(row.at("gross"));
        trade.createdDate = dateNow();
        trades.push_back(std::move(trade));
    }
    return trades;
}

// The panel over the bench's session data, its reply held until the bench
// answers it.
struct FilledPanelWorld {
    // The application must exist before the panel, which is a widget. The context's callbacks are
    // all in place before the panel is built from it, and showing the panel here keeps its first
    // layout out of the measured time.
    FilledPanelWorld() {
        filledBenchApplication();
        queue = bench::DrainedMainQueue::ofThisRun();
        const FilledBenchData& data = filledBenchData();
        context.lookups = SessionLookups::over(data.cache);
        context.notifications = std::make_shared<NotificationCenter>();
        context.settings = Settings::makeForTesting();
        const std::shared_ptr<const Account> account = data.cache->mainUsersAccount();
        context.reports.mainAccount = [account] { return account; };
        context.reports.serverTimeZone = [] { return std::optional<std::string>("UTC"); };
        // Answers nothing itself: it only stores the completion, so the bench decides when the
        // reply arrives. The lock is there because requests come in through the report queue while
        // the main thread looks at the list. Capturing this means the world must stay at one
        // address.
        context.reports.requestReport = [this](std::int64_t, const SearchCriteria&, bool,
                                               PanelContext::Reports::Completion completion) {
            std::lock_guard lock(mutex);
            completions.push_back(std::move(completion));
        };
        // The same conversion the anchor calls directly, so its cost counts on both sides.
        context.reports.tradesFromReport = [](const ReportTableMessage& report) {
            return filledBenchTrades(report, filledBenchData());
        };
        report = filledBenchReport();
        panel = std::make_unique<FilledOrdersTableViewController>(context);
        panel->isNewController = true;
        panel->resize(1280, 800);
        panel->loadViewIfNeeded();
        panel->show();
        QApplication::processEvents();
    }
    // A new load whose request waits for its reply.
    PanelContext::Reports::Completion load() {
        // The requests asked before (the load's and the first show's) have
        // all come in: the one awaited below is this load's.
        ReportTableViewController::reportQueue()->sync([] {});
        {
            std::lock_guard lock(mutex);
            completions.clear();
        }
        // Starts the load, whose request may need work on the main thread first. The loop
        // therefore keeps running queued calls and posted events until a completion appears. The
        // lock is taken anew in each round and released at its end, so the request can be stored
        // in between. There is no timeout.
        panel->reloadRows();
        for (;;) {
            queue->drain();
            QApplication::sendPostedEvents();
            std::lock_guard lock(mutex);
            if (!completions.empty()) {
                return completions.back();
            }
        }
    }
    std::size_t rows() const { return panel->quickTable()->adapter()->arrayRowItems.size(); }

    std::shared_ptr<bench::DrainedMainQueue> queue;
    PanelContext context;
    std::mutex mutex;
    std::vector<PanelContext::Reports::Completion> completions;
    std::shared_ptr<const ReportTableMessage> report;
    std::unique_ptr<FilledOrdersTableViewController> panel;
};

void BM_ReportReplyToFirstPaint(benchmark::State& state) {
    static FilledPanelWorld* world = new FilledPanelWorld();
    for (auto _ : state) {
        state.PauseTiming();
        const PanelContext::Reports::Completion completion = world->load();
        // Runs until the queue has nothing left, so work still pending from the reload is not
        // charged to the reply.
        while (world->queue->drain()) {
        }
        QApplication::sendPostedEvents();
        state.ResumeTiming();
        // The timed part starts by handing over the ready-made report. The loop after it ends once
        // the adapter holds all 20,000 rows, which takes both the queue and Qt's posted events.
        completion(world->report, std::nullopt);
        // The reply's hop, then the table's own queued change.
        while (world->rows() < static_cast<std::size_t>(kReportRows)) {
            world->queue->drain();
            QApplication::sendPostedEvents();
        }
        // repaint() paints before it returns, whereas update() would only schedule a paint that
        // could fall outside the measured time.
        world->panel->repaint();
    }
    state.counters["rows"] = static_cast<double>(world->rows());
}
BENCHMARK(BM_ReportReplyToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// The anchor's model: the trades, texts made when shown.
class TradesModel : public QAbstractTableModel {
public:
    // A valid parent has no rows: in a flat table, cells have no children.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows.size());
    }
    // Must agree with the cases in data(): 0 to 8 are listed there and the default serves column
    // 9, the order ID.
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 10; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) {
            return {};
        }
        const Trade& trade = rows[static_cast<std::size_t>(index.row())];
        switch (index.column()) {
        case 0: return QString::number(trade.tradeID);
        // The account is dereferenced unchecked. The trades shown here are copies of sample
        // trades, which all have one.
        case 1: return QString::fromStdString(trade.account->name);
        case 2: return trade.isSell() ? QStringLiteral("Sell") : QStringLiteral("Buy");
        case 3: return QString::number(trade.amountDouble().value_or(0), 'f', 2);
        case 4: return QString::number(trade.commission, 'f', 2);
        case 5: return QString::number(trade.grossPnL.value_or(0), 'f', 2);
        case 6: return QString::number(trade.netPnL.value_or(0), 'f', 2);
        case 7: return QString::number(trade.exposure, 'f', 2);
        case 8: return QString::number(trade.rebates, 'f', 2);
        default: return QString::number(trade.orderID);
        }
    }
    // The reset calls must enclose the swap, since they tell the view to drop what it knew of the
    // old rows and ask for the new count.
    void replace(std::vector<Trade> trades) {
        beginResetModel();
        rows = std::move(trades);
        endResetModel();
    }
    std::vector<Trade> rows;
};

void BM_ReportReplyToFirstPaintAnchor(benchmark::State& state) {
    filledBenchApplication();
    static const std::shared_ptr<const ReportTableMessage> report = filledBenchReport();
    static TradesModel* model = new TradesModel;
    // Built once and kept. The lambda needs no capture because model is static, but model has to
    // be initialised first. Showing the view and processing events here leaves only the refill and
    // repaint to the loop.
    static QTableView* view = [] {
        auto* made = new QTableView;
        made->setModel(model);
        made->verticalHeader()->hide();
        made->verticalHeader()->setDefaultSectionSize(22);
        made->resize(1280, 800);
        made->show();
        QApplication::processEvents();
        return made;
    }();
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied outside the timing, so each measured refill goes from no rows to 20,000.
        model->replace({});
        state.ResumeTiming();
        model->replace(filledBenchTrades(*report, filledBenchData()));
        // The cells are painted on the viewport, a child widget of the view, so that is the one to
        // repaint.
        view->viewport()->repaint();
    }
    state.counters["rows"] = static_cast<double>(model->rows.size());
}
BENCHMARK(BM_ReportReplyToFirstPaintAnchor)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The totals benchmarks use CPU time and are reported under their bare names; the panel's two call
// UseRealTime() and so carry the suffix. A name that differs from the reported one would match no
// result.
const std::vector<bench::RatioPair> kFilledOrdersRatios = {
    {"BM_CalculateTotals", "BM_CalculateTotalsAnchor"},
    {"BM_ReportReplyToFirstPaint/real_time", "BM_ReportReplyToFirstPaintAnchor/real_time"},
};

} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kFilledOrdersRatios)
