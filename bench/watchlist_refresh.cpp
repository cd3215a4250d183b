// The watchlist's refresh of 1,000 rows × 12 visible quote columns after
// every instrument got a new quote, offscreen, in the light palette: the
// panel's way (each quote noted by its listener, one update-timer tick, the
// table's merged refresh pass and one paint of the visible page) against the
// anchors, QTableViews making the same cell updates and one paint: over a
// QStandardItemModel (setData per cell, Qt's slowest model) and over a flat
// QAbstractTableModel (the numbers stored, one dataChanged over the block,
// texts made only for the painted cells and drawn by a text-only delegate:
// the fastest Qt way). Main-thread
// time per refresh; goal: at most 1.5× the flat model.

#include "BenchFolder.h"
#include "cache/DataCache.h"
#include "instruments/Instrument.h"
#include "instruments/LiveQuote.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "market/watchlist/WatchListManager.h"
#include "market/watchlist/WatchListTableAdapter.h"
#include "market/watchlist/WatchListTableViewController.h"
#include "platform/NotificationCenter.h"
#include "platform/QtMainQueue.h"
#include "properties/model/SessionLookups.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "workspace/PanelContext.h"

#include "BenchRatios.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include <array>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// Times one refresh of a quote table in three builds: the application's own panel, a view over
// Qt's item model and a view over a flat array. The three share the row count, the page size, the
// price formula and the routine that drains Qt's events before the page is painted into an image.
// The panel run makes its quotes with the clock stopped, then feeds them in, fires the update tick
// by hand and afterwards checks that the rows hold the last bid. The ratio table at the end pairs
// the panel with each of the other two by benchmark name.
constexpr int kWatchlistRefreshRows = 1000;
// The order matters to the two Qt models: the symbol is column 0 and the eleven numbers follow in
// this order. They list their values by hand, so a field added here needs a value in both.
constexpr QuoteInfoData kShown[] = {
    QuoteInfoData::symbol, QuoteInfoData::bid,     QuoteInfoData::ask,           QuoteInfoData::last,
    QuoteInfoData::change, QuoteInfoData::bidSize, QuoteInfoData::askSize,       QuoteInfoData::lastSize,
    QuoteInfoData::volume, QuoteInfoData::high,    QuoteInfoData::changePercent, QuoteInfoData::low};
constexpr int kWatchlistRefreshColumns = static_cast<int>(std::size(kShown));
constexpr int kWatchlistRefreshWidth = 1400;
constexpr int kWatchlistRefreshHeight = 800;

// Makes the application on the first call and returns the same one afterwards. It is never
// deleted, so each benchmark can call this first, whichever of them is run.
QApplication& watchlistRefreshBenchApplication() {
    // QApplication keeps a reference to argc and uses argv for its whole life, so both are static
    // rather than locals of the call.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static auto* app = [] {
        auto* made = new QApplication(argc, argv);
        installColorThemeReader([] { return ColorTheme::light; });
        ColorManager::applyTheme(ColorTheme::light);
        // The panels' main-thread work runs on Qt's event loop, as in the
        // application.
        static ScopedQtMainQueue mainQueue;
        return made;
    }();
    return *app;
}

