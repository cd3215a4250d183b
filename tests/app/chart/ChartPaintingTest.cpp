// A chart's paint passes: what each layer shows with and without bars, the
// preparation of the horizontal position, and which layers a refresh marks.
#include "ChartTestApplication.h"
#include "ChartWithBars.h"
#include "RecordingRenderer.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"

#include "chart/core/ChartMVCCommand.h"
#include "chart/core/ChartMVCController.h"
#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartPriceScaleRenderer.h"
#include "chart/renderers/ChartWatermarkRenderer.h"
#include "chart/view/ChartCashItemListener.h"
#include "chart/view/ChartWindowContainer.h"
#include "chart/view/PaddingHistoryStrategy.h"
#include "controls/views/ColoredView.h"
#include "controls/views/EmptyContentView.h"

#include <QCoreApplication>
#include <QPainter>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>

namespace quantelo {
namespace {

constexpr std::array<ChartLayerKind, 5> kAllLayers{ChartLayerKind::extendedSession,
                                                   ChartLayerKind::priceScale, ChartLayerKind::mainChart,
                                                   ChartLayerKind::tools, ChartLayerKind::top};

// Whether every pixel of the image has the colour.
bool onlyColour(const QImage& image, const QColor& colour) {
    const QRgb wanted = colour.rgba();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != wanted) {
                return false;
            }
        }
    }
    return true;
}

void clearMarks(Chart& chart) {
    for (const ChartLayerKind kind : kAllLayers) {
        chart.layer(kind).needsDisplay = false;
    }
}

// A tool renderer that leaves price labels in its pane while it draws.
class LabellingToolRenderer : public ChartBaseRenderer {
public:
    void draw(QPainter&, ChartWindow* window, ChartWindowContainerBase&,
              ChartRendererDrawingAdvancedParams*) override {
        for (const double price : {5.0, 3.0, 4.0}) {
            DrawPointer label;
            label.drawPointerTypeEnum = DrawPointerTypeEnum::visualTrading;
            label.priceValue = price;
            window->toolsDrawPointers.push_back(label);
        }
        DrawPointer top;
        top.drawPointerTypeEnum = DrawPointerTypeEnum::bidAsk;
        top.priceValue = 1;
        window->toolsDrawPointers.push_back(top);
    }
};

// A chart that stops painting while it prepares its position.
class StoppingChart : public Chart {
public:
    bool stop = true;
    void correctI1() override {
        Chart::correctI1();
        disablePainting = disablePainting || stop;
    }
};

class ChartPaintingTest : public ::testing::Test {
protected:
    void SetUp() override { test::chartApplication(); }

    test::ScopedManualMainQueue mainQueue_;
};

TEST_F(ChartPaintingTest, WithoutBarsOnlyTheBackgroundAndTheEmptyViewShow) {
    struct Case {
        const char* name;
        int bars;
        bool loading;
    };
    for (const Case& each :
         {Case{"no series", -1, false}, Case{"no bars", 0, false}, Case{"loading", 30, true}}) {
        SCOPED_TRACE(each.name);
        Chart chart;
        chart.resize(800, 600);
        chart.layoutContainers();
        if (each.bars >= 0) {
            test::showBars(chart, each.bars);
        }
        chart.loadingNow = each.loading;
        chart.emptyView->hide();
        const auto log = std::make_shared<test::CallLog>();
        chart.mainThreadRenderers.push_back(std::make_shared<test::RecordingRenderer>("chart", log));
        // The chart's own paint, without the empty view over it.
        QImage picture(chart.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::red);
        chart.render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
        const QColor back = chart.backgroundColor.currentColor();
        // The frame is the background the layers are composed over; no
        // layer holds ink a later pass would have to clear.
        EXPECT_TRUE(onlyColour(picture, back));
        for (const ChartLayerKind kind : kAllLayers) {
            EXPECT_TRUE(onlyColour(chart.layer(kind).image, Qt::transparent)) << static_cast<int>(kind);
            EXPECT_TRUE(chart.layer(kind).painted.empty()) << static_cast<int>(kind);
        }
        EXPECT_TRUE(log->empty());
        EXPECT_FALSE(chart.emptyView->isHidden());
    }

    // Bars hide the empty view and draw over the background.
    Chart chart;
    test::showBars(chart, 30);
    chart.grab();
    EXPECT_TRUE(chart.emptyView->isHidden());
    {
        // Back to loading (another period): the scale drawn over the bars
        // goes with them, though its range did not move.
        Chart again;
        again.resize(800, 600);
        again.layoutContainers();
        test::showBars(again, 30);
        for (int settle = 0; settle < 3; ++settle) {
            // Until a refresh no longer marks the scale: its range stays.
            again.refresh(false, false);
            again.grab();
        }
        ASSERT_FALSE(again.layer(ChartLayerKind::priceScale).painted.empty());
        again.loadingNow = true;
        again.refresh(false, false);
        again.emptyView->hide();
        QImage picture(again.size(), QImage::Format_ARGB32_Premultiplied);
        again.render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
        EXPECT_TRUE(onlyColour(picture, again.backgroundColor.currentColor()));
        EXPECT_TRUE(again.layer(ChartLayerKind::priceScale).painted.empty());
    }
    const QImage& main = chart.layer(ChartLayerKind::mainChart).image;
    int drawn = 0;
    for (int y = 0; y < main.height(); ++y)
        for (int x = 0; x < main.width(); ++x)
            drawn += qAlpha(main.pixel(x, y)) > 0;
    EXPECT_GT(drawn, 0);
}

