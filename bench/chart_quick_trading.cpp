// Quick trading on a 1,920 × 1,080 chart at DPR 1, mouse trading on, the bid
// at 100.00 and the ask at 100.02.
// (1) 10,000 pointer moves over the price area: each the layer's mouse move
//     and the chart's top-layer pass (the marker and the buy and sell labels
//     at the pointer) over the frame's image, against a hand-written QPainter
//     loop drawing the same primitives: the top layer's pass recorded once
//     for each of the pointer's places, with the texts already formatted, and
//     drawn again by a plain switch. Goal: at most 1.5× and under 0.3 ms a
//     move at the 99th percentile (counter p99_us).
// (2) One level 1 quote through the trade column's level-2 check (its six
//     trade buttons' errors). Goal: at most 20 µs.

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/tradepanel/ChartTradingController.h"
#include "chart/trading/ChartTradingRenderer.h"
#include "chart/view/Chart.h"
#include "controls/views/ChartMouseEvent.h"
#include "controls/views/EmptyContentView.h"
#include "foundation/dates/DateUtils.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"
#include "platform/NotificationCenter.h"
#include "settings/Settings.h"
#include "trading/TradingContext.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "workspace/PanelContext.h"

#include "BenchRatios.h"
#include "BenchTradingContext.h"
#include "ChartBenchFixtures.h"
#include "PaintRecording.h"
#include "WidgetPanels.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

const QSize kQuickSize(1920, 1080);
constexpr std::int64_t kQuickAccount = 5;
constexpr int kQuickBars = 400;
constexpr int kQuickMoves = 10'000;
// The pointer's places, visited in turn.
constexpr int kQuickPlaces = 200;

// The chart with its layers reachable.
class QuickChart : public Chart {
public:
    using Chart::Chart;
    using Chart::paintLayer;
};

struct QuickScene {
    std::shared_ptr<Account> account = std::make_shared<Account>();
    std::shared_ptr<SymbolInfo> symbol;
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::unique_ptr<QuickChart> chart;
    std::shared_ptr<ChartTradingRenderer> renderer;
    PanelContext context;
    std::unique_ptr<ChartTradingController> column;
    std::vector<QPointF> places;

    QuickScene() {
        bench::widgetBenchApplication();
        account->accountID = kQuickAccount;
        account->rules.allowTrading = true;
        account->tradingStatus = AccountTradingStatus::active;
        account->rules.visibilityInstrumentGroup = {AccountRules::kAllID};
        account->rules.visibilityRoutes = {static_cast<std::int32_t>(AccountRules::kAllID)};
        account->rules.allowTradingOutOfSession = true;
        cache->accountsDictionary.setValue(account, kQuickAccount);
        cache->setMainUsersAccount(account);

        symbol = bench::benchTradableSymbol({OrderType::market, OrderType::limit, OrderType::stop},
                                            std::make_shared<bench::BenchTradingContext>(account));
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        symbols->setValue(symbol, symbol->symbolID());
        cache->symbolsDictionary.set(symbols);

        chart = std::make_unique<QuickChart>();
        chart->emptyView->hide();
        chart->resize(kQuickSize);
        chart->layoutContainers();
        ChartMVCModel& model = *chart->model;
        model.setSymbol(symbol);
        model.setAccount(account);
        model.setTimeFrameInfo(TimeFrameInfo(SymbolID(1, 7), 1, QuoteBarType::bid, nullptr));
        model.rangeMode = ChartHistoryRangeMode::custom;
        model.historyFrom = dateFromMilliseconds(bench::kBarStart);
        model.storedHistoryTo =
            dateFromMilliseconds(bench::kBarStart + (kQuickBars + 10) * bench::kBarMinute);
        chart->cashItem = bench::GivenBars::make(kQuickBars);
        chart->rebuildMainSeries(chart->cashItem, false);
        chart->scrollToEnd();
        chart->setMouseTradeEnabled(true);
        // The pointer is over the chart: the marker and its labels show.
        chart->mouseIn = true;
        (void)chart->grab();
        renderer = chart->chartTradingRenderer;

        // Down the price area and across it, above and below the spread.
        const QRectF area = chart->mainWindow->clientRectangle();
        for (int i = 0; i < kQuickPlaces; ++i) {
            const double x = area.left() + 40 + std::fmod(i * 37.3, area.width() - 300);
            const double y = area.top() + 20 + std::fmod(i * 23.9, area.height() - 40);
            places.emplace_back(x, y);
        }

        context.settings = Settings::makeForTesting();
        context.notifications = std::make_shared<NotificationCenter>();
        context.lookups = SessionLookups([c = cache] { return c; });
        auto builder =
            std::make_shared<MarketOperationsBuilder>(OrderEntryViewController::environmentOf(context));
        builder->orderType = OrderType::limit;
        builder->symbolID = symbol->symbolID();
        builder->accountID = kQuickAccount;
        column = ChartTradingController::makeController(context, builder, KXPanelId::desktop_ChartVisual,
                                                        KXPanelId::desktop_Chart_OE);
    }

