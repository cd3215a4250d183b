// The chart's trading overlay on a 1,920 × 1,080 chart at DPR 1: 100 tools
// (60 working orders, a third of them with a stop loss and a take profit and
// ten stop-limit; 20 positions with protection; 20 price alerts), one of them
// active (its children drawn), one hovered.
// (1) The tools layer's pass (the chart's paintLayer into a cleared image)
//     against a hand-written QPainter loop drawing the same blocks, lines,
//     markers and texts into the same image: the primitives the pass hands
//     its paint engine, recorded once, then drawn by a plain switch with the
//     pen, brush, font and hints set only where the pass changed them.
//     Goal: at most 1.5× and 8 ms (median).
// (2) The hover of one pointer move over all the tools (the renderer's mouse
//     move) against a plain loop of the same rectangle tests (each tool's
//     label and its blocks). Goal: at most 2× and 0.05 ms at the 99th
//     percentile (counter p99_us).
// (3) One "ORDER_CHANGE" posted on the session's centre: the tool updated
//     and the chart's layers marked. Goal: under 50 µs.

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/trading/CommonToolView.h"
#include "chart/trading/TradingToolBlock.h"
#include "chart/trading/TradingToolKey.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartServices.h"
#include "chart/view/ChartWindowContainer.h"
#include "controls/views/EmptyContentView.h"
#include "foundation/dates/DateUtils.h"
#include "history/bars/BaseIntervalHolder.h"
#include "history/series/CashItem.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"
#include "platform/Notification.h"
#include "platform/NotificationCenter.h"
#include "trading/AlortModel.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/TradingContext.h"

#include "BenchRatios.h"
#include "BenchTradingContext.h"
#include "ChartBenchFixtures.h"
#include "PaintRecording.h"
#include "WidgetPanels.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace quantelo {
namespace {

const QSize kTradingOverlaySize(1920, 1080);
constexpr std::int64_t kOverlayAccount = 5;
constexpr int kTradingOverlayBars = 400;
constexpr int kTradingOverlayMoves = 2'000;

// The chart with its layers reachable.
class TradingOverlayChart : public Chart {
public:
    using Chart::Chart;
    using Chart::paintLayer;
};

struct OverlayScene {
    std::shared_ptr<Account> account = std::make_shared<Account>();
    std::shared_ptr<SymbolInfo> symbol;
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    std::unique_ptr<TradingOverlayChart> chart;
    std::shared_ptr<TradingToolsRenderer> renderer;
    std::vector<std::shared_ptr<Order>> orders;
    QPointF hovered;