// Handling one event may post another, so a single pass could leave work for the next timed step.
// Three passes cover such short chains; the fixed number also ends the loop if something keeps
// posting.
void watchlistRefreshRunMainQueue() {
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Row 5 in round 9 gives 100 + 0.05 + 2 * 0.01 = 100.07. The price repeats every seven rounds but
// differs between any two successive ones, so each refresh has a real change to show.
double priceOf(int row, int round) { return 100 + row * 0.01 + (round % 7) * 0.01; }

// Sets just the fields that move; the rest of the quote stays as it was. The cycles of 5, 3 and 4
// all change their value from one round to the next, and the volume grows by one.
void fill(Quote& quote, int row, int round) {
    const double price = priceOf(row, round);
    quote.setRealBid(price);
    quote.setRealAsk(price + 0.01);
    quote.setLastPrice(price + 0.005);
    quote.bidSize = 100 + round % 5;
    quote.askSize = 200 + round % 3;
    quote.lastSize = 10 + round % 4;
    quote.volumeTotal = 1000 + round;
}

struct WatchListBench {
    // The lists' folder, the run's own.
    bench::BenchFolder folder{"quantelo-bench-watchlist"};
    // Builds the data first and the panel last: symbols with a first quote, the cache over them,
    // the context with its list, then the view. Members declared further down already hold their
    // initial values here, as initialisers run before the constructor's body.
    WatchListBench() {
        auto instrument = std::make_shared<Instrument>();
        instrument->type = KXInstrumentType::equities;
        auto route = std::make_shared<Route>();
        route->routeID = 1;
        VariableTickGroup tick;
        tick.setTickSize(0.01);
        tick.setTickCost(0.01);
        tick.setPrecision(2);
        auto dictionary = std::make_shared<DataCache::SymbolDictionary>();
        WatchListSymbols listed;
        for (int row = 0; row < kWatchlistRefreshRows; ++row) {
            SymbolInfo::Fields fields;
            // The check after the timed loop subtracts the same 600001 to get back from a symbol
            // to its row, so the two must change together.
            fields.symbolID = SymbolID(1, 600001 + row);
            fields.instrument = instrument;
            fields.route = route;
            fields.defaultTickGroup = tick;
            std::string name = "W";
            name += std::to_string(row + 1);
            fields.defaultFullSymbolName = std::move(name);
            auto symbol = std::make_shared<SymbolInfo>(std::move(fields));
            // The quote points back weakly because the symbol itself reaches the quote; strong
            // pointers both ways would keep the pair alive for ever. The symbols vector is what
            // keeps the symbols.
            auto quote = std::make_shared<Quote>(std::weak_ptr<const SymbolInfo>(symbol));
            // Round 0 gives every row numbers before the panel opens, so the first timed round, 1,
            // is an update like the later ones.
            fill(*quote, row, 0);
            symbol->liveQuote()->publish(quote);
            dictionary->setValue(symbol, symbol->symbolID());
            listed.insert(symbol->symbolID());
            // The move comes last, as the lines above still read the symbol.
            symbols.push_back(std::move(symbol));
        }
        cache->symbolsDictionary.set(dictionary);
        context.lookups = SessionLookups::over(cache);
        context.notifications = center;
        context.watchLists = std::make_shared<WatchListManager>(WatchListManager::Dependencies{
            [] { return std::string("SymbolListID_bench_W"); }, center, nullptr, folder.string()});
        context.watchLists->setCurrentLists({{"Bench", listed}});
        panel = std::make_unique<WatchListTableViewController>(context);
        panel->resize(kWatchlistRefreshWidth, kWatchlistRefreshHeight);
        panel->loadViewIfNeeded();
        for (const QuoteInfoData field : kShown) {
            // The column lookup is dereferenced unchecked, so every field in kShown must have a
            // column under its key. This runs before the reload, which then finds the columns
            // visible.
            panel->adapter()->columnsDictionary.column(std::string(localizedKey(field)))->hidden = false;
        }
        watchlistRefreshRunMainQueue();
        panel->reloadCurrentList();
        panel->show();
        // Takes the events left by opening and showing the panel, so they do not fall into the
        // first timed refresh.
        watchlistRefreshRunMainQueue();
    }

    // Every instrument gets its next quote, as the quote store publishes it.
    void publish(int round) {
        for (int row = 0; row < kWatchlistRefreshRows; ++row) {
            // A copy, not a change in place: whoever still holds the previous snapshot keeps its
            // numbers, and the fields that fill leaves alone carry over.
            auto quote = std::make_shared<Quote>(*symbols[static_cast<std::size_t>(row)]->quote());
            fill(*quote, row, round);
            // Kept before the move on the next line, which leaves the local pointer empty. The
            // timed loop reads the snapshots from here.
            quotes[static_cast<std::size_t>(row)] = quote;
            symbols[static_cast<std::size_t>(row)]->liveQuote()->publish(std::move(quote));
        }
    }

    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    std::vector<std::shared_ptr<SymbolInfo>> symbols;
    // Sized at once, because publish assigns by row and never appends.
    std::vector<QuoteSnapshot> quotes = std::vector<QuoteSnapshot>(kWatchlistRefreshRows);
    PanelContext context;
    // Declared last and so destroyed first, while the context, symbols and cache it was built over
    // are still there.
    std::unique_ptr<WatchListTableViewController> panel;
};

void BM_WatchListRefresh(benchmark::State& state) {
    watchlistRefreshBenchApplication();
    WatchListBench bench;
    QImage page(kWatchlistRefreshWidth, kWatchlistRefreshHeight, QImage::Format_ARGB32_Premultiplied);
    int round = 0;
    std::size_t rowsRefreshed = 0;
    for (auto _ : state) {
        // The clock stops while 1,000 quotes are allocated and published, so that the time covers
        // the panel's side only.
        state.PauseTiming();
        bench.publish(++round);
        state.ResumeTiming();
        for (const QuoteSnapshot& quote : bench.quotes) {
            bench.panel->newQuote(quote, KXSubscriptionType::quoteLevel1);
        }
        // The tick is called directly, so no iteration waits for a real timer or catches two
        // ticks.
        rowsRefreshed += bench.panel->updateTimerFired().rows.size();
        watchlistRefreshRunMainQueue();
        bench.panel->render(&page);
    }
    // The average per iteration: 1000 means that each tick took in all the rows.
    state.counters["rows"] = benchmark::Counter(static_cast<double>(rowsRefreshed) / state.iterations());
    // Every row shows the last quote.
    const auto bid =
        bench.panel->adapter()->columnsDictionary.column(std::string(localizedKey(QuoteInfoData::bid)));
    for (const auto& row : bench.panel->adapter()->arrayRowItems) {
        const auto* symbol = row->symbolObject();
        // The table may hold its rows in any order, so the row number comes from the symbol: id
        // 600043 is row 42, named W43.
        const int at = static_cast<int>(symbol->symbolID().tradableID() - 600001);
        // An exact comparison of doubles works as both sides come from the same formula with the
        // same arguments; round still holds the last iteration's number. Any rounding on the way
        // to the cell would make this fail.
        if (row->cellItem(*bid)->realValue() != priceOf(at, round)) {
            state.SkipWithError("a row does not show its last quote");
            break;
        }
    }
}
BENCHMARK(BM_WatchListRefresh)->Unit(benchmark::kMillisecond);

void BM_StandardItemModelRefresh(benchmark::State& state) {
    watchlistRefreshBenchApplication();
    QStandardItemModel model(kWatchlistRefreshRows, kWatchlistRefreshColumns);
    for (int row = 0; row < kWatchlistRefreshRows; ++row) {
        // The names never change, so they are set once outside the timed loop and the updates
        // start at column 1.
        model.setData(model.index(row, 0), QStringLiteral("W%1").arg(row + 1));
    }
    QTableView view;
    // The view does not own the model. The model is declared first, so it outlives the view.
    view.setModel(&model);
    view.resize(kWatchlistRefreshWidth, kWatchlistRefreshHeight);
    view.show();
    watchlistRefreshRunMainQueue();
    QImage page(kWatchlistRefreshWidth, kWatchlistRefreshHeight, QImage::Format_ARGB32_Premultiplied);
    int round = 0;
    for (auto _ : state) {
        ++round;
        // The same eleven changing numbers per row, as texts.
        for (int row = 0; row < kWatchlistRefreshRows; ++row) {
            const double price = priceOf(row, round);
            const double values[] = {price,
                                     price + 0.01,
                                     price + 0.005,
                                     0.01 * (round % 7),
                                     100.0 + round % 5,
                                     200.0 + round % 3,
                                     10.0 + round % 4,
                                     1000.0 + round,
                                     price + 1,
                                     0.1 * (round % 7),
                                     price - 1};
            for (int column = 1; column < kWatchlistRefreshColumns; ++column) {
                // Index column - 1 skips the symbol: column 1 reads values[0], the bid. A refresh
                // makes 11,000 such calls, each able to signal its own change.
                model.setData(model.index(row, column), QString::number(values[column - 1], 'f', 2));
            }
        }
        watchlistRefreshRunMainQueue();
        view.render(&page);
    }
}
BENCHMARK(BM_StandardItemModelRefresh)->Unit(benchmark::kMillisecond);

// The numbers of the twelve columns, kept flat; a text is made only when the
// view asks for a painted cell's.
class FlatQuoteModel : public QAbstractTableModel {
public:
    // The numbers start at zero, so the page shown before the first refresh reads 0.00 in every
    // number column.
    FlatQuoteModel() : values_(static_cast<std::size_t>(kWatchlistRefreshRows)) {}

    int rowCount(const QModelIndex& parent) const override {
        // A valid parent means a cell, and a table's cells have no children; without the 0 the
        // model would describe an endless tree.
        return parent.isValid() ? 0 : kWatchlistRefreshRows;
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : kWatchlistRefreshColumns;
    }
    // Formats on demand, so rows outside the page cost no text. The symbol is made from the row
    // number and not stored, which shifts the rest by one: column 3 reads entry 2.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) {
            return {};
        }
        if (index.column() == 0) {
            return QStringLiteral("W%1").arg(index.row() + 1);
        }
        const auto& row = values_[static_cast<std::size_t>(index.row())];
        return QString::number(row[static_cast<std::size_t>(index.column() - 1)], 'f', 2);
    }

    // Every row's next quote, then one change over the whole block.
    void refresh(int round) {
        for (int row = 0; row < kWatchlistRefreshRows; ++row) {
            const double price = priceOf(row, round);
            // In the order of kShown without the symbol. A value missing here would not fail to
            // compile: the array would fill its end with 0.
            values_[static_cast<std::size_t>(row)] = {price,
                                                      price + 0.01,
                                                      price + 0.005,
                                                      0.01 * (round % 7),
                                                      100.0 + round % 5,
                                                      200.0 + round % 3,
                                                      10.0 + round % 4,
                                                      1000.0 + round,
                                                      price + 1,
                                                      0.1 * (round % 7),
                                                      price - 1};
        }
        // Sent after all the values are written, since a view may read them as soon as it hears of
        // the change. The block starts at column 1 because the names stay the same.
        Q_EMIT dataChanged(index(0, 1), index(kWatchlistRefreshRows - 1, kWatchlistRefreshColumns - 1),
                           {Qt::DisplayRole});
    }