// Counts the paints each watched widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(std::initializer_list<QWidget*> widgets) {
        for (QWidget* each : widgets) {
            each->installEventFilter(this);
        }
    }
    int of(const QObject* widget) const { return counts_.count(widget) != 0 ? counts_.at(widget) : 0; }
    void clear() { counts_.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++counts_[watched];
        }
        return false;
    }

private:
    std::map<const QObject*, int> counts_;
};

TEST_F(ChartPaintingTest, TheEmptyViewComesAndGoesBeforeTheRepaintAndHidesTheChartWhileShown) {
    // In a window, below a strip, as a panel holds it.
    QWidget window;
    window.resize(800, 626);
    auto* chart = new Chart(ChartServices{}, &window);
    chart->setGeometry(0, 26, 800, 600);
    test::showBars(*chart, 30);
    chart->refresh(true, false);
    window.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(chart->emptyView->isHidden());
    QWidget* cover = chart->emptyView->backgroundColoredView();
    PaintCounter paints{chart, cover};

    // Loading another period: the empty view shows at once, and Qt paints
    // it alone over the chart, once.
    chart->loadingNow = true;
    chart->refresh(false, false);
    EXPECT_FALSE(chart->emptyView->isHidden());
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.of(chart), 0);
    EXPECT_EQ(paints.of(cover), 1);
    const QImage loading = window.grab().toImage();
    const QColor covered = chart->emptyView->backgroundColoredView()->backgroundColor();
    for (const QPoint corner : {QPoint(0, 26), QPoint(799, 26), QPoint(0, 625), QPoint(799, 625)}) {
        EXPECT_EQ(loading.pixelColor(corner), covered) << corner.x() << "," << corner.y();
    }

    // The bars come: the empty view goes before the repaint, which paints
    // the chart once.
    paints.clear();
    chart->loadingNow = false;
    chart->refresh(true, false);
    EXPECT_TRUE(chart->emptyView->isHidden());
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.of(chart), 1);
    EXPECT_EQ(paints.of(cover), 0);

    // A change no refresh followed is still caught at the next paint.
    chart->loadingNow = true;
    chart->update();
    QCoreApplication::processEvents();
    EXPECT_FALSE(chart->emptyView->isHidden());
    chart->loadingNow = false;
    chart->update();
    QCoreApplication::processEvents();
    EXPECT_TRUE(chart->emptyView->isHidden());
}

TEST_F(ChartPaintingTest, AFlatRangeGetsNoScaleAndTheEndStaysInView) {
    Chart chart;
    const auto item = test::showBars(chart, 30);
    chart.grab();
    ChartWindow& main = *chart.mainWindow;
    const double visible = main.clientRectangle().width() / main.xScale;
    ASSERT_GT(visible, 30);
    EXPECT_EQ(main.i1, 29 + chart.barsToRight_Bars);

    // The price-scale pass alone, with equal bounds.
    clearMarks(chart);
    main.fMaxFloatY = main.fMinFloatY = 12.5;
    main.yScale = 99;
    chart.layer(ChartLayerKind::priceScale).needsDisplay = true;
    chart.grab();
    EXPECT_EQ(main.yScale, 0);

    // New bars: each refresh keeps the last bar and the margin at the right.
    for (int added = 1; added <= 3; ++added) {
        item->append(test::risingMinuteBars(1, 29 + added)[0]);
        chart.mainCashItemSeries->recalculateIndices(true);
        chart.refresh(false, false);
        chart.grab();
        EXPECT_EQ(main.i1, 29 + added + chart.barsToRight_Bars) << added;
        EXPECT_TRUE(main.stickToEnd);
    }
}