    OverlayScene() {
        bench::widgetBenchApplication();
        account->accountID = kOverlayAccount;
        account->rules.allowTrading = true;
        account->rules.allowSLTP = true;
        account->rules.allowAlorts = true;
        account->tradingStatus = AccountTradingStatus::active;
        account->rules.visibilityInstrumentGroup = {AccountRules::kAllID};
        account->rules.visibilityRoutes = {static_cast<std::int32_t>(AccountRules::kAllID)};
        account->rules.allowTradingOutOfSession = true;
        cache->setMainUsersAccount(account);

        symbol = bench::benchTradableSymbol(
            {OrderType::market, OrderType::limit, OrderType::stop, OrderType::stopLimit},
            std::make_shared<bench::BenchTradingContext>(account));

        ChartServices services;
        services.tradingTools.dataCache = [c = cache]() -> std::shared_ptr<const DataCache> { return c; };
        services.tradingTools.notifications = center;
        chart = std::make_unique<TradingOverlayChart>(services);
        chart->emptyView->hide();
        chart->resize(kTradingOverlaySize);
        chart->layoutContainers();
        ChartMVCModel& model = *chart->model;
        model.setSymbol(symbol);
        model.setAccount(account);
        model.setTimeFrameInfo(TimeFrameInfo(SymbolID(1, 7), 1, QuoteBarType::bid, nullptr));
        model.rangeMode = ChartHistoryRangeMode::custom;
        model.historyFrom = dateFromMilliseconds(bench::kBarStart);
        model.storedHistoryTo =
            dateFromMilliseconds(bench::kBarStart + (kTradingOverlayBars + 10) * bench::kBarMinute);
        chart->cashItem = bench::GivenBars::make(kTradingOverlayBars);
        chart->rebuildMainSeries(chart->cashItem, false);
        chart->scrollToEnd();
        renderer = chart->tradingToolsRenderer;

        // The bars stand between 90 and 110: the tools spread over the pane.
        for (int i = 0; i < 60; ++i) {
            auto order = std::make_shared<Order>();
            order->orderID = 1000 + i;
            order->accountID = kOverlayAccount;
            order->account = account;
            order->setSymbol(symbol);
            order->operationType = i % 2 ? MarketOperationType::sell : MarketOperationType::buy;
            order->orderType = i < 10 ? OrderType::stopLimit : OrderType::limit;
            order->validity = OrderValidity::gtc;
            order->setAmount(Decimal(std::int64_t{1 + i % 5}));
            const double price = 90.5 + 0.31 * i;
            order->setPrice(Decimal::fromDouble(price));
            if (order->orderType == OrderType::stopLimit) {
                order->setPrice2(Decimal::fromDouble(price + 0.2));
            }
            if (i % 3 == 0) {
                order->stopLossPrice = Decimal::fromDouble(price - 1);
                order->takeProfitPrice = Decimal::fromDouble(price + 1);
            }
            order->createdDate = dateFromMilliseconds(bench::kBarStart);
            cache->ordersDictionary.setValue(order, order->orderID);
            orders.push_back(order);
        }
        for (int i = 0; i < 20; ++i) {
            auto position = std::make_shared<Position>();
            position->positionID = 2000 + i;
            position->accountID = kOverlayAccount;
            position->account = account;
            position->setSymbol(symbol);
            position->operationType = i % 2 ? MarketOperationType::sell : MarketOperationType::buy;
            position->setAmount(Decimal(std::int64_t{3}));
            const double price = 91 + 0.9 * i;
            position->setPrice(Decimal::fromDouble(price));
            position->stopLossPrice = Decimal::fromDouble(price - 1.5);
            position->takeProfitPrice = Decimal::fromDouble(price + 1.5);
            cache->positionsDictionary.setValue(position, position->positionID);
        }
        std::unordered_map<std::int64_t, std::shared_ptr<const AlortModel>> alorts;
        for (int i = 0; i < 20; ++i) {
            auto alort = std::make_shared<AlortModel>();
            alort->alortID = 3000 + i;
            alort->accountID = kOverlayAccount;
            alort->setSymbol(symbol);
            alort->type = AlortType::last;
            alort->condition = AlortCondition::equalOrMore;
            alort->value = Decimal::fromDouble(90.7 + 0.93 * i);
            alort->message = "ACME at " + std::to_string(i);
            alorts[alort->alortID] = alort;
        }
        cache->alortsDictionary.set(alorts);
        renderer->rebuildTools();
        (void)chart->grab();

        // The first order active, with its children; a position hovered.
        if (const auto found = renderer->commonTools.find(TradingToolKey{1000, TradingToolType::order});
            found != renderer->commonTools.end()) {
            found->second->setActive(true);
        }
        (void)chart->grab();
        if (const auto found = renderer->commonTools.find(TradingToolKey{2010, TradingToolType::position});
            found != renderer->commonTools.end()) {
            hovered = found->second->fullRect.center();
            renderer->updateHoveredTool(hovered);
        }
    }

    // The tools layer as the chart draws it.
    void paintTools(QImage& image) const {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        chart->paintLayer(ChartLayerKind::tools, painter);
    }