private:
    std::vector<std::array<double, kWatchlistRefreshColumns - 1>> values_;
};

// The painted cell's text alone, right-aligned as the numbers are: no style
// pass, no other role asked of the model.
class WatchlistRefreshTextOnlyDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Leaves 4 pixels free on each side, so a cell 100 wide gives its text 92. The base class
        // is not called, so no background, selection or focus frame is drawn.
        painter->drawText(option.rect.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
    }
};

void BM_FlatModelRefresh(benchmark::State& state) {
    watchlistRefreshBenchApplication();
    FlatQuoteModel model;
    QTableView view;
    WatchlistRefreshTextOnlyDelegate delegate;
    // The view does not take ownership of the delegate, so this local must live through every
    // paint in the loop.
    view.setItemDelegate(&delegate);
    view.verticalHeader()->hide();
    view.setModel(&model);
    view.resize(kWatchlistRefreshWidth, kWatchlistRefreshHeight);
    view.show();
    watchlistRefreshRunMainQueue();
    QImage page(kWatchlistRefreshWidth, kWatchlistRefreshHeight, QImage::Format_ARGB32_Premultiplied);
    int round = 0;
    for (auto _ : state) {
        // Writing the new numbers is inside the timed part here, as the model's update and its
        // signal are one call.
        model.refresh(++round);
        watchlistRefreshRunMainQueue();
        view.render(&page);
    }
}
BENCHMARK(BM_FlatModelRefresh)->Unit(benchmark::kMillisecond);

// The names are the strings that BENCHMARK makes from the function names, so renaming a function
// means changing it here too. With 1.5, a flat model at 10 ms allows the panel 15 ms; the second
// pair sets no figure of its own.
const std::vector<bench::RatioPair> kWatchlistRefreshRatios = {
    {"BM_WatchListRefresh", "BM_FlatModelRefresh", 1.5},
    {"BM_WatchListRefresh", "BM_StandardItemModelRefresh"},
};

} // namespace
} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kWatchlistRefreshRatios)