TEST_F(ChartPaintingTest, ChartLevelRenderersNeedTheContainer) {
    Chart chart;
    test::showBars(chart, 30);
    const auto log = std::make_shared<test::CallLog>();
    chart.mainThreadRenderers.push_back(std::make_shared<test::RecordingRenderer>("chart", log));
    chart.grab();
    EXPECT_EQ(*log, (test::CallLog{"chart.draw"}));

    log->clear();
    chart.windowContainer.reset();
    chart.grab();
    EXPECT_TRUE(log->empty());
}

TEST_F(ChartPaintingTest, ToolLabelsOfOneKindPaintLowerPriceFirst) {
    Chart chart;
    test::showBars(chart, 30);
    chart.mainWindow->tradingToolRenderer = std::make_shared<LabellingToolRenderer>();
    chart.refresh(false, true);
    chart.grab();
    std::vector<double> order;
    for (const DrawPointer& label : chart.mainWindow->toolsDrawPointers) {
        order.push_back(label.priceValue);
    }
    // Bid and ask labels last, on top.
    EXPECT_EQ(order, (std::vector<double>{3, 4, 5, 1}));
}

TEST_F(ChartPaintingTest, PaintingSwitchedOffWhileThePositionIsPreparedStopsThePass) {
    StoppingChart chart;
    test::showBars(chart, 30);
    const auto log = std::make_shared<test::CallLog>();
    chart.mainWindow->renderers.push_back(std::make_shared<test::RecordingRenderer>("pane", log));
    clearMarks(chart);
    chart.refresh(false, false);
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    chart.drawMainLayer(painter);
    EXPECT_TRUE(chart.disablePainting);
    EXPECT_TRUE(log->empty());

    // Painting on again: the pane's renderers draw.
    chart.stop = false;
    chart.disablePainting = false;
    chart.refresh(false, false);
    chart.drawMainLayer(painter);
    EXPECT_EQ(*log, (test::CallLog{"pane.draw"}));
}

TEST_F(ChartPaintingTest, RefreshMarksTheLayersThatNeedIt) {
    struct Case {
        const char* name;
        bool forcePriceScale;
        bool forceTools;
        bool moveRange;
        bool tools;
        bool priceScale;
        // The watermark shows another symbol's logo than the chart's.
        bool staleLogo = false;
    };
    for (const Case& each : {Case{"plain", false, false, false, false, false},
                             Case{"forced price scale", true, false, false, false, true},
                             Case{"forced tools", false, true, false, true, false},
                             Case{"range moved", false, false, true, false, true},
                             Case{"watermark logo stale", false, false, false, false, true, true}}) {
        SCOPED_TRACE(each.name);
        Chart chart;
        test::showBars(chart, 30);
        chart.refresh(false, false);
        clearMarks(chart);
        if (each.moveRange) {
            chart.mainWindow->fMaxFloatY += 1;
        }
        if (each.staleLogo) {
            auto& watermark = dynamic_cast<ChartWatermarkRenderer&>(*chart.mainWindow->watermarkRenderer);
            watermark.logoURL = "https://logo/another";
            ASSERT_TRUE(chart.isWatermarkLogoOutdated());
        }
        chart.refresh(each.forcePriceScale, each.forceTools);
        EXPECT_TRUE(chart.needCorrectI1);
        EXPECT_TRUE(chart.layer(ChartLayerKind::mainChart).needsDisplay);
        EXPECT_TRUE(chart.layer(ChartLayerKind::extendedSession).needsDisplay);
        EXPECT_TRUE(chart.layer(ChartLayerKind::top).needsDisplay);
        EXPECT_EQ(chart.layer(ChartLayerKind::tools).needsDisplay, each.tools);
        EXPECT_EQ(chart.layer(ChartLayerKind::priceScale).needsDisplay, each.priceScale);
    }
}

// The published record of a chart in test mode, read back as JSON.
nlohmann::ordered_json publishedRecord(const Chart& chart) {
    return nlohmann::ordered_json::parse(chart.accessibleDescription().toStdString());
}

