// A chart as its set-up builds it, its window container's layout, its layers
// and the upkeep that keeps it in step with its surroundings.
#include "ChartTestApplication.h"
#include "ChartWithBars.h"
#include "FakeIndicator.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"

#include "chart/core/ChartMVCController.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/indicators/ChartIndicatorStorageRenderer.h"
#include "chart/renderers/ChartCashItemSeriesSettings.h"
#include "chart/renderers/ChartCrossHairRenderer.h"
#include "chart/renderers/ChartExtendedSessionRenderer.h"
#include "chart/renderers/ChartInfoWindowRenderer.h"
#include "chart/renderers/ChartMainPriceRenderer.h"
#include "chart/renderers/ChartRulerRenderer.h"
#include "chart/renderers/ChartScalingByRectangleRenderer.h"
#include "chart/renderers/ChartScrollerRenderer.h"
#include "chart/renderers/ChartTimeScaleRenderer.h"
#include "chart/renderers/ChartWatermarkRenderer.h"
#include "chart/renderers/ChartZoomRenderer.h"
#include "chart/tools/ToolSelectionToolBar.h"
#include "chart/trading/ChartCreateAlertRenderer.h"
#include "chart/trading/ChartTradingRenderer.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartDelegate.h"
#include "chart/view/ChartWindowContainer.h"
#include "chart/view/ChartWindowEncoder.h"
#include "chart/view/PaddingHistoryStrategy.h"
#include "controls/datasource/DataSourceArrowButtonView.h"
#include "controls/views/EmptyContentView.h"
#include "messages/ProductMessages.h"
#include "session/connection/SessionNotification.h"
#include "trading/Product.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace quantelo {
namespace {

// An indicator pane below the main one, laid out.
void addSecondPane(Chart& chart) {
    ChartWindowEncoder record;
    record.isMain = false;
    chart.addWindow(record, true);
    chart.layoutContainers();
}

class ChartTest : public ::testing::Test {
protected:
    void SetUp() override { test::chartApplication(); }

    test::ScopedManualMainQueue mainQueue_;
};

TEST_F(ChartTest, SetUpBuildsOneMainPaneWithEveryRendererInItsList) {
    Chart chart;
    ASSERT_TRUE(chart.mainWindow);
    ASSERT_TRUE(chart.windowContainer);
    const ChartWindow& main = *chart.mainWindow;
    EXPECT_TRUE(main.isMainWindow);
    ASSERT_EQ(chart.windowContainer->windows.size(), 1U);
    EXPECT_EQ(chart.windowContainer->windows[0], chart.mainWindow);
    EXPECT_EQ(chart.windowContainer->mainWindow, chart.mainWindow);
    ASSERT_EQ(chart.windowContainers.size(), 1U);
    EXPECT_EQ(chart.windowContainers[0], chart.windowContainer);
    EXPECT_EQ(main.windowContainer.lock(), chart.windowContainer);

    ASSERT_EQ(main.renderers.size(), 8U);
    // The indicator storage stands before and after the bars.
    EXPECT_EQ(main.renderers[0], main.indicatorStorageRenderer);
    EXPECT_EQ(main.renderers[3], main.indicatorStorageRenderer);
    EXPECT_EQ(main.renderers[2], chart.mainPriceRenderer);
    EXPECT_TRUE(dynamic_cast<ChartIndicatorStorageRenderer&>(*main.indicatorStorageRenderer).isMainWindow);
    ASSERT_EQ(main.mainThreadBottomRenderers.size(), 2U);
    EXPECT_EQ(main.mainThreadBottomRenderers[0], chart.infoWindowRenderer);
    EXPECT_EQ(main.mainThreadBottomRenderers[1], chart.rulerRenderer);
    EXPECT_EQ(main.mainThreadTopRenderers, (ChartWindow::RendererList{chart.chartTradingRenderer}));
    EXPECT_EQ(main.tradingToolRenderer, chart.tradingToolsRenderer);
    ASSERT_EQ(chart.mainThreadRenderers.size(), 2U);
    EXPECT_EQ(chart.mainThreadRenderers[0], chart.crossHairRenderer);
    EXPECT_EQ(chart.mainThreadRenderers[1], chart.alertCreateRenderer);
    const ChartWindowContainer& container = *chart.windowContainer;
    EXPECT_EQ(container.renderers, (ChartWindow::RendererList{container.timeScaleRenderer}));
    EXPECT_EQ(container.topRenderers,
              (ChartWindow::RendererList{container.scrollerRenderer, container.toolBarRenderer,
                                         container.zoomRenderer}));
    // The time scale shares the chart's scale settings.
    EXPECT_EQ(container.timeScaleRenderer->settings, chart.timeScaleRendererSettings);
    ASSERT_TRUE(main.watermarkRenderer);
    EXPECT_EQ(main.extendedSessionRenderer.get(),
              static_cast<ChartBaseRenderer*>(chart.extendedSessionRenderer.get()));

    // The controller waits for the panel's first settings; the history ends
    // today at 23:59:59.
    EXPECT_TRUE(chart.chartController->suspendRefreshChart);
    EXPECT_EQ(chart.model->storedHistoryTo, *endOfDay(dateNow()));
    EXPECT_TRUE(chart.updateByTimer);
    EXPECT_TRUE(chart.useTooltips);
    ASSERT_TRUE(chart.paddingHistoryStrategy);
    ASSERT_NE(chart.paddingHistoryStrategy->progressIndicator(), nullptr);
    EXPECT_EQ(chart.paddingHistoryStrategy->progressIndicator()->parentWidget(), &chart);
    EXPECT_TRUE(chart.paddingHistoryStrategy->progressIndicator()->isHidden());
    ASSERT_TRUE(chart.dswView);
    EXPECT_GE(chart.dswView->width(), 92);
    EXPECT_EQ(chart.dswView->height(), 24);
    EXPECT_NE(qobject_cast<DataSourceArrowButtonView*>(chart.dswView.data()), nullptr);

    // Chart ids are random in [0, 1,000,000).
    std::set<std::int64_t> ids;
    for (int i = 0; i < 20; ++i) {
        Chart another;
        EXPECT_GE(another.chartId, 0);
        EXPECT_LT(another.chartId, 1'000'000);
        ids.insert(another.chartId);
    }
    EXPECT_GT(ids.size(), 15U);
}

TEST_F(ChartTest, TestObjectsOnlyInTestModeWithOneMarkerButton) {
    Chart plain;
    plain.updateIndicatorTestObject();
    EXPECT_EQ(plain.accessControl(), nullptr);
    EXPECT_EQ(plain.testMarkerButton(), nullptr);
    EXPECT_EQ(plain.findChild<QPushButton*>(QStringLiteral("MarketDepthRowsBtn")), nullptr);

    ChartServices services;
    services.testMode = true;
    Chart tested(services);
    ASSERT_NE(tested.accessControl(), nullptr);
    for (int i = 0; i < 3; ++i) {
        tested.updateIndicatorTestObject();
    }
    EXPECT_EQ(tested.accessControl()->accessibleName(), QStringLiteral("IndicatorPlates"));
    EXPECT_EQ(tested.findChildren<QPushButton*>(QStringLiteral("MarketDepthRowsBtn")).size(), 1);
}

// The plates' snapshot lists what was painted: pane by pane, each pane's
// plates in the order of its indicators, a plate not painted yet left out.
TEST_F(ChartTest, InTestModeThePlatesSnapshotListsThePaintedPlatesPaneByPane) {
    ChartServices services;
    services.testMode = true;
    Chart chart(services);
    test::showBars(chart, 60);
    const auto published = [&chart] {
        return nlohmann::json::parse(chart.accessControl()->accessibleDescription().toStdString());
    };
    chart.updateIndicatorTestObject();
    EXPECT_EQ(published(), nlohmann::json::parse(R"({"plates":[]})"));

    chart.addIndicator(std::make_shared<test::FakeIndicator>(QStringLiteral("LOW"), true));
    chart.addIndicator(std::make_shared<test::FakeIndicator>(QStringLiteral("OVER")));
    chart.addIndicator(std::make_shared<test::FakeIndicator>(QStringLiteral("UNDER")));
    // Plates that were never painted are left out.
    chart.updateIndicatorTestObject();
    EXPECT_EQ(published(), nlohmann::json::parse(R"({"plates":[]})"));
    // A pass publishes before its plates paint: the pass after the next
    // refresh shows them.
    chart.frameChanged();
    chart.grab();
    chart.refresh(false, false);
    chart.grab();
    const nlohmann::json plates = published()["plates"];
    ASSERT_EQ(plates.size(), 3U) << plates.dump();
    std::vector<std::string> names;
    for (const auto& plate : plates) {
        names.push_back(plate["name"].get<std::string>());
        EXPECT_GT(plate["width"].get<double>(), 0);
        EXPECT_GT(plate["height"].get<double>(), 0);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"OVER", "UNDER", "LOW"}));
    // The lower pane's plate lies below the main pane's.
    EXPECT_GT(plates[2]["y"].get<double>(), plates[0]["y"].get<double>());
    EXPECT_GT(plates[1]["x"].get<double>(), plates[0]["x"].get<double>());
}

