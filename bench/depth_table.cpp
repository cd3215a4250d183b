// The Level 2 table's row build and draw.
// A book of 1,000 levels a side and ten columns a side, the visible rows of
// a 1,920 x 1,080 and of a 960 x 600 view, under the size histogram and the
// by-source colouring (one source rule, one size rule):
// (1) the series' row build and the table renderer's draw, against
// (a) a hand-written QPainter loop drawing the same cell fills and the same
//     texts, made beforehand, into the same image: goal at most 1.5x;
// (b) a plain QTableView over a 1,000 x 20 QStandardItemModel with eight
//     cells of a row changed and its viewport rendered: goal at most 0.6x;
// and under 16.7 ms at 1,920 x 1,080, under 6 ms at 960 x 600, a frame.

#include "accounts/Account.h"
#include "instruments/Instrument.h"
#include "instruments/QuoteLevel2.h"
#include "instruments/SymbolInfo.h"
#include "market/level2/MDBookResult.h"
#include "market/level2/MDObject.h"
#include "market/level2/MarketDepthRow.h"
#include "market/level2/MarketDepthSeries.h"
#include "market/level2/MarketDepthTableRenderer.h"
#include "market/level2/MarketDepthView.h"
#include "properties/kinds/ColoringRule.h"
#include "theme/Colors.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

// Three timed loops render one depth table frame into an image, and a ratio table at the end pairs
// them by registered name. Each run takes two arguments, a size and a colouring method, read
// through sizeOf and methodOf. makeBenchTable sets up the same view for the first two loops: one
// rebuilds its rows and draws through the renderer, the other copies the finished cells out before
// timing and only paints them. The third needs no depth view, just a Qt item model. Setup stays
// outside the loops, so only the frame's work is timed.
constexpr int kDepthTableLevels = 1000;

// The first benchmark argument picks the size: 0 is the large view, and any other value the small
// one.
QSize sizeOf(const benchmark::State& state) {
    return state.range(0) == 0 ? QSize(1920, 1080) : QSize(960, 600);
}

// The second argument picks the colouring. A run named "/0/1" is therefore the large view coloured
// by source and size.
ColoringMethod methodOf(const benchmark::State& state) {
    return state.range(1) == 0 ? ColoringMethod::sizeHistogram : ColoringMethod::bySourceAndVolume;
}

// Builds one side best price first: bids fall from 5000 and asks rise from 5000.25. The view gets
// these levels ready-made, so every derived value has to be filled in here.
std::vector<MDObject> benchSide(bool bid) {
    const char* venues[] = {"ARCA", "BATS", "EDGX"};
    std::vector<MDObject> side;
    side.reserve(kDepthTableLevels);
    for (int i = 0; i < kDepthTableLevels; ++i) {
        auto quote = std::make_shared<QuoteLevel2>();
        // The integer division puts three levels, one per venue, on each price: bids 0 to 2 are at
        // 5000, bids 3 to 5 at 4999.75. priceLevel below uses the same i / 3, so the two must
        // change together.
        quote->price = bid ? 5000 - 0.25 * (i / 3) : 5000.25 + 0.25 * (i / 3);
        // Sizes run from 1 to 40 in a scattered order: i = 5 gives 36, i = 6 gives 3. Since 7 and
        // 40 share no factor, any 40 levels in a row hold each size once.
        quote->size = 1 + (i * 7) % 40;
        quote->source = venues[i % 3];
        // The index makes the id unique within the side, as a venue alone repeats every three
        // levels.
        quote->quoteID = std::string(venues[i % 3]) + std::to_string(i);
        quote->date = 1000 + i;
        MDObject level(quote);
        level.price = quote->price;
        level.size = quote->size;
        // Worked out from this level alone, with no sum over the earlier ones: i = 2 has size 15
        // and total 45.
        level.totalSize = quote->size * (i + 1);
        level.vwap = quote->price;
        level.counterCcyValue = quote->size * quote->price;
        level.counterCcyTotal = level.counterCcyValue * (i + 1);
        level.date = quote->date;
        level.priceLevel = i / 3;
        side.push_back(std::move(level));
    }
    return side;
}

