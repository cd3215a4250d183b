// The assets panel with 500 balances (five accounts of 100 priced assets
// each) under one quote-driven refresh: every row computes its cells again
// from its balance, asset type, account and the moved quotes, and the rows
// shown are painted. The anchor is a plain QTableView over a
// QAbstractTableModel into which a hand-written loop writes the same values
// (quantities, price, value at the cross rate, value for sale) and their
// texts, then paints. Goals: at most 1.5 times the anchor and under 16.7 ms.
// The totals row (fillTotalRow over the 500 rows) against a plain loop that
// sums the same five figures: at most 1.3 times.

#include "BenchRatios.h"

#include "account/AssetPanelRowItem.h"
#include "account/AssetPanelTableAdapter.h"
#include "account/AssetsPanelViewController.h"
#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetBalance.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/Instrument.h"
#include "instruments/LiveQuote.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"
#include "platform/QtMainQueue.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/view/QuickTable.h"
#include "workspace/PanelContext.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// The fixture and both sides of each comparison share these sizes, so a change here moves them
// together. kRows comes to 5 × 100 = 500, and it must equal the number of balances the fixture
// builds, because the anchor indexes them by row.
constexpr int kAccounts = 5;
constexpr int kAssetsPerAccount = 100;
constexpr int kRows = kAccounts * kAssetsPerAccount;
// Must match the cells AssetsAnchorModel::refresh writes by number, 0 to 14; a smaller value would
// make one row's last cells run into the next row's.
constexpr int kColumns = 15;
constexpr int kWidth = 1400;
constexpr int kHeight = 600;

