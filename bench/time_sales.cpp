// The time and sales tape at 10,000 prints a second: one iteration is a
// 300 ms window of 3,000 prints, each handed to the panel as the library
// does (newTrade, a copy posted to the main queue), made into a row on the
// main thread (classified, named, timed), then the window's flush into the
// table kept at 1,000 rows. The anchor is a hand-written loop that
// classifies the same prints, makes the time texts of the 1,000 it keeps
// and keeps them, newest first, in a std::deque. Goal: at most 1.5× the anchor. Beside it the
// flush alone (goal: under 2 ms) and a repaint of the full tape at
// 1,920 × 1,080 (goal: under 16.7 ms).

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/dates/FormatType.h"
#include "instruments/Instrument.h"
#include "instruments/LiveQuote.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "market/timesales/TimeSalesFeed.h"
#include "market/timesales/TimeSalesTableAdapter.h"
#include "market/timesales/TimeSalesTableViewController.h"
#include "messages/QuoteMessages.h"
#include "platform/QtMainQueue.h"
#include "properties/model/SessionLookups.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "workspace/PanelContext.h"
#include "workspace/records/ToolbarPreferences.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include "BenchRatios.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace quantelo {
namespace {

constexpr int kPrintsPerWindow = 3000; // 10,000 a second, flushed every 300 ms
constexpr std::int64_t kTimeSalesStart = 1'700'000'000'000;

QApplication& timeSalesBenchApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static auto* app = [] {
        auto* made = new QApplication(argc, argv);
        installColorThemeReader([] { return ColorTheme::light; });
        ColorManager::applyTheme(ColorTheme::light);
        static ScopedQtMainQueue mainQueue;
        return made;
    }();
    return *app;
}

