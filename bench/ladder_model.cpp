// The ladder's model.
// (1) A 63-row build of a 600 × 1,080 ladder holding 40 markers, with the
//     sizes of a book of 1,000 levels a side applied, against a hand-written
//     loop that sums the sizes by tick into a vector and walks the rows.
//     Goal: at most 2× the loop, under 0.5 ms.
// (2) 200 order notices through the marker registry's order update, each a
//     new copy of a working order moving one row. Goal: under 5 µs a notice.
// (3) The size column on the l2 layer against a hand-written QPainter loop
//     of the same bars and texts. Goal: at most 1.3× the loop, under 1 ms.

#include "accounts/Account.h"
#include "controls/views/Font.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/QuoteLeve2Group.h"
#include "instruments/QuoteLevel2.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"
#include "market/depth/DepthText.h"
#include "market/superdom/DomTradingObject.h"
#include "market/superdom/LadderServices.h"
#include "market/superdom/SuperDOMDepthRenderer.h"
#include "market/superdom/SuperDOMView.h"
#include "market/superdom/SuperDomRow.h"
#include "market/superdom/SuperDomSeries.h"
#include "market/superdom/SuperDomTableRenderer.h"
#include "market/superdom/SuperDomTradingRenderer.h"
#include "tables/engine/model/CustomColumnItem.h"
#include "trading/Order.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

// Sets up one offscreen ladder, BenchLadder, and times the view's own code on it next to plain
// loops that do the same sums or drawing. Each benchmark builds a fresh BenchLadder from
// ladderModelBenchSymbol, benchBook and benchOrder, so a change made by one does not reach
// another. Prices are handled as whole ticks of 0.25 around kBid and become money only when a
// quote, level or order is filled in. The ratio table at the end pairs the benchmarks by name.
constexpr QSize kLadderSize(600, 1080);
constexpr int kLadderModelRows = 63;
constexpr int kLadderModelLevels = 1000;
constexpr int kMarkers = 40;
// In ticks: 20,000 × 0.25 is a price of 5000.00, and the ask one tick above is 5000.25.
constexpr std::int64_t kBid = 20000;

std::shared_ptr<SymbolInfo> ladderModelBenchSymbol() {
    auto instrument = std::make_shared<Instrument>();
    instrument->barType = QuoteBarType::trade;
    SymbolInfo::Fields fields;
    fields.name = "ES";
    fields.symbolID = SymbolID(7, 1001);
    fields.instrument = instrument;
    VariableTickGroup ticks;
    ticks.setTickSize(0.25);
    ticks.setTickCost(0.25);
    ticks.setPrecision(2);
    // The fixtures multiply ticks by 0.25 themselves, so this size must stay equal to that factor
    // or prices and rows stop matching.
    fields.defaultTickGroup = ticks;
    auto symbol = std::make_shared<SymbolInfo>(fields);
    Quote quote;
    quote.highTrade = 5010;
    quote.lowTrade = 4990;
    quote.setRealBid(static_cast<double>(kBid) * 0.25);
    quote.setRealAsk(static_cast<double>(kBid + 1) * 0.25);
    quote.setLastPrice(5000.25);
    quote.lastSize = 3;
    auto live = std::make_shared<Quote>(quote);
    // The symbol is attached before the quote is published, so whoever receives the quote finds it
    // complete.
    live->setSymbol(symbol);
    symbol->liveQuote()->publish(live);
    return symbol;
}

std::shared_ptr<const QuoteLevel2Book> benchBook() {
    auto book = std::make_shared<QuoteLevel2Book>();
    for (int level = 0; level < kLadderModelLevels; ++level) {
        auto bid = std::make_shared<QuoteLevel2>();
        // The integer division puts three levels on each tick, so sizes must be added up and not
        // just copied. Levels 0 to 2 share tick 20,000 with sizes 1, 2 and 3, a sum of 6; level
        // 999 lies alone at tick 19,667.
        bid->price = static_cast<double>(kBid - level / 3) * 0.25;
        bid->size = 1 + level % 17;
        book->bids.push_back(bid);
        auto ask = std::make_shared<QuoteLevel2>();
        ask->price = static_cast<double>(kBid + 1 + level / 3) * 0.25;
        ask->size = 1 + level % 13;
        book->asks.push_back(ask);
    }
    return book;
}