    // Every rectangle a hover tests: each root's label and its blocks.
    std::vector<QRectF> hoverRects() const {
        std::vector<QRectF> rects;
        for (const auto& [key, tool] : renderer->commonTools) {
            rects.push_back(tool->fullRect);
            for (const auto& block : tool->toolBlocks) {
                rects.push_back(block->rect().value_or(QRectF()));
            }
        }
        return rects;
    }
};

OverlayScene& overlayScene() {
    static OverlayScene scene;
    return scene;
}

const std::vector<bench::PaintOp>& recordedOps() {
    static const std::vector<bench::PaintOp> ops = [] {
        bench::RecordingDevice device(kTradingOverlaySize);
        {
            QPainter painter(&device);
            overlayScene().chart->paintLayer(ChartLayerKind::tools, painter);
        }
        return std::move(device.engine.ops);
    }();
    return ops;
}

void BM_OverlayToolsLayer(benchmark::State& state) {
    OverlayScene& scene = overlayScene();
    QImage image(kTradingOverlaySize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        scene.paintTools(image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["tools"] = static_cast<double>(scene.renderer->commonTools.size());
}
BENCHMARK(BM_OverlayToolsLayer)->Unit(benchmark::kMillisecond);

void BM_OverlayToolsLayerByHand(benchmark::State& state) {
    overlayScene();
    const std::vector<bench::PaintOp>& ops = recordedOps();
    QImage image(kTradingOverlaySize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        bench::drawByHand(image, ops);
        benchmark::DoNotOptimize(image.constBits());
    }
    int texts = 0;
    for (const bench::PaintOp& op : ops) {
        texts += op.kind == bench::PaintOp::text ? 1 : 0;
    }
    state.counters["ops"] = static_cast<double>(ops.size());
    state.counters["texts"] = texts;
}
BENCHMARK(BM_OverlayToolsLayerByHand)->Unit(benchmark::kMillisecond);

// Moves along the pane's height, across every label; the hover settles on
// the tool under each point.
QPointF overlayMovePoint(int i) {
    const double y = 20 + std::fmod(i * 7.3, kTradingOverlaySize.height() - 60);
    const double x = 40 + std::fmod(i * 13.7, 400);
    return {x, y};
}

double p99Of(std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(0.99 * static_cast<double>(values.size() - 1))];
}

void BM_OverlayHover(benchmark::State& state) {
    OverlayScene& scene = overlayScene();
    std::vector<double> perMove;
    perMove.reserve(kTradingOverlayMoves);
    QElapsedTimer timer;
    for (auto _ : state) {
        perMove.clear();
        for (int i = 0; i < kTradingOverlayMoves; ++i) {
            ChartMouseEvent event;
            event.location = overlayMovePoint(i);
            timer.start();
            scene.renderer->processMouseMove(event);
            perMove.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000);
        }
    }
    state.SetItemsProcessed(state.iterations() * kTradingOverlayMoves);
    state.counters["p99_us"] = p99Of(perMove);
    scene.renderer->updateHoveredTool(scene.hovered);
}
BENCHMARK(BM_OverlayHover)->Unit(benchmark::kMicrosecond);

void BM_OverlayHoverByHand(benchmark::State& state) {
    OverlayScene& scene = overlayScene();
    const std::vector<QRectF> rects = scene.hoverRects();
    std::vector<char> hovered(rects.size(), 0);
    std::vector<double> perMove;
    perMove.reserve(kTradingOverlayMoves);
    QElapsedTimer timer;
    for (auto _ : state) {
        perMove.clear();
        for (int i = 0; i < kTradingOverlayMoves; ++i) {
            const QPointF at = overlayMovePoint(i);
            timer.start();
            bool changed = false;
            for (std::size_t r = 0; r < rects.size(); ++r) {
                const char now = rects[r].contains(at) ? 1 : 0;
                changed = changed || now != hovered[r];
                hovered[r] = now;
            }
            benchmark::DoNotOptimize(changed);
            perMove.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000);
        }
    }
    state.SetItemsProcessed(state.iterations() * kTradingOverlayMoves);
    state.counters["p99_us"] = p99Of(perMove);
    state.counters["rects"] = static_cast<double>(rects.size());
}
BENCHMARK(BM_OverlayHoverByHand)->Unit(benchmark::kMicrosecond);

// One order's change, its price stepped each time: the store holds the new
// order, the centre announces it, the tool follows and the layers are marked.
void BM_OverlayOrderChange(benchmark::State& state) {
    OverlayScene& scene = overlayScene();
    const std::shared_ptr<Order> base = scene.orders[30];
    int step = 0;
    for (auto _ : state) {
        auto changed = std::make_shared<Order>(*base);
        changed->setPrice(Decimal::fromDouble(99.0 + 0.01 * (step++ % 50)));
        scene.cache->ordersDictionary.setValue(changed, changed->orderID);
        scene.center->post(
            Notification(StoreNotification::orderChange(), std::shared_ptr<const Order>(changed)));
    }
}
BENCHMARK(BM_OverlayOrderChange)->Unit(benchmark::kMicrosecond);

const std::vector<bench::RatioPair> kOverlayPairs = {
    {"BM_OverlayToolsLayer", "BM_OverlayToolsLayerByHand", 1.5},
    {"BM_OverlayHover", "BM_OverlayHoverByHand", 2},
};

} // namespace
} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kOverlayPairs)