TEST_F(ChartPaintingTest, InTestModeAPassPublishesTheChartsRecord) {
    Chart plain;
    test::showBars(plain, 30);
    plain.grab();
    EXPECT_FALSE(plain.chartTestObject);
    EXPECT_TRUE(plain.accessibleDescription().isEmpty());

    ChartServices services;
    services.testMode = true;
    services.regionalFormatting = [] { return false; };
    const auto symbol = test::SymbolBuilder().name("EURUSD").tickSize(0.01, 2).shared();
    const std::vector<std::string> keys{"currentPrice",     "visibleBarData",    "visiblePositions",
                                        "visibleOrders",    "visibleIndicators", "chartStyle",
                                        "chartAggregation", "chartWatermark"};
    const auto keysOf = [](const nlohmann::ordered_json& json) {
        std::vector<std::string> out;
        for (const auto& item : json.items()) {
            out.push_back(item.key());
        }
        return out;
    };

    // Without bars: the eight keys, nothing drawn, the style of the model.
    Chart empty(services);
    ASSERT_TRUE(empty.chartTestObject);
    empty.model->setSymbol(symbol);
    empty.resize(800, 600);
    empty.aggregationType = ChartAggregationType::time;
    empty.grab();
    EXPECT_EQ(empty.accessibleName(), QStringLiteral("ChartAccessibilityID"));
    nlohmann::ordered_json record = publishedRecord(empty);
    EXPECT_EQ(keysOf(record), keys);
    EXPECT_EQ(record["currentPrice"], "");
    EXPECT_EQ(record["visibleBarData"], nlohmann::ordered_json::array());
    EXPECT_EQ(record["visiblePositions"], nlohmann::ordered_json::array());
    EXPECT_EQ(record["visibleOrders"], nlohmann::ordered_json::array());
    EXPECT_EQ(record["visibleIndicators"], nlohmann::ordered_json::array());
    EXPECT_EQ(record["chartStyle"], "Optional(quantelo.ChartDrawingType.candle)");
    EXPECT_EQ(record["chartAggregation"], "time");
    EXPECT_EQ(record["chartWatermark"], "") << "no bars: no watermark drawn";

    // With bars: one record per bar of the screen record, oldest first, in
    // the symbol's prices; the watermark names the symbol.
    Chart tested(services);
    tested.model->setSymbol(symbol);
    test::showBars(tested, 30);
    tested.aggregationType = ChartAggregationType::tick;
    tested.grab();
    record = publishedRecord(tested);
    EXPECT_EQ(keysOf(record), keys);
    const nlohmann::ordered_json bars = record["visibleBarData"];
    ASSERT_EQ(bars.size(), tested.mainCashItemSeries->chartScreenData().storage.size());
    // Empty slots of the screen record are listed too; the bars in order.
    std::vector<nlohmann::ordered_json> drawn;
    const auto& storage = tested.mainCashItemSeries->chartScreenData().storage;
    for (std::size_t i = 0; i < storage.size(); ++i) {
        if (!storage[i].hole) {
            drawn.push_back(bars[i]);
        }
    }
    ASSERT_EQ(drawn.size(), 30U);
    EXPECT_EQ(drawn[0]["time"], std::to_string(test::kChartBarsStart));
    EXPECT_EQ(drawn[0]["open"], "10.00");
    EXPECT_EQ(drawn[29]["time"], std::to_string(test::kChartBarsStart + 29 * 60'000));
    EXPECT_EQ(drawn[29]["open"], "39.00");
    EXPECT_EQ(drawn[29]["high"], "40.00");
    EXPECT_EQ(drawn[29]["low"], "38.00");
    EXPECT_EQ(drawn[29]["close"], "39.50");
    EXPECT_EQ(record["chartStyle"], "Optional(quantelo.ChartDrawingType.candle)");
    EXPECT_EQ(record["chartAggregation"], "tick");
    EXPECT_EQ(record["chartWatermark"], symbol->fullSymbolName());
    EXPECT_EQ(QString::fromStdString(tested.chartTestObject->toJsonString()), tested.accessibleDescription());

    // A style change reaches the record at the next pass; the bars stay.
    tested.chartController->runCommand(ChartMVCCommand(ModelDataType::style), ChartDrawingType::line);
    tested.grab();
    record = publishedRecord(tested);
    EXPECT_EQ(record["chartStyle"], "Optional(quantelo.ChartDrawingType.line)");
    EXPECT_EQ(record["visibleBarData"], bars) << "the line style lists the same bars";

    // No model: "nil".
    tested.model.reset();
    tested.refresh(false, false);
    tested.grab();
    EXPECT_EQ(publishedRecord(tested)["chartStyle"], "nil");
}

} // namespace
} // namespace quantelo