// The container at 800 × 600 with a time scale 18 high.
TEST_F(ChartTest, TheContainerLaysTheChromeOutFromTheBottomUp) {
    struct Case {
        const char* name;
        bool overlay;
        bool scroller;
        std::optional<ToolBarDirection> toolbar;
        QRectF scrollerRect, timeScale, zoom, panes;
    };
    // Qt's coordinates: the container starts one point below the view's top
    // and its bottom edge lies one point below the view's.
    const Case cases[] = {
        {"legacy scroll bars",
         false,
         true,
         {},
         {0, 588, 800, 13},
         {0, 570, 800, 18},
         {756, 570, 44, 18},
         {0, 1, 800, 569}},
        {"overlay scroll bars",
         true,
         true,
         {},
         {0, 588, 756, 13},
         {0, 583, 800, 18},
         {756, 583, 44, 18},
         {0, 1, 800, 582}},
        {"no scroller",
         false,
         false,
         {},
         {0, 588, 800, 13},
         {0, 583, 800, 18},
         {756, 583, 44, 18},
         {0, 1, 800, 582}},
        {"toolbar left",
         false,
         true,
         ToolBarDirection::left,
         {30, 588, 770, 13},
         {30, 570, 770, 18},
         {756, 570, 44, 18},
         {30, 1, 770, 569}},
        {"toolbar top: only the height shrinks",
         false,
         true,
         ToolBarDirection::top,
         {0, 588, 800, 13},
         {0, 570, 800, 18},
         {756, 570, 44, 18},
         {0, 31, 800, 539}},
        {"toolbar bottom: set to 30, not moved by it",
         false,
         true,
         ToolBarDirection::bottom,
         {0, 557, 800, 13},
         {0, 539, 800, 18},
         {756, 539, 44, 18},
         {0, 0, 800, 539}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chart chart;
        // A face small enough for the time scale's least height, 18.
        chart.timeScaleRendererSettings->scaleFont.setPixelSize(6);
        ChartWindowContainer& container = *chart.windowContainer;
        container.overlayScrollers = [&c] { return c.overlay; };
        container.scrollerRenderer->setVisible(c.scroller);
        if (c.toolbar) {
            container.toolBarRenderer->setVisible(true);
            container.toolBarRenderer->direction = *c.toolbar;
        }
        chart.resize(800, 600);
        chart.layoutContainers();
        EXPECT_EQ(container.rectangle, QRectF(0, 1, 800, 600));
        EXPECT_EQ(container.scrollerRenderer->rectangle, c.scrollerRect);
        EXPECT_EQ(container.timeScaleRenderer->rectangle, c.timeScale);
        EXPECT_EQ(container.zoomRenderer->rectangle, c.zoom);
        EXPECT_EQ(chart.mainWindow->rectangle, c.panes);
    }
}

// Paints each layer's marker and counts the repaints.
class LayeredChart : public Chart {
public:
    using Chart::Chart;

protected:
    void paintLayer(ChartLayerKind kind, QPainter& painter) override {
        if (kind == ChartLayerKind::mainChart) {
            painter.fillRect(QRectF(10, 10, 30, 30), Qt::blue);
        } else if (kind == ChartLayerKind::top) {
            painter.fillRect(QRectF(20, 20, 30, 30), QColor(255, 0, 0, 128));
        }
    }
};

TEST_F(ChartTest, LayersFollowTheFrameAndATopRepaintDrawsNothingBelow) {
    LayeredChart chart;
    chart.emptyView->hide();
    chart.resize(200, 120);
    chart.grab();
    const std::array<int, 5> first = chart.layerPaintCounts();
    for (int count : first) {
        EXPECT_EQ(count, 1);
    }
    EXPECT_EQ(chart.layer(ChartLayerKind::mainChart).image.deviceIndependentSize(), QSizeF(200, 120));
    EXPECT_TRUE(chart.layer(ChartLayerKind::top).image.isNull());

    chart.setNeedsDisplay(ChartLayerKind::top);
    const QImage picture = chart.grab().toImage();
    const std::array<int, 5> after = chart.layerPaintCounts();
    EXPECT_EQ(after[static_cast<int>(ChartLayerKind::top)], 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(after[i], 1) << i;
    }
    // The lower layers still show under the top one.
    EXPECT_EQ(picture.pixelColor(15, 15), QColor(Qt::blue));
    EXPECT_NE(picture.pixelColor(45, 45), picture.pixelColor(100, 100));

    // A frame of no size keeps the layers; a new scale makes them again.
    const QImage kept = chart.layer(ChartLayerKind::mainChart).image;
    chart.resize(0, 120);
    chart.frameChanged();
    EXPECT_EQ(chart.layer(ChartLayerKind::mainChart).image.size(), kept.size());
    chart.resize(200, 120);
    chart.grab();
    const QImage scaled = chart.grab(QRect(0, 0, 200, 120)).toImage();
    (void)scaled;

    // A resize to a smaller frame may reuse the layers' memory, but never
    // under a copy of a layer held elsewhere.
    chart.grab();
    const QImage held = chart.layer(ChartLayerKind::mainChart).image;
    const QRgb blue = held.pixel(15, 15);
    for (const QSize size : {QSize(150, 100), QSize(200, 120), QSize(120, 80)}) {
        chart.resize(size);
        chart.frameChanged();
        chart.layer(ChartLayerKind::mainChart).image.fill(Qt::red);
        chart.grab();
        EXPECT_EQ(chart.layer(ChartLayerKind::mainChart).image.deviceIndependentSize(), QSizeF(size));
        EXPECT_EQ(chart.grab().toImage().pixelColor(15, 15), QColor(Qt::blue)) << size.width();
    }
    EXPECT_EQ(held.size(), QSize(200, 120));
    EXPECT_EQ(held.pixel(15, 15), blue);
    EXPECT_EQ(held.pixel(100, 100), 0u);
}

// Paints a square where it is told, in the tools layer (above the main one).
class MovingSquareChart : public Chart {
public:
    using Chart::Chart;
    std::optional<QRectF> square;

protected:
    void paintLayer(ChartLayerKind kind, QPainter& painter) override {
        if (kind == ChartLayerKind::tools && square) {
            painter.fillRect(*square, Qt::green);
        }
    }
};

TEST_F(ChartTest, ALayerClearsWhatItDrewBeforeAndAnEmptyLayerShowsNothing) {
    MovingSquareChart chart;
    chart.emptyView->hide();
    chart.resize(200, 120);
    const QColor back = chart.backgroundColor.currentColor();
    struct Step {
        const char* name;
        std::optional<QRectF> square;
    };
    for (const Step& step : {Step{"left", QRectF(10, 10, 20, 20)}, Step{"right", QRectF(150, 80, 30, 30)},
                             Step{"nothing", std::nullopt}, Step{"left again", QRectF(10, 10, 20, 20)}}) {
        SCOPED_TRACE(step.name);
        chart.square = step.square;
        chart.setNeedsDisplay(ChartLayerKind::tools);
        const QImage picture = chart.grab().toImage();
        // The top layer alone afterwards: composed from the layers held.
        chart.setNeedsDisplay(ChartLayerKind::top);
        const QImage again = chart.grab().toImage();
        const QImage& tools = chart.layer(ChartLayerKind::tools).image;
        for (const QPoint point : {QPoint(15, 15), QPoint(160, 90), QPoint(100, 50)}) {
            const bool inside = step.square && step.square->contains(point);
            EXPECT_EQ(picture.pixelColor(point), inside ? QColor(Qt::green) : back) << point.x();
            EXPECT_EQ(again.pixelColor(point), picture.pixelColor(point)) << point.x();
            EXPECT_EQ(tools.pixelColor(point).alpha(), inside ? 255 : 0) << point.x();
        }
    }
}

// Paints a square in the tools layer when told, and says so when it drew
// nothing.
class SometimesDrawingChart : public Chart {
public:
    using Chart::Chart;
    std::optional<QRectF> square;

protected:
    void paintLayer(ChartLayerKind kind, QPainter& painter) override {
        if (kind != ChartLayerKind::tools) {
            return;
        }
        if (square) {
            painter.fillRect(*square, Qt::green);
        } else {
            layerPassDrewNothing = true;
        }
    }
};

// The inked pixels of a layer and how many of them lie outside its painted
// parts and its runs. A pixel of a run must hold the run's colour (the
// composition writes that without reading it) and lie in no part (or it
// would be composed twice).
std::pair<int, int> inkOutside(const ChartLayer& layer) {
    int outside = 0;
    int ink = 0;
    const auto inPart = [&](int x, int y) {
        return std::any_of(layer.painted.begin(), layer.painted.end(),
                           [&](const QRect& area) { return area.contains(x, y); });
    };
    // The runs by column, each column's in the layer's order: a pixel looks
    // only among its own column's (a scan of every run per pixel made this
    // check minutes long in a sanitizer's build).
    std::vector<std::vector<const PixelRun*>> columns(
        static_cast<std::size_t>(std::max(0, layer.image.width())));
    for (const PixelRun& run : layer.runs) {
        if (run.x >= 0 && run.x < layer.image.width()) {
            columns[static_cast<std::size_t>(run.x)].push_back(&run);
        }
    }
    const auto runAt = [&](int x, int y) -> const PixelRun* {
        for (const PixelRun* run : columns[static_cast<std::size_t>(x)]) {
            if (run->from <= y && y < run->to) {
                return run;
            }
        }
        return nullptr;
    };
    for (int y = 0; y < layer.image.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(layer.image.constScanLine(y));
        for (int x = 0; x < layer.image.width(); ++x) {
            const PixelRun* run = runAt(x, y);
            if (run != nullptr) {
                EXPECT_EQ(row[x], run->colour) << "run pixel " << x << "," << y;
                EXPECT_FALSE(inPart(x, y)) << "run pixel " << x << "," << y << " in a part";
            }
            if (row[x] == 0) {
                continue;
            }
            ++ink;
            outside += run != nullptr || inPart(x, y) ? 0 : 1;
        }
    }
    return std::pair{ink, outside};
}

// The price-scale layer is read back only where its renderers tell they may
// have drawn: every pixel it holds must lie in what it keeps as painted, or a
// frame would neither show it nor clear it at the next pass.
TEST_F(ChartTest, ThePriceScaleLayerKeepsAllItsInkWhereItsRenderersTellTheyDrew) {
    struct Case {
        const char* name;
        std::function<void(Chart&)> set;
    };
    const auto watermark = [](WatermarkMode mode) {
        return [mode](Chart& chart) {
            chart.model->setSymbol(test::SymbolBuilder()
                                       .id(SymbolID(7, 1001))
                                       .name("EUR/USD")
                                       .instrument(std::make_shared<Instrument>())
                                       .with([](SymbolInfo::Fields& f) {
                                           f.defaultFullSymbolName = "EUR/USD";
                                           f.defaultOverview =
                                               std::string("Euro against the US dollar, quoted jumpy");
                                       })
                                       .shared());
            auto& renderer = dynamic_cast<ChartWatermarkRenderer&>(*chart.mainWindow->watermarkRenderer);
            renderer.watermarkMode = mode;
            renderer.fontColor = QColor(200, 0, 0, 255);
        };
    };
    const std::vector<Case> cases{
        {"bars", [](Chart&) {}},
        {"watermark symbol", watermark(WatermarkMode::symbol)},
        {"watermark symbol and description", watermark(WatermarkMode::symbol_description)},
        {"watermark logo placeholder", watermark(WatermarkMode::logo)},
        {"manual scale", [](Chart& chart) { chart.mainWindow->autoScale = false; }},
        {"no grid", [](Chart& chart) { chart.timeScaleRendererSettings->scaleGridVisability = false; }},
        {"zoomed in, narrow view",
         [](Chart& chart) {
             chart.resize(260, 170);
             chart.frameChanged();
             chart.layoutContainers();
             chart.mainWindow->xScale = 40;
             chart.scrollToEnd();
         }},
        {"a second pane", addSecondPane},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        ChartServices services;
        services.instrumentLogosVisible = true;
        Chart chart(services);
        chart.emptyView->hide();
        test::showBars(chart, 120);
        each.set(chart);
        chart.refresh(true, true);
        // Twice: the second pass clears what the first kept.
        for (int pass = 0; pass < 2; ++pass) {
            const QImage picture = chart.grab().toImage();
            const auto [ink, outside] = inkOutside(chart.layer(ChartLayerKind::priceScale));
            EXPECT_GT(ink, 0);
            EXPECT_EQ(outside, 0) << "pass " << pass;
            chart.refresh(true, true);
        }
    }
}

// A chart whose main layer can be taken whole, as when its renderers do not
// tell where they drew.
class WholeMainLayerChart : public Chart {
public:
    using Chart::Chart;
    bool whole = false;

protected:
    void drawMainLayer(QPainter& painter) override {
        Chart::drawMainLayer(painter);
        if (whole) {
            mainInkAreas.reset();
        }
    }
};

// The main layer is cleared and composed only where its renderers tell they
// may have drawn, when that leaves out most of it in few runs a row (the
// grid's dots kept as the runs of pixels they set): every pixel it holds must
// lie in what it keeps as painted or in its runs, and the parts kept must not
// overlap (a part composed twice would blend its pixels twice). The picture
// is the one of the layer taken whole.
TEST_F(ChartTest, TheMainLayerKeepsAllItsInkWhereItsRenderersTellTheyDrew) {
    struct Case {
        const char* name;
        std::function<void(Chart&)> set;
        // Most of the layer is left out.
        bool bounded = true;
        bool grid = false;
    };
    const auto zoom = [](double xScale, QSize size = QSize(800, 600)) {
        return [xScale, size](Chart& chart) {
            chart.resize(size);
            chart.frameChanged();
            chart.layoutContainers();
            chart.mainWindow->xScale = xScale;
            chart.scrollToEnd();
        };
    };
    const auto style = [](ChartDrawingType type) {
        return [type](Chart& chart) { chart.mainPriceRenderer->chartDrawingType = type; };
    };
    const std::vector<Case> cases{
        {"candles", [](Chart&) {}},
        // Large candles in a small view fill much of it: taken whole.
        {"candles zoomed in, narrow view", zoom(40, QSize(260, 170)), false},
        {"candles zoomed out past midnight (a day separator)", zoom(2)},
        {"candles with thick borders and wicks",
         [zoom](Chart& chart) {
             ChartMainPriceRenderer& prices = *chart.mainPriceRenderer;
             prices.barsUpBorderColorPen.lineWidth = 5;
             prices.barsDownBorderColorPen.lineWidth = 5;
             prices.wickUpBorderColorPen.lineWidth = 4;
             zoom(30)(chart);
         }},
        {"bars", style(ChartDrawingType::bar), false},
        {"line", style(ChartDrawingType::line), false},
        // The grid's columns cross every row, each kept as the column of
        // pixels its runs set.
        {"grid", [](Chart&) {}, true, true},
        // A translucent fill over the grid's dots: composed twice, its
        // pixels would show.
        {"grid under a rectangle being dragged",
         [](Chart& chart) {
             ChartScalingByRectangleRenderer& scaling = *chart.chartScalingByRectangleRenderer;
             scaling.active = true;
             scaling.lastMouseDown = QPointF(120, 80);
             scaling.lastMouseMove = QPointF(330, 260);
         },
         true, true},
        {"volume",
         [](Chart& chart) {
             chart.cashItemSeriesSettings->showVolume = true;
             chart.refresh(true, true);
         },
         false},
        {"a symbol: the price line and its pointer",
         [](Chart& chart) {
             chart.model->setSymbol(test::SymbolBuilder()
                                        .id(SymbolID(7, 1001))
                                        .name("EUR/USD")
                                        .instrument(std::make_shared<Instrument>())
                                        .shared());
         }},
        {"a rectangle being dragged",
         [](Chart& chart) {
             ChartScalingByRectangleRenderer& scaling = *chart.chartScalingByRectangleRenderer;
             scaling.active = true;
             scaling.lastMouseDown = QPointF(120, 80);
             scaling.lastMouseMove = QPointF(330, 260);
         }},
        {"a second pane", addSecondPane},
        // An indicator does not tell: the layer is taken whole.
        {"an indicator", [](Chart& chart) { chart.addIndicator(std::make_shared<test::FakeIndicator>()); },
         false},
    };
    // A full repaint draws the lower layers straight onto the view, and so
    // does the next while their images are stale. The pictures compared
    // here are of the layers composed: the images are drawn again (the
    // accessor does it) and the main layer is marked again alone for them.
    const auto composed = [](Chart& chart) {
        chart.grab();
        chart.layer(ChartLayerKind::mainChart);
        chart.setNeedsDisplay(ChartLayerKind::mainChart);
        return chart.grab().toImage();
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        WholeMainLayerChart chart;
        chart.emptyView->hide();
        test::showBars(chart, 1000);
        chart.timeScaleRendererSettings->scaleGridVisability = each.grid;
        each.set(chart);
        chart.refresh(true, true);
        // Twice: the second pass clears what the first kept.
        for (int pass = 0; pass < 2; ++pass) {
            const QImage picture = chart.grab().toImage();
            const ChartLayer& layer = chart.layer(ChartLayerKind::mainChart);
            const auto [ink, outside] = inkOutside(layer);
            EXPECT_GT(ink, 0);
            EXPECT_EQ(outside, 0) << "pass " << pass;
            qint64 kept = 0;
            for (std::size_t i = 0; i < layer.painted.size(); ++i) {
                kept += qint64(layer.painted[i].width()) * layer.painted[i].height();
                for (std::size_t j = i + 1; j < layer.painted.size(); ++j) {
                    EXPECT_FALSE(layer.painted[i].intersects(layer.painted[j]))
                        << "parts " << i << " and " << j << " overlap";
                }
            }
            const qint64 whole = qint64(layer.image.width()) * layer.image.height();
            EXPECT_EQ(kept < whole / 2, each.bounded) << kept << " of " << whole;
            // The grid's dots go as runs, not as parts.
            EXPECT_EQ(!layer.runs.empty(), each.grid && each.bounded);
            chart.refresh(true, true);
        }
        const QImage bounded = composed(chart);
        // The parts and runs drawn with QPainter (the road where rows cannot
        // be written straight: here a format the row composer does not
        // write; the grab composed rows): the same picture. (A layer taken
        // whole is one image either way, and QPainter blends its
        // antialiased ink into this format with other roundings.)
        if (each.bounded) {
            QImage painted(bounded.size(), QImage::Format_RGB888);
            chart.refresh(true, true);
            chart.render(&painted);
            EXPECT_EQ(painted.convertToFormat(bounded.format()), bounded);
        }
        chart.whole = true;
        chart.refresh(true, true);
        EXPECT_EQ(composed(chart), bounded);
        EXPECT_EQ(chart.layer(ChartLayerKind::mainChart).painted.size(), 1U);
    }
}

// The main pass's renderers hand in the price pointers it draws (the bid and
// ask, an indicator's last value). A repaint of that layer alone, with no
// range to correct, draws each once: the list does not grow and the
// pointer's text is not blended over itself.
TEST_F(ChartTest, RepaintingTheMainLayerAloneDrawsEachPricePointerOnce) {
    Chart chart;
    chart.emptyView->hide();
    test::showBars(chart, 200);
    chart.resize(800, 600);
    chart.frameChanged();
    chart.model->setSymbol(test::SymbolBuilder()
                               .id(SymbolID(7, 1001))
                               .name("EUR/USD")
                               .instrument(std::make_shared<Instrument>())
                               .shared());
    chart.addIndicator(std::make_shared<test::FakeIndicator>());
    chart.refresh(true, true);
    chart.grab();
    chart.setNeedsDisplay(ChartLayerKind::mainChart);
    const QImage first = chart.grab().toImage();
    const std::size_t pointers = chart.mainWindow->mainDrawPointers.size();
    ASSERT_GT(pointers, 0U);
    for (int pass = 0; pass < 2; ++pass) {
        chart.setNeedsDisplay(ChartLayerKind::mainChart);
        const QImage again = chart.grab().toImage();
        EXPECT_EQ(chart.mainWindow->mainDrawPointers.size(), pointers) << "pass " << pass;
        EXPECT_EQ(again, first) << "pass " << pass;
    }
}

// The time scale and the grid's columns are placed across the panes as laid
// out for the price-scale width of the same pass: on a chart's first frame
// and after a change that widens the price labels, none of their ink lies
// under the price strip (the scale's row there holds only its ground).
TEST_F(ChartTest, TheTimeScaleAndGridColumnsStayLeftOfThePriceStripOfTheSameFrame) {
    Chart chart;
    chart.emptyView->hide();
    const auto checkFrame = [&chart](const char* step) {
        SCOPED_TRACE(step);
        chart.grab();
        const ChartTimeScaleRenderer& scale = *chart.windowContainer->timeScaleRenderer;
        const QRect strip = chart.mainWindow->priceScaleRectangle().toAlignedRect();
        ASSERT_GT(strip.width(), 0);
        for (const PixelRun& run : scale.gridPixelRuns) {
            EXPECT_LT(run.x, strip.left()) << "a grid column at " << run.x;
        }
        const QImage& main = chart.layer(ChartLayerKind::mainChart).image;
        const QRect row = scale.rectangle.toAlignedRect().adjusted(0, 2, 0, -1) &
                          QRect(strip.left() + 1, 0, main.width() - strip.left() - 1, main.height());
        ASSERT_FALSE(row.isEmpty());
        const QRgb ground = main.pixel(row.right(), row.center().y());
        int inked = 0;
        for (int y = row.top(); y <= row.bottom(); ++y) {
            for (int x = row.left(); x <= row.right(); ++x) {
                inked += main.pixel(x, y) != ground ? 1 : 0;
            }
        }
        EXPECT_EQ(inked, 0) << "pixels of the time scale's row under the price strip";
    };
    const auto stripLeft = [&chart] { return chart.mainWindow->priceScaleRectangle().left(); };
    // With an instrument the scale is as wide as its labels.
    chart.model->setSymbol(test::SymbolBuilder()
                               .id(SymbolID(7, 1001))
                               .name("EUR/USD")
                               .instrument(std::make_shared<Instrument>())
                               .shared());
    const std::shared_ptr<test::GivenBarsCashItem> item = test::showBars(chart, 60);
    checkFrame("the first frame");
    const double first = stripLeft();
    // Prices of five whole digits: wider labels, a narrower client.
    item->set(test::risingMinuteBars(60, 90'000));
    chart.rebuildMainSeries(item, false);
    chart.scrollToEnd();
    chart.refresh(true, true);
    checkFrame("labels widened");
    EXPECT_LT(stripLeft(), first);
}

TEST_F(ChartTest, TheShadingAndDrawingLayersGetTheirImagesWhenTheyFirstDraw) {
    // Bars without drawings or extended sessions: neither layer holds memory.
    {
        Chart chart;
        test::showBars(chart, 60);
        chart.grab();
        EXPECT_FALSE(chart.layer(ChartLayerKind::mainChart).image.isNull());
        EXPECT_FALSE(chart.layer(ChartLayerKind::priceScale).image.isNull());
        EXPECT_TRUE(chart.layer(ChartLayerKind::tools).image.isNull());
        EXPECT_TRUE(chart.layer(ChartLayerKind::extendedSession).image.isNull());
    }

    SometimesDrawingChart chart;
    chart.emptyView->hide();
    chart.resize(200, 120);
    const QColor back = chart.backgroundColor.currentColor();
    // Read through the accessor at each look: a full repaint may draw the
    // layers straight onto the view and leave the image to be drawn later.
    const auto tools = [&]() -> const QImage& { return chart.layer(ChartLayerKind::tools).image; };
    struct Step {
        const char* name;
        std::optional<QRectF> square;
        QSize size;
        bool held;
    };
    // The image stays once made; a resize lets it go until the next pass
    // that draws, which (over the memory kept) shows nothing older.
    for (const Step& step : {Step{"nothing", std::nullopt, QSize(200, 120), false},
                             Step{"left", QRectF(10, 10, 20, 20), QSize(200, 120), true},
                             Step{"nothing again", std::nullopt, QSize(200, 120), true},
                             Step{"left", QRectF(10, 10, 20, 20), QSize(200, 120), true},
                             Step{"smaller, nothing", std::nullopt, QSize(180, 110), false},
                             Step{"right", QRectF(130, 65, 20, 20), QSize(180, 110), true},
                             Step{"larger, left", QRectF(10, 10, 20, 20), QSize(200, 120), true}}) {
        SCOPED_TRACE(step.name);
        chart.resize(step.size);
        chart.frameChanged();
        chart.square = step.square;
        chart.setNeedsDisplay(ChartLayerKind::tools);
        const QImage picture = chart.grab().toImage();
        EXPECT_EQ(!tools().isNull(), step.held);
        if (step.held) {
            EXPECT_EQ(tools().size(), chart.layer(ChartLayerKind::mainChart).image.size());
        }
        for (const QPoint point : {QPoint(15, 15), QPoint(140, 75)}) {
            const bool inside = step.square && step.square->contains(point);
            EXPECT_EQ(picture.pixelColor(point), inside ? QColor(Qt::green) : back) << point.x();
        }
        if (step.held) {
            // The square's pixels and no others.
            int drawn = 0;
            const QImage& image = tools();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    drawn += qAlpha(image.pixel(x, y)) > 0;
            EXPECT_EQ(drawn, step.square ? 400 : 0);
        }
    }
}

class FakePanel : public QObject, public ChartDelegate {
public:
    QPushButton button;
    Chart* chart = nullptr;
    int menus = 0;
    std::unique_ptr<QMenu> chartContextMenu() override {
        ++menus;
        return nullptr;
    }
    Chart* delegateChart() override { return chart; }
    QAbstractButton* mouseTradingButton() override { return &button; }
};

TEST_F(ChartTest, UpkeepBarsToTheRightMouseTradingAndTexts) {
    Chart chart;
    // 800 points of client width, 8 a bar, 10 %: 10 bars.
    chart.mainWindow->rectangle = QRectF(0, 0, 840, 400);
    chart.mainWindow->paddingRight = 40;
    chart.mainWindow->xScale = 8;
    chart.updateBarsToRight();
    EXPECT_EQ(chart.barsToRight_Bars, 10);
    chart.mainWindow->xScale = 0;
    chart.updateBarsToRight();
    EXPECT_EQ(chart.barsToRight_Bars, 0);

    // The trading renderer holds the switch; the panel's button follows it,
    // and switching off ends a two-click placement and the held-key mode.
    FakePanel panel;
    panel.chart = &chart;
    panel.button.setCheckable(true);
    chart.setDelegate(&panel);
    chart.setMouseTradeEnabled(true);
    EXPECT_TRUE(chart.mouseTradeEnabled());
    EXPECT_TRUE(panel.button.isChecked());
    ASSERT_TRUE(chart.chartTradingRenderer);
    chart.chartTradingRenderer->firstOrderPrice = 101.5;
    chart.chartTradingRenderer->firstOCO_processingInfo = 7;
    chart.chartTradingRenderer->cmndMouseTradingEnabled = true;
    chart.setMouseTradeEnabled(true);
    EXPECT_DOUBLE_EQ(chart.chartTradingRenderer->firstOrderPrice, 101.5) << "on again keeps the placement";
    chart.setMouseTradeEnabled(false);
    EXPECT_FALSE(panel.button.isChecked());
    EXPECT_FALSE(chart.mouseTradeEnabled());
    EXPECT_DOUBLE_EQ(chart.chartTradingRenderer->firstOrderPrice, -1);
    EXPECT_FALSE(chart.chartTradingRenderer->firstOCO_processingInfo);
    EXPECT_FALSE(chart.chartTradingRenderer->cmndMouseTradingEnabled);
    chart.contextMenu();
    EXPECT_EQ(panel.menus, 1);

    // The empty text follows the loading state, also before any request.
    ASSERT_TRUE(chart.emptyView);
    EXPECT_EQ(chart.emptyView->emptyLabel()->text(), QStringLiteral("No data available"));
    chart.loadingNow = true;
    chart.updateEmptyLabel();
    EXPECT_EQ(chart.emptyView->emptyLabel()->text(), QStringLiteral("Loading data…"));

    // Cancelling ends the load after the current event, not on a chart gone.
    chart.cancelHistoryLoading();
    EXPECT_TRUE(chart.loadingNow);
    EXPECT_FALSE(chart.paddingHistoryStrategy->enable);
    mainQueue_.queue().drain();
    EXPECT_FALSE(chart.loadingNow);
    EXPECT_EQ(chart.emptyView->emptyLabel()->text(), QStringLiteral("No data available"));
    {
        Chart gone;
        gone.cancelHistoryLoading();
    }
    mainQueue_.queue().drain(); // reaches nothing freed
}

TEST_F(ChartTest, WatermarkLogoStaleness) {
    auto withLogo = [](std::optional<std::string> address) {
        auto instrument = std::make_shared<Instrument>();
        instrument->instrumentLogoAddress = std::move(address);
        return test::SymbolBuilder().id(SymbolID(7, 1001)).instrument(instrument).shared();
    };
    struct Case {
        const char* name;
        std::optional<std::string> logoURL;
        std::optional<SymbolID> logoSymbol;
        std::shared_ptr<const SymbolInfo> symbol;
        bool outdated;
    };
    const Case cases[] = {
        {"nothing shown, no symbol", {}, {}, nullptr, false},
        {"nothing shown, a symbol with an id", {}, {}, withLogo({}), true},
        {"the symbol's logo and id", "https://logo/a", SymbolID(7, 1001), withLogo("https://logo/a"), false},
        {"another address", "https://logo/b", SymbolID(7, 1001), withLogo("https://logo/a"), true},
        {"an address where the symbol has none", "https://logo/a", SymbolID(7, 1001), withLogo({}), true},
        {"another symbol", {}, SymbolID(7, 2002), withLogo({}), true},
    };
    for (const Case& c : cases) {
        Chart chart;
        auto& watermark = dynamic_cast<ChartWatermarkRenderer&>(*chart.mainWindow->watermarkRenderer);
        watermark.logoURL = c.logoURL;
        watermark.logoSymbolID = c.logoSymbol;
        chart.model->setSymbol(c.symbol);
        EXPECT_EQ(chart.isWatermarkLogoOutdated(), c.outdated) << c.name;
    }
}

// Counts forced history loads.
class LoadCountingChart : public Chart {
public:
    using Chart::Chart;
    int loads = 0;
    void loadHistory(bool force) override { loads += force ? 1 : 0; }
};

TEST_F(ChartTest, ProductAnswersReloadOnlyWhenTheyCoverTheSymbol) {
    auto product = std::make_shared<Product>(5);
    bool covers = true;
    ChartServices services;
    services.productByID = [product](std::int64_t id) -> std::shared_ptr<const Product> {
        return id == 5 ? product : nullptr;
    };
    services.productCoversSymbol = [&covers](const Product&, const SymbolInfo&) { return covers; };
    services.notifications = std::make_shared<NotificationCenter>();
    LoadCountingChart chart(services);
    chart.model->setSymbol(test::SymbolBuilder().id(SymbolID(7, 1001)).shared());
    auto answer = [](std::optional<std::int32_t> id, ProductRequestStatus status) {
        auto message = std::make_shared<ProductSubscriptionManagementResponseMessage>();
        message->productID = id;
        message->productRequestStatus = status;
        return Notification(SessionNotification::productStatusUpdate(),
                            std::shared_ptr<const ProductSubscriptionManagementResponseMessage>(message));
    };
    struct Case {
        const char* name;
        Notification notification;
        bool coversSymbol;
        int loads;
    };
    const Case cases[] = {
        {"another object", Notification(SessionNotification::productStatusUpdate(), 42), true, 0},
        {"an unknown product", answer(9, ProductRequestStatus::approved), true, 0},
        {"no product id", answer({}, ProductRequestStatus::approved), true, 0},
        {"not approved", answer(5, ProductRequestStatus::processing), true, 0},
        {"not covering the symbol", answer(5, ProductRequestStatus::approved), false, 0},
        {"covering: a forced load", answer(5, ProductRequestStatus::approved), true, 1},
    };
    for (const Case& c : cases) {
        covers = c.coversSymbol;
        chart.loads = 0;
        chart.productStatusChanged(c.notification);
        EXPECT_EQ(chart.loads, c.loads) << c.name;
    }
    // The history limit, posted from a session queue, reaches the chart on
    // the main thread. Drained until it arrives: a post joins the main
    // queue's waiting batch, whose wake-up may wait for an item still running
    // on a library queue.
    services.notifications->post(SessionNotification::historyLimitReached());
    EXPECT_FALSE(chart.isHistoryLimitReached);
    EXPECT_TRUE(
        mainQueue_.queue().drainUntil([&] { return chart.isHistoryLimitReached; }, std::chrono::seconds(10)));
    // Posted from the session's queues, it is handled on the main thread.
    chart.loads = 0;
    services.notifications->post(answer(5, ProductRequestStatus::approved));
    EXPECT_EQ(chart.loads, 0);
    EXPECT_TRUE(mainQueue_.queue().drainUntil([&] { return chart.loads != 0; }, std::chrono::seconds(10)));
    EXPECT_EQ(chart.loads, 1);
}

// Fills each container rectangle with its colour.
class ChromeChart : public Chart {
public:
    using Chart::Chart;

protected:
    void paintLayer(ChartLayerKind kind, QPainter& painter) override {
        if (kind != ChartLayerKind::mainChart) {
            return;
        }
        const ChartWindowContainer& c = *windowContainer;
        painter.fillRect(mainWindow->rectangle.adjusted(2, 2, -2, -2), QColor(0x3B, 0x82, 0xF6, 80));
        painter.fillRect(c.timeScaleRenderer->rectangle, QColor(0x10, 0xB9, 0x81));
        painter.fillRect(c.zoomRenderer->rectangle, QColor(0xF5, 0x9E, 0x0B));
        painter.fillRect(c.scrollerRenderer->rectangle, QColor(0x8B, 0x5C, 0xF6, 160));
    }
};

TEST_F(ChartTest, Pictures) {
    {
        Chart empty;
        empty.resize(480, 300);
        EXPECT_TRUE(empty.emptyView->isVisibleTo(&empty));
        EXPECT_TRUE(test::keepChartPicture(empty.grab().toImage(), "chart-empty.png"));
    }
    struct Shot {
        const char* file;
        bool overlay;
        std::optional<ToolBarDirection> toolbar;
    };
    for (const Shot& shot :
         {Shot{"chart-chrome-legacy.png", false, {}}, Shot{"chart-chrome-overlay.png", true, {}},
          Shot{"chart-chrome-toolbar-left.png", false, ToolBarDirection::left}}) {
        ChromeChart chart;
        chart.emptyView->hide();
        chart.windowContainer->overlayScrollers = [&shot] { return shot.overlay; };
        if (shot.toolbar) {
            chart.windowContainer->toolBarRenderer->setVisible(true);
            chart.windowContainer->toolBarRenderer->direction = *shot.toolbar;
        }
        chart.resize(480, 300);
        chart.frameChanged();
        const QImage picture = chart.grab().toImage();
        // The time scale's colour shows where the layout put it (its top row:
        // overlay scroll bars cover its lower part).
        const QRectF scale = chart.windowContainer->timeScaleRenderer->rectangle;
        EXPECT_EQ(picture.pixelColor(
                      QPoint(static_cast<int>(scale.center().x()), static_cast<int>(scale.top()) + 1)),
                  QColor(0x10, 0xB9, 0x81))
            << shot.file;
        EXPECT_TRUE(test::keepChartPicture(picture, shot.file));
    }
}

} // namespace
} // namespace quantelo