void runMainQueue() {
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The prints of the bench: around a 100.00 / 100.02 spread, both sides, on
// three venues, one every 0.1 ms.
std::vector<Level3QuoteMessage> makePrints(const SymbolID& symbolID) {
    std::vector<Level3QuoteMessage> prints;
    for (int i = 0; i < kPrintsPerWindow; ++i) {
        Level3QuoteMessage print;
        print.symbolId = symbolID;
        print.price = 99.99 + (i % 5) * 0.01;
        print.size = 100 + (i % 7) * 100;
        print.side = i % 2 == 0 ? TradeOperation::buy : TradeOperation::sell;
        print.date = kTimeSalesStart + i / 10;
        print.lastVenue = static_cast<std::int16_t>(1 + i % 3);
        prints.push_back(print);
    }
    return prints;
}

struct TapeBench {
    TapeBench() {
        timeSalesBenchApplication();
        auto route = std::make_shared<Route>();
        route->routeID = 1;
        route->quoteRouteID = 1;
        SymbolInfo::Fields fields;
        fields.symbolID = SymbolID(1, 700001);
        fields.instrument = std::make_shared<Instrument>();
        fields.route = route;
        VariableTickGroup tick;
        tick.setTickSize(0.01);
        tick.setTickCost(0.01);
        tick.setPrecision(2);
        fields.defaultTickGroup = tick;
        fields.precisionForMinTickSize = 2;
        fields.defaultFullSymbolName = "TAPE";
        symbol = std::make_shared<SymbolInfo>(std::move(fields));
        auto quote = std::make_shared<Quote>(symbol);
        quote->setRealBid(100.00);
        quote->setRealAsk(100.02);
        symbol->liveQuote()->publish(quote);
        auto dictionary = std::make_shared<DataCache::SymbolDictionary>();
        dictionary->setValue(symbol, symbol->symbolID());
        cache->symbolsDictionary.set(dictionary);
        cache->routesDictionary.set({{1, route}});
        cache->sourceDictionary.set({{1,
                                      {{1, SourceInfo(1, "A", "ALPHA")},
                                       {2, SourceInfo(2, "B", "BRAVO")},
                                       {3, SourceInfo(3, "D", "DELTA")}}}});
        auto account = std::make_shared<Account>();
        account->accountID = 1;
        cache->accountsDictionary.setValue(account, 1);
        auto workspaces = std::make_shared<WorkspaceManager>();
        workspaces->workspaces = {std::make_shared<Workspace>()};
        workspaces->workspaces.front()->toolbarPreferences.widgetAccountID = 1;
        context.lookups = SessionLookups::over(cache);
        context.workspaces = workspaces;
        panel = std::make_unique<TimeSalesTableViewController>(context);
        panel->isNewController = true;
        panel->setSelectedSymbol(symbol);
        panel->loadViewIfNeeded();
        prints = makePrints(symbol->symbolID());
    }

    // One window: every print through the listener and the main queue, then the flush.
    void window() {
        const QuoteSnapshot quote = symbol->quote();
        for (const Level3QuoteMessage& print : prints) {
            panel->newTrade(quote, print);
        }
        runMainQueue();
        panel->flushTimerFired();
    }

    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<SymbolInfo> symbol;
    PanelContext context;
    std::unique_ptr<TimeSalesTableViewController> panel;
    std::vector<Level3QuoteMessage> prints;
};

void BM_TimeSalesWindow(benchmark::State& state) {
    TapeBench bench;
    for (auto _ : state) {
        bench.window();
    }
    state.counters["rows"] = static_cast<double>(bench.panel->adapter()->arrayRowItems.size());
}
BENCHMARK(BM_TimeSalesWindow)->Unit(benchmark::kMillisecond);

// The anchor: the same classification, and time texts for the 1,000 kept, into a deque.
struct AnchorRow {
    double price = 0;
    double size = 0;
    TradeOperation side = TradeOperation::null;
    int place = 0;
    std::string time;
    std::string source;
};

void BM_HandWrittenTape(benchmark::State& state) {
    timeSalesBenchApplication();
    const std::vector<Level3QuoteMessage> prints = makePrints(SymbolID(1, 700001));
    const std::unordered_map<std::int16_t, std::string> venues{{1, "ALPHA"}, {2, "BRAVO"}, {3, "DELTA"}};
    std::deque<AnchorRow> tape;
    const double bid = 100.00;
    const double ask = 100.02;
    constexpr std::size_t kKept = 1000;
    for (auto _ : state) {
        // Every print is classified; only those the tape keeps are given texts.
        const std::size_t firstKept = prints.size() > kKept ? prints.size() - kKept : 0;
        for (std::size_t k = 0; k < prints.size(); ++k) {
            const Level3QuoteMessage& print = prints[k];
            AnchorRow row;
            row.price = *print.price;
            row.size = *print.size;
            row.side = *print.side;
            const bool buy = row.side == TradeOperation::buy;
            row.place = std::fabs(row.price - bid) < 1e-9    ? (buy ? 2 : 3)
                        : std::fabs(row.price - ask) < 1e-9  ? (buy ? 2 : 3)
                        : row.price > bid && row.price < ask ? 5
                        : row.price < bid                    ? (buy ? 2 : 4)
                                                             : (buy ? 1 : 3);
            benchmark::DoNotOptimize(row.place);
            if (k < firstKept) {
                continue;
            }
            row.time =
                FormatType::stringFromDate(dateFromMilliseconds(*print.date), FormatType::DateFormat::HHmmss,
                                           std::nullopt, FormatType::Style::none, FormatType::Style::none,
                                           FormatType::currentLocale(), FormatType::globalTimeZone());
            row.source = venues.at(*print.lastVenue);
            tape.push_front(std::move(row));
            if (tape.size() > kKept) {
                tape.pop_back();
            }
        }
        benchmark::DoNotOptimize(tape.front());
    }
}
BENCHMARK(BM_HandWrittenTape)->Unit(benchmark::kMillisecond);

// The flush alone: a window's 3,000 new rows into the full table.
void BM_TimeSalesFlush(benchmark::State& state) {
    TapeBench bench;
    bench.window();
    for (auto _ : state) {
        state.PauseTiming();
        const QuoteSnapshot quote = bench.symbol->quote();
        for (const Level3QuoteMessage& print : bench.prints) {
            bench.panel->feed().tradeReceived(quote, print);
        }
        state.ResumeTiming();
        bench.panel->flushTimerFired();
    }
}
BENCHMARK(BM_TimeSalesFlush)->Unit(benchmark::kMillisecond);

// A repaint of the full tape at 1,920 × 1,080.
void BM_TimeSalesRepaint(benchmark::State& state) {
    TapeBench bench;
    bench.window();
    bench.panel->resize(1920, 1080);
    bench.panel->show();
    runMainQueue();
    QImage page(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        bench.panel->render(&page);
    }
}
BENCHMARK(BM_TimeSalesRepaint)->Unit(benchmark::kMillisecond);

const std::vector<bench::RatioPair> kTimeSalesRatios = {
    {"BM_TimeSalesWindow", "BM_HandWrittenTape", 1.5},
};

} // namespace
} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kTimeSalesRatios)