std::shared_ptr<Order> benchOrder(const std::shared_ptr<const SymbolInfo>& symbol, std::int64_t id,
                                  std::int64_t ticks) {
    auto order = std::make_shared<Order>();
    order->orderID = id;
    order->accountID = 5;
    order->symbolID = symbol->symbolID();
    order->setSymbol(symbol);
    // The side follows from the id, so repeated notices for one order keep its side.
    order->operationType = id % 2 == 0 ? MarketOperationType::buy : MarketOperationType::sell;
    order->orderType = OrderType::limit;
    order->setAmount(Decimal(1));
    order->setPrice(Decimal::fromDouble(static_cast<double>(ticks) * 0.25));
    return order;
}

// Members are initialised from top to bottom, so the application exists before the view, which is
// a widget. The level2Book service captures this, so a BenchLadder must stay where it was
// constructed.
struct BenchLadder {
    // Before any widget.
    QApplication& application = bench::widgetBenchApplication();
    std::unique_ptr<SuperDOMView> view = std::make_unique<SuperDOMView>();
    std::shared_ptr<const QuoteLevel2Book> book = benchBook();

    BenchLadder() {
        view->symbol = ladderModelBenchSymbol();
        auto account = std::make_shared<Account>();
        account->accountID = 5;
        view->account = account;
        LadderServices services;
        services.level2Book = [this](const SymbolID&) { return book; };
        view->setServices(services);
        // The benchmarks choose the first price themselves, so centring is off.
        view->autocentring = false;
        view->resize(kLadderSize);
        view->updateAll();
        // Read after resize and updateAll, so the division uses the rectangle for the new size and
        // gives a height at which 63 rows fill it.
        view->rowHeight = view->superDomTableRenderer->rectangle.height() / kLadderModelRows;
        for (int marker = 0; marker < kMarkers; ++marker) {
            // Ticks advance by 1 and 2 in turn: marker 0 is at 19,970, marker 1 at 19,971, marker
            // 2 at 19,973 and marker 39 at 20,028. All lie in the 63 ticks from 19,969 to 20,031.
            view->tradingRenderer->addObject(DomTradingObject::makeOrder(
                benchOrder(view->symbol, marker + 1, kBid - 30 + marker * 3 / 2), TradingObjectType::order));
        }
        view->series->startPriceInTicks = kBid - kLadderModelRows / 2;
        view->series->buildRows(true);
    }
};

void BM_LadderBuildWithSizes(benchmark::State& state) {
    BenchLadder ladder;
    SuperDomSeries& series = *ladder.view->series;
    bool odd = false;
    for (auto _ : state) {
        // Alternate the start so that every build lays out again.
        series.startPriceInTicks = static_cast<double>(kBid - kLadderModelRows / 2) + (odd ? 0.5 : 0);
        odd = !odd;
        benchmark::DoNotOptimize(series.buildRows(true));
    }
    // One row fewer than 63 is accepted, since half of the builds start half a tick higher. A
    // shorter ladder would make the timing meaningless, so the run is reported as an error.
    if (series.superDomRows.size() < kLadderModelRows - 1) {
        state.SkipWithError("the ladder built too few rows");
    }
}
BENCHMARK(BM_LadderBuildWithSizes)->Unit(benchmark::kMicrosecond);

