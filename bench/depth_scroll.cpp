// The Level 2 table scrolled by the wheel.
// A book of 1,000 levels a side, ten columns a side, at 1,920 x 1,080:
// (1) 1,000 wheel steps sent to the view, each going through the scroll
//     renderer (the start row moved, the rows rebuilt) and the rows drawn,
// against
// (a) the same start rows set on the series, the rows rebuilt and drawn by
//     calling the series and the table renderer directly: goal at most 1.1x,
// and under 16.7 ms a step.

#include "accounts/Account.h"
#include "instruments/Instrument.h"
#include "instruments/QuoteLevel2.h"
#include "instruments/SymbolInfo.h"
#include "market/level2/MDBookResult.h"
#include "market/level2/MDObject.h"
#include "market/level2/MarketDepthScrollRenderer.h"
#include "market/level2/MarketDepthSeries.h"
#include "market/level2/MarketDepthTableRenderer.h"
#include "market/level2/MarketDepthView.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

constexpr int kDepthScrollLevels = 1000;
constexpr int kSteps = 1000;
const QSize kDepthScrollSize(1920, 1080);

std::vector<MDObject> scrollSide(bool bid) {
    std::vector<MDObject> side;
    side.reserve(kDepthScrollLevels);
    for (int i = 0; i < kDepthScrollLevels; ++i) {
        auto quote = std::make_shared<QuoteLevel2>();
        quote->price = bid ? 5000 - 0.25 * i : 5000.25 + 0.25 * i;
        quote->size = 1 + (i * 7) % 40;
        quote->source = i % 2 == 0 ? "ARCA" : "BATS";
        quote->quoteID = std::to_string(i);
        quote->date = 1000 + i;
        MDObject level(quote);
        level.price = quote->price;
        level.size = quote->size;
        level.totalSize = quote->size * (i + 1);
        level.vwap = quote->price;
        level.counterCcyValue = quote->size * quote->price;
        level.counterCcyTotal = level.counterCcyValue * (i + 1);
        level.date = quote->date;
        level.priceLevel = i;
        side.push_back(std::move(level));
    }
    return side;
}

std::unique_ptr<MarketDepthView> makeScrollTable() {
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
    view->createColumns();
    auto book = std::make_shared<MDBookResult>();
    book->bids = scrollSide(true);
    book->asks = scrollSide(false);
    view->series->values = std::move(book);
    view->marketDepthTableRenderer->maxSizeBid = view->marketDepthTableRenderer->maxSizeAsk = 40;
    view->resize(kDepthScrollSize);
    view->updateAll();
    return view;
}

// One wheel notch down for the first half of the steps, up for the rest, so
// every step moves the rows.
int notchOf(int step) { return step < kSteps / 2 ? -120 : 120; }

void BM_DepthWheelSteps(benchmark::State& state) {
    auto view = makeScrollTable();
    QImage target(kDepthScrollSize, QImage::Format_ARGB32_Premultiplied);
    const QPointF at(kDepthScrollSize.width() / 2.0, kDepthScrollSize.height() / 2.0);
    for (auto _ : state) {
        for (int step = 0; step < kSteps; ++step) {
            QWheelEvent wheel(at, at, QPoint(), QPoint(0, notchOf(step)), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(view.get(), &wheel);
            QPainter painter(&target);
            view->drawContent(DepthView::Layer::l2, painter);
        }
    }
    state.counters["steps"] = kSteps;
    benchmark::DoNotOptimize(target.constBits());
}
BENCHMARK(BM_DepthWheelSteps)->Unit(benchmark::kMillisecond);

// The start rows the wheel reaches, set directly; the same build and draw.
void BM_PlainScrollBuildAndDraw(benchmark::State& state) {
    auto view = makeScrollTable();
    // A notch of 120 is three points of the wheel's scroll.
    const double rowsPerNotch = 3.0 * MarketDepthScrollRenderer::wheelStep / view->rowHeight;
    QImage target(kDepthScrollSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        double start = view->series->startRowNum();
        for (int step = 0; step < kSteps; ++step) {
            start -= notchOf(step) / 120.0 * rowsPerNotch;
            view->series->setStartRowNum(start);
            view->series->buildRows();
            QPainter painter(&target);
            view->marketDepthTableRenderer->draw(painter);
            view->scrollRenderer->draw(painter);
        }
    }
    benchmark::DoNotOptimize(target.constBits());
}
BENCHMARK(BM_PlainScrollBuildAndDraw)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kDepthScrollRatios = {
    {"BM_DepthWheelSteps", "BM_PlainScrollBuildAndDraw", 1.1},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kDepthScrollRatios)