std::unique_ptr<MarketDepthView> makeBenchTable(QSize size, ColoringMethod method) {
    // Qt needs its application object before any widget is constructed, so this call has to stay
    // first.
    bench::widgetBenchApplication();
    auto view = std::make_unique<MarketDepthView>(std::vector<MarketDepthInfoData>{});
    auto instrument = std::make_shared<Instrument>();
    instrument->exp2 = "USD";
    instrument->quoteAssetPrecision = 2;
    SymbolInfo::Fields fields;
    fields.name = "ES";
    fields.instrument = instrument;
    view->symbol = std::make_shared<SymbolInfo>(fields);
    view->account = std::make_shared<Account>();
    view->allowTimeColumn = view->allowPriceColumn = view->allowSizeColumn = true;
    view->_allowSourceColumn = view->allowMpidColumn = view->allowTotalSizeColumn = true;
    view->allowVwapColumn = view->allowCounterCcyValueColumn = true;
    view->allowCounterCcyTotalValueColumn = view->allowNumberOfOrdersColumn = true;
    view->coloringMethod = method;
    view->sortedSourceRules = {{ComparationType::equal, "BATS", QColor(Qt::white), QColor(20, 140, 60)}};
    // The limit is given as text. Of benchSide's sizes, 31 to 40 lie above it, a quarter of the
    // levels, while the source rule above names the venue of every third level.
    view->sortedVolumeRules = {{ComparationType::greater, "30", QColor(Qt::black), QColor(250, 210, 90)}};
    view->createColumns();
    auto book = std::make_shared<MDBookResult>();
    book->bids = benchSide(true);
    book->asks = benchSide(false);
    view->series->values = std::move(book);
    // This is the largest size benchSide makes, 1 + 39. Change it along with the size formula
    // there.
    view->marketDepthTableRenderer->maxSizeBid = view->marketDepthTableRenderer->maxSizeAsk = 40;
    view->resize(size);
    // Comes last, once the columns, book and size are in place. BM_PlainDepthTableLoop never calls
    // buildRows itself, so it relies on this setup for its rows.
    view->updateAll();
    return view;
}