void BM_HandSizesByTick(benchmark::State& state) {
    BenchLadder ladder;
    const SymbolInfo& symbol = *ladder.view->symbol;
    const std::int64_t first = kBid - kLadderModelRows / 2;
    // One slot for each tick from 19,969 to 20,032, one more than the rows need.
    std::vector<double> sizes(kLadderModelRows + 1);
    std::vector<std::shared_ptr<SuperDomRow>> rows = ladder.view->series->superDomRows;
    for (auto _ : state) {
        std::fill(sizes.begin(), sizes.end(), 0);
        for (const auto* side : {&ladder.book->asks, &ladder.book->bids}) {
            for (const auto& level : *side) {
                const auto index = static_cast<std::int64_t>(symbol.ticksForPrice(level->price)) - first;
                // All 2,000 levels are converted to ticks, but only the first 96 of each side pass
                // this test: bids down to 19,969 and asks up to 20,032.
                if (index >= 0 && index < static_cast<std::int64_t>(sizes.size())) {
                    // Adding is needed because levels share ticks: slot 31, the best bid, collects
                    // 1 + 2 + 3 = 6.
                    sizes[static_cast<std::size_t>(index)] += level->size;
                }
            }
        }
        for (const auto& row : rows) {
            const auto index = row->priceInTicks - first;
            if (index >= 0 && index < static_cast<std::int64_t>(sizes.size())) {
                row->size = sizes[static_cast<std::size_t>(index)];
            }
        }
        benchmark::DoNotOptimize(rows.front()->size);
    }
}
BENCHMARK(BM_HandSizesByTick)->Unit(benchmark::kMicrosecond);

void BM_OrderNotices(benchmark::State& state) {
    BenchLadder ladder;
    SuperDomTradingRenderer& trading = *ladder.view->tradingRenderer;
    std::vector<std::shared_ptr<const Order>> notices;
    for (int notice = 0; notice < 200; ++notice) {
        // Order 1 comes with offsets 0, 5, 3, 1 and 6 and then 0 again on the next pass, so two
        // successive notices for one order never carry the same price and each one has to move its
        // marker. The orders are made before the loop, which leaves their construction out of the
        // time.
        notices.push_back(benchOrder(ladder.view->symbol, 1 + notice % kMarkers, kBid - 30 + notice % 7));
    }
    for (auto _ : state) {
        for (const auto& order : notices) {
            trading.updateOrderObjects(order);
        }
    }
    // The time shown is for a pass of 200 notices, so 5 µs a notice corresponds to 1,000 µs; the
    // item rate is per notice.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(notices.size()));
}
BENCHMARK(BM_OrderNotices)->Unit(benchmark::kMicrosecond);

void BM_SizeColumn(benchmark::State& state) {
    BenchLadder ladder;
    ladder.view->series->updateDepthAsync();
    QImage target(kLadderSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&target);
        ladder.view->depthRenderer->draw(painter);
    }
}
BENCHMARK(BM_SizeColumn)->Unit(benchmark::kMicrosecond);

void BM_HandSizeColumn(benchmark::State& state) {
    BenchLadder ladder;
    SuperDOMView& view = *ladder.view;
    view.series->updateDepthAsync();
    // Read after updateDepthAsync, and once only, since neither the rows nor the widths change
    // during the loop.
    const double most = view.series->maxSize;
    const double left = view.buyColumn->width + view.priceColumn->width;
    const double width = view.sizeColumn->width;
    QImage target(kLadderSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.setClipRect(view.depthRenderer->rectangle);
        painter.fillRect(view.sizeRect, view.backgroundColor().currentColor());
        // Painted second, so a column colour with transparency blends over the view's background.
        painter.fillRect(view.sizeRect, view.sizeColumn->backgroundColor.currentColor());
        for (const auto& row : view.series->superDomRows) {
            if (!row->attributedSize) {
                continue;
            }
            // The largest size fills the column and the others take their share: size 3 of 6 in a
            // width of 150 gives 75. The first branch also avoids a division when most is 0.
            const double bar = row->size >= most ? width : width * row->size / most;
            // Measured up from the row's bottom edge. A row with a size text must also have a bar
            // colour, as it is dereferenced here.
            painter.fillRect(QRectF(left, row->rowRect.bottom() - view.rowHeight, bar, view.rowHeight),
                             *row->sizeBarColor);
            row->attributedSize->draw(painter,
                                      QRectF(left + 3, row->rowRect.top(), width - 6, view.rowHeight));
        }
    }
}
BENCHMARK(BM_HandSizeColumn)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quantelo

// Each entry names a measured benchmark, its reference and the highest allowed ratio of their
// times. The strings must equal the names that BENCHMARK takes from the functions, so rename both
// together.
const std::vector<quantelo::bench::RatioPair> kLadderModelRatios = {
    {"BM_LadderBuildWithSizes", "BM_HandSizesByTick", 2},
    {"BM_SizeColumn", "BM_HandSizeColumn", 1.3},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kLadderModelRatios)