// QApplication keeps a reference to argc and the argv pointers for its whole life, hence the
// statics. The offscreen platform lets the widgets render without a display. The first call makes
// the application and later calls return it, so each benchmark can begin with this call before it
// creates a widget.
QApplication& assetsBenchApplication() {
    static int argc = 3;
    static char name[] = "bench_assets_panel";
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = {name, platform, offscreen, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// Two different currency names give 0.92 whichever way round they are passed. The panel gets this
// function as its crossRate and the anchor calls it directly, so both convert at the same rate.
double benchRate(const std::string& from, const std::string& to) { return from == to ? 1.0 : 0.92; }

// Five EUR accounts holding the same 100 shares, each priced in USD.
struct AssetsData {
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::vector<std::shared_ptr<SymbolInfo>> symbols;
    // Ordered account by account, with the shares in the order of `symbols` within each: row r
    // belongs to account r / 100 and symbol r % 100. Row 205 is SH5 of ACC-2.
    // AssetsAnchorModel::refresh relies on this order.
    std::vector<std::shared_ptr<const AssetBalance>> balances;

    AssetsData() {
        auto eur = std::make_shared<AssetType>("EUR");
        // The same 2 is the holding's assetID and its key in assetAccounts below. The shares' IDs
        // start at 100, so they never meet it.
        eur->assetID = 2;
        cache->assetTypeByNameDictionary.setValue(eur, "EUR");
        auto dictionary = std::make_shared<DataCache::SymbolDictionary>();
        for (int index = 0; index < kAssetsPerAccount; ++index) {
            auto instrument = std::make_shared<Instrument>();
            instrument->tradingEx = index % 2 == 0 ? "NASDAQ" : "NYSE";
            instrument->exp2 = "USD";
            SymbolInfo::Fields fields;
            fields.instrument = instrument;
            fields.symbolID = SymbolID(1, index + 1);
            fields.defaultTickGroup = VariableTickGroup(0, 0.01, 0.01);
            fields.qtyStepPrecision = 0;
            auto symbol = std::make_shared<SymbolInfo>(fields);
            symbol->setDefaultSymbol("SH" + std::to_string(index));
            symbols.push_back(symbol);
            dictionary->setValue(symbol, symbol->symbolID());
            auto share = std::make_shared<AssetType>("SH" + std::to_string(index));
            share->assetID = 100 + index;
            // Links the share to its symbol by ID; the names of both are also built from the same
            // index.
            share->pricingSymbolID = symbol->symbolID();
            share->tradeSymbolsID = std::vector<SymbolID>{symbol->symbolID()};
            share->liquidityRate = 50;
            cache->assetTypeByNameDictionary.setValue(share, share->name);
        }
        cache->symbolsDictionary.set(dictionary);
        // Runs once `symbols` is filled, since it walks that vector, and gives each symbol a quote
        // before a row or the anchor reads a price.
        moveQuotes(0);
        for (int a = 0; a < kAccounts; ++a) {
            auto account = std::make_shared<Account>();
            account->accountID = 1000 + a;
            account->name = "ACC-" + std::to_string(a);
            auto holding = std::make_shared<AssetAccount>();
            holding->assetID = 2;
            holding->assetType = eur;
            account->assetAccounts[2] = holding;
            account->currentAsset = holding;
            for (int index = 0; index < kAssetsPerAccount; ++index) {
                const std::string name = "SH" + std::to_string(index);
                // The balance refers back to its account weakly (readers call account.lock()), so
                // the `balances` vector alone does not keep an account alive. Registering the
                // account in the cache below is what lets later readers lock it.
                auto balance = std::make_shared<AssetBalance>(name, account, CalculationMethod::last,
                                                              AssetTradingMode::general);
                balance->startDayQty = 100 + index;
                // Mixes sales and purchases so both branches of the available quantity run. SH0
                // starts at 100 and trades -10, leaving 90 available and 90 in total; SH1 starts
                // at 101 and trades 5, leaving 101 available and 106 in total.
                balance->todayTradedQty = index % 3 == 0 ? -10 : 5;
                account->assetBalances[name] = balance;
                account->assetSharesNames.push_back(name);
                balances.push_back(balance);
            }
            cache->accountsDictionary.setValue(account, account->accountID);
        }
    }
    void moveQuotes(int step) {
        for (std::size_t index = 0; index < symbols.size(); ++index) {
            auto quote = std::make_shared<Quote>();
            // Consecutive steps change each price, so no refresh meets the quotes of the step
            // before. SH0 goes from 50.00 at step 0 to 50.39 at step 39 and is back at 50.00 at
            // step 40; SH99 at step 1 is 149 + 0.01 × (100 % 40) = 149.20.
            const double price = 50 + static_cast<double>(index) + 0.01 * ((step + index) % 40);
            quote->setLastPrice(price);
            quote->tradePrice = price;
            symbols[index]->liveQuote()->publish(quote);
        }
    }
};

// One data set serves all the benchmarks in the process, so quotes moved by one run remain for the
// next. It is built on first use and never destroyed, which keeps it out of the teardown order at
// exit.
AssetsData& assetsData() {
    static auto* data = new AssetsData();
    return *data;
}

PanelContext assetsContext() {
    PanelContext context;
    context.lookups = SessionLookups::over(assetsData().cache);
    context.trading.crossRate = benchRate;
    return context;
}

// ---- One refresh: every row recomputed, the rows shown painted.

void BM_AssetsPanelRefresh(benchmark::State& state) {
    assetsBenchApplication();
    // Declared before the panel, so it is destroyed after it.
    ScopedQtMainQueue mainQueue;
    AssetsData& data = assetsData();
    AssetsPanelViewController panel(assetsContext());
    panel.resize(kWidth, kHeight);
    panel.loadViewIfNeeded();
    panel.quickTable()->reloadData(true, false, true);
    // Events posted by the load are delivered here, and the first render follows, so that this
    // one-time work stays outside the timed loop.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    panel.render(&image);
    int step = 0;
    for (auto _ : state) {
        data.moveQuotes(++step);
        // Covers all loaded rows, not just those in view; only the painting below is limited to
        // what the panel's height shows.
        for (const auto& row : panel.adapter()->arrayRowItems) {
            row->updateCells();
        }
        panel.render(&image);
    }
    // Reported so that a run that loaded fewer rows than expected shows up in the results.
    state.counters["rows"] = static_cast<double>(panel.adapter()->arrayRowItems.size());
}
BENCHMARK(BM_AssetsPanelRefresh)->Unit(benchmark::kMillisecond);

// The anchor: the same values by hand into a plain model, then painted.
class AssetsAnchorModel : public QAbstractTableModel {
public:
    // Sized once and never resized, so refresh can hold a raw pointer to a row's cells. The layout
    // is row by row: row 2, column 3 is element 2 × 15 + 3 = 33.
    AssetsAnchorModel() : texts_(static_cast<std::size_t>(kRows) * kColumns) {}
    int rowCount(const QModelIndex& = {}) const override { return kRows; }
    int columnCount(const QModelIndex& = {}) const override { return kColumns; }
    QVariant data(const QModelIndex& index, int role) const override {
        // Other roles get an empty QVariant, which leaves fonts, colours and alignment to the
        // view's defaults.
        if (role != Qt::DisplayRole) {
            return {};
        }
        return texts_[static_cast<std::size_t>(index.row()) * kColumns +
                      static_cast<std::size_t>(index.column())];
    }
    void refresh(const AssetsData& data) {
        for (int row = 0; row < kRows; ++row) {
            const AssetBalance& balance = *data.balances[static_cast<std::size_t>(row)];
            const SymbolInfo& symbol = *data.symbols[static_cast<std::size_t>(row % kAssetsPerAccount)];
            const double s = balance.startDayQty;
            const double t = balance.todayTradedQty;
            // A sale reduces what is available, while a purchase today does not add to it: 100
            // with -10 gives 90, 101 with 5 stays 101.
            const double available = t >= 0 ? s : s - std::fabs(t);
            const double price = symbol.quote()->lastPrice();
            const double rate = benchRate(symbol.instrument()->exp2, "EUR");
            QString* cells = &texts_[static_cast<std::size_t>(row) * kColumns];
            cells[0] = QString::fromStdString(balance.account.lock()->name);
            cells[1] = QString::fromStdString(*balance.assetName);
            cells[2] = QString::fromStdString(symbol.symbol());
            cells[3] = QString::fromStdString(symbol.instrument()->tradingEx);
            cells[4] = QString::fromStdString(NumberFormatting::formatLocalized(0, 0, s));
            cells[5] = QString::fromStdString(NumberFormatting::formatLocalized(0, 0, s));
            cells[6] = QStringLiteral("50");
            cells[7] = QString::fromStdString(NumberFormatting::formatLocalized(0, 0, t));
            cells[8] = QString::fromStdString(NumberFormatting::formatLocalized(0, 0, available));
            cells[9] = QString::fromStdString(NumberFormatting::formatLocalized(0, 0, s + t));
            cells[10] = QString::fromStdString(NumberFormatting::formatLocalized(2, 2, price));
            // The value counts today's trades, the value for sale in cell 12 only the available
            // quantity. For SH1 at step 0 the price is 51.01, so they are 0.92 × 106 × 51.01 =
            // 4974.50 and 0.92 × 101 × 51.01 = 4739.85.
            cells[11] = QString::fromStdString(
                NumberFormatting::formatLocalized(2, 2, rate * (s + t) * price) + " EUR");
            cells[12] = QString::fromStdString(
                NumberFormatting::formatLocalized(2, 2, available * price * rate) + " EUR");
            cells[13] = QString::fromStdString(symbol.instrument()->tradingEx);
            cells[14] = QString();
        }
        // One signal for the whole table, sent after the last text is written, so the view is told
        // once per refresh and not 7,500 times.
        Q_EMIT dataChanged(index(0, 0), index(kRows - 1, kColumns - 1));
    }

private:
    std::vector<QString> texts_;
};

void BM_QTableViewRefresh(benchmark::State& state) {
    assetsBenchApplication();
    AssetsData& data = assetsData();
    // The view does not own its model; declaring the model first makes it outlive the view.
    AssetsAnchorModel model;
    QTableView view;
    view.setModel(&model);
    view.verticalHeader()->setDefaultSectionSize(22);
    view.verticalHeader()->hide();
    view.resize(kWidth, kHeight);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    model.refresh(data);
    view.render(&image);
    int step = 0;
    for (auto _ : state) {
        data.moveQuotes(++step);
        model.refresh(data);
        QCoreApplication::sendPostedEvents();
        view.render(&image);
    }
}
BENCHMARK(BM_QTableViewRefresh)->Unit(benchmark::kMillisecond);

// ---- The totals row over the 500 rows.

void BM_AssetsFillTotalRow(benchmark::State& state) {
    assetsBenchApplication();
    auto held = std::make_shared<AssetPanelTableAdapter>(
        AssetPanelTableAdapter::Services::of(assetsContext()), std::vector<AssetsInfoData>{});
    AssetPanelTableAdapter& adapter = *held;
    adapter.setUp();
    // These IDs must match the accountID values set in AssetsData, and must be chosen before
    // loadRows.
    for (int a = 0; a < kAccounts; ++a) {
        adapter.selectedAccountIDs.push_back(1000 + a);
    }
    adapter.loadRows();
    // The total row is made once, outside the loop, so only filling it is timed. front() needs at
    // least one loaded row.
    const auto total =
        std::dynamic_pointer_cast<AssetPanelRowItem>(adapter.makeTotalRow(adapter.arrayRowItems.front()));
    for (auto _ : state) {
        adapter.fillTotalRow(adapter.arrayRowItems, *total);
        benchmark::DoNotOptimize(total->sums->currVolumeForSellTotal);
    }
}
BENCHMARK(BM_AssetsFillTotalRow)->Unit(benchmark::kMicrosecond);

void BM_PlainTotalsLoop(benchmark::State& state) {
    assetsBenchApplication();
    auto held = std::make_shared<AssetPanelTableAdapter>(
        AssetPanelTableAdapter::Services::of(assetsContext()), std::vector<AssetsInfoData>{});
    AssetPanelTableAdapter& adapter = *held;
    adapter.setUp();
    for (int a = 0; a < kAccounts; ++a) {
        adapter.selectedAccountIDs.push_back(1000 + a);
    }
    adapter.loadRows();
    // The column is looked up once here, which keeps the search by name out of the timed sum.
    const auto forSale = adapter.columnsDictionary.column("panel.assets.currentValueForSell");
    struct Sums {
        double start = 0, margin = 0, traded = 0, available = 0, value = 0;
    };
    for (auto _ : state) {
        Sums sums;
        std::string currency;
        // The sums start from zero in each iteration. `currency` is overwritten by every row and
        // ends as the last row's; it is kept so the loop also pays for reaching the account and
        // its currency name.
        for (const auto& row : adapter.arrayRowItems) {
            const auto& balance = static_cast<const AssetPanelRowItem&>(*row).balance();
            const auto account = balance->account.lock();
            currency = account->currentAsset->assetType->name;
            sums.start += balance->startDayQty;
            sums.margin += balance->startDayQtyForMarginAvailable;
            sums.traded += balance->todayTradedQty;
            sums.available += balance->availableQty();
            // The value is read from the row's cell, not computed again, and a row whose cell has
            // no number adds nothing.
            if (const auto value = row->cellFor(*forSale)->realValue()) {
                sums.value += *value;
            }
        }
        benchmark::DoNotOptimize(sums);
        benchmark::DoNotOptimize(currency);
    }
}
BENCHMARK(BM_PlainTotalsLoop)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quantelo

// The pairs are matched by text, so renaming a benchmark function means changing its name here
// too. Each entry gives the measured benchmark, its anchor and the highest allowed ratio.
const std::vector<quantelo::bench::RatioPair> kAssetsPanelRatios = {
    {"BM_AssetsPanelRefresh", "BM_QTableViewRefresh", 1.5},
    {"BM_AssetsFillTotalRow", "BM_PlainTotalsLoop", 1.3},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kAssetsPanelRatios)