void BM_DepthTableBuildAndDraw(benchmark::State& state) {
    auto view = makeBenchTable(sizeOf(state), methodOf(state));
    QImage target(sizeOf(state), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view->series->buildRows();
        // Made anew in each pass and destroyed at its end, because an image can have only one
        // active painter at a time.
        QPainter painter(&target);
        view->marketDepthTableRenderer->draw(painter);
    }
    // Read after the loop, so it counts the rows of both sides left by the last build.
    state.counters["rows"] =
        static_cast<double>(view->series->mdRowsBid.size() + view->series->mdRowsAsk.size());
    benchmark::DoNotOptimize(target.constBits());
}
BENCHMARK(BM_DepthTableBuildAndDraw)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The same cells' fills and texts, made once, drawn by hand.
void BM_PlainDepthTableLoop(benchmark::State& state) {
    auto view = makeBenchTable(sizeOf(state), methodOf(state));
    // Holds copies, so the timed loop does no lookups or text conversion and doesn't depend on the
    // rows staying as they are.
    struct Cell {
        QRectF box;
        QColor fill;
        QString text;
        QColor ink;
    };
    std::vector<Cell> cells;
    QImage scratch(sizeOf(state), QImage::Format_ARGB32_Premultiplied);
    {
        // One pass of the renderer colours the texts; the loop takes them.
        QPainter painter(&scratch);
        view->marketDepthTableRenderer->draw(painter);
    }
    const QColor fill = Colors::shared().bidBackgroundColor();
    for (const auto* rows : {&view->series->mdRowsBid, &view->series->mdRowsAsk}) {
        for (const auto& row : *rows) {
            const std::pair<const std::string*, const QRectF*> kinds[] = {
                {&row->time, &row->timeRect},
                {&row->price, &row->priceRect},
                {&row->size, &row->sizeRect},
                {&row->source, &row->sourceRect},
                {&row->mpid, &row->mpidRect},
                {&row->totalSize, &row->totalSizeRect},
                {&row->vwap, &row->vwapRect},
                {&row->counterCcy, &row->counterCcyValueRect},
                {&row->counterCcyTotal, &row->counterCcyTotalValueRect},
                {&row->numberOfOrders, &row->numberOfOrdersRect},
            };
            for (const auto& [key, box] : kinds) {
                // The key is the cell's own text, so cells of a row with equal texts share one
                // entry. A text without an entry yields an empty string and an invalid colour, but
                // its box is still filled.
                const auto found = row->attributedStrings.find(*key);
                cells.push_back({*box, fill,
                                 found == row->attributedStrings.end() ? QString() : found->second.text(),
                                 found == row->attributedStrings.end() ? QColor() : found->second.color()});
            }
        }
    }
    QImage target(sizeOf(state), QImage::Format_ARGB32_Premultiplied);
    const QRectF body = view->marketDepthTableRenderer->rectangle;
    const QColor back = view->backgroundColor.currentColor();
    for (auto _ : state) {
        QPainter painter(&target);
        // A new painter starts with default state, so the clip and font are set again every frame.
        painter.setClipRect(body);
        painter.fillRect(body, back);
        painter.setFont(view->rowFont);
        for (const Cell& cell : cells) {
            painter.fillRect(cell.box, cell.fill);
            painter.setPen(cell.ink);
            // The text box is 4 units narrower on each side: a cell 100 wide leaves 92 for its
            // text.
            painter.drawText(cell.box.adjusted(4, 0, -4, 0), Qt::AlignCenter, cell.text);
        }
    }
    benchmark::DoNotOptimize(target.constBits());
}
BENCHMARK(BM_PlainDepthTableLoop)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// A plain item view of 1,000 rows of 20 cells, eight cells of a row changed
// and its viewport rendered each frame.
void BM_PlainTableViewFrame(benchmark::State& state) {
    bench::widgetBenchApplication();
    const QSize size = sizeOf(state);
    QStandardItemModel model(kDepthTableLevels, 20);
    for (int row = 0; row < kDepthTableLevels; ++row) {
        for (int column = 0; column < 20; ++column) {
            // The model takes ownership of the item. Filling every cell here is also what lets the
            // timed loop use item() without a null check.
            model.setItem(row, column, new QStandardItem(QString::number(row * 20 + column)));
        }
    }
    QTableView table;
    // The view doesn't own the model. Being declared after it, the table is destroyed first.
    table.setModel(&model);
    table.resize(size);
    table.verticalHeader()->setDefaultSectionSize(17);
    table.show();
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    int frame = 0;
    for (auto _ : state) {
        // Cycles through rows 0 to 39, so frame 43 changes row 3. When a row comes round again its
        // numbers are 40 higher, so the texts really change; setting an equal text would notify
        // nobody.
        const int row = frame % 40;
        for (int column = 0; column < 8; ++column) {
            model.item(row, column)->setText(QString::number(frame + column));
        }
        ++frame;
        QPainter painter(&target);
        table.viewport()->render(&painter);
    }
    benchmark::DoNotOptimize(target.constBits());
}
// Only the first argument affects this loop. The second is registered so that its run names line
// up with the table renderer's in the ratio list.
BENCHMARK(BM_PlainTableViewFrame)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quantelo

// The strings must match the registered names, size argument first and colouring second. The
// number is the highest allowed ratio of the first time to the second: with 0.6, a 10 ms item view
// frame allows 6 ms.
const std::vector<quantelo::bench::RatioPair> kDepthTableRatios = {
    {"BM_DepthTableBuildAndDraw/0/0", "BM_PlainDepthTableLoop/0/0", 1.5},
    {"BM_DepthTableBuildAndDraw/0/1", "BM_PlainDepthTableLoop/0/1", 1.5},
    {"BM_DepthTableBuildAndDraw/1/0", "BM_PlainDepthTableLoop/1/0", 1.5},
    {"BM_DepthTableBuildAndDraw/1/1", "BM_PlainDepthTableLoop/1/1", 1.5},
    {"BM_DepthTableBuildAndDraw/0/0", "BM_PlainTableViewFrame/0/0", 0.6},
    {"BM_DepthTableBuildAndDraw/0/1", "BM_PlainTableViewFrame/0/1", 0.6},
    {"BM_DepthTableBuildAndDraw/1/0", "BM_PlainTableViewFrame/1/0", 0.6},
    {"BM_DepthTableBuildAndDraw/1/1", "BM_PlainTableViewFrame/1/1", 0.6},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kDepthTableRatios)