    void moveTo(QPointF at) const {
        ChartMouseEvent event;
        event.location = at;
        renderer->processMouseMove(event);
    }

    // Over the image as it stands: the view paints the top layer over the
    // composed lower ones, so neither pass pays for clearing a full frame.
    void paintTop(QImage& image) const {
        QPainter painter(&image);
        chart->paintLayer(ChartLayerKind::top, painter);
    }
};

QuickScene& quickScene() {
    static QuickScene scene;
    return scene;
}

// The top layer's primitives at each of the pointer's places.
const std::vector<std::vector<bench::PaintOp>>& recordedPlaces() {
    static const std::vector<std::vector<bench::PaintOp>> all = [] {
        QuickScene& scene = quickScene();
        std::vector<std::vector<bench::PaintOp>> made;
        for (const QPointF& at : scene.places) {
            scene.moveTo(at);
            bench::RecordingDevice device(kQuickSize);
            {
                QPainter painter(&device);
                scene.chart->paintLayer(ChartLayerKind::top, painter);
            }
            made.push_back(std::move(device.engine.ops));
        }
        return made;
    }();
    return all;
}

double quickP99(std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(0.99 * static_cast<double>(values.size() - 1))];
}

void BM_QuickTradingMoves(benchmark::State& state) {
    QuickScene& scene = quickScene();
    QImage image(kQuickSize, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> perMove;
    perMove.reserve(kQuickMoves);
    QElapsedTimer timer;
    for (auto _ : state) {
        perMove.clear();
        for (int i = 0; i < kQuickMoves; ++i) {
            timer.start();
            scene.moveTo(scene.places[static_cast<std::size_t>(i % kQuickPlaces)]);
            scene.paintTop(image);
            benchmark::DoNotOptimize(image.constBits());
            perMove.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000);
        }
    }
    state.SetItemsProcessed(state.iterations() * kQuickMoves);
    state.counters["p99_us"] = quickP99(perMove);
    state.counters["labels"] = static_cast<double>(scene.renderer->labels().size());
}
BENCHMARK(BM_QuickTradingMoves)->Unit(benchmark::kMillisecond);

void BM_QuickTradingMovesByHand(benchmark::State& state) {
    const std::vector<std::vector<bench::PaintOp>>& places = recordedPlaces();
    QImage image(kQuickSize, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> perMove;
    perMove.reserve(kQuickMoves);
    QElapsedTimer timer;
    for (auto _ : state) {
        perMove.clear();
        for (int i = 0; i < kQuickMoves; ++i) {
            timer.start();
            bench::drawByHand(image, places[static_cast<std::size_t>(i % kQuickPlaces)], false);
            benchmark::DoNotOptimize(image.constBits());
            perMove.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000);
        }
    }
    std::size_t ops = 0;
    for (const auto& place : places) {
        ops += place.size();
    }
    state.SetItemsProcessed(state.iterations() * kQuickMoves);
    state.counters["p99_us"] = quickP99(perMove);
    state.counters["ops_a_move"] = static_cast<double>(ops) / static_cast<double>(places.size());
}
BENCHMARK(BM_QuickTradingMovesByHand)->Unit(benchmark::kMillisecond);

void BM_QuickTradingColumnQuote(benchmark::State& state) {
    QuickScene& scene = quickScene();
    for (auto _ : state) {
        scene.column->quoteArrived();
    }
    benchmark::DoNotOptimize(scene.column->tradeButtonError(ChartTradingController::buyAsk));
}
BENCHMARK(BM_QuickTradingColumnQuote)->Unit(benchmark::kMicrosecond);

const std::vector<bench::RatioPair> kQuickPairs = {
    {"BM_QuickTradingMoves", "BM_QuickTradingMovesByHand", 1.5},
};

} // namespace
} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kQuickPairs)
