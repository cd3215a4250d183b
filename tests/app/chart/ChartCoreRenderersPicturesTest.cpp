// Pictures of the ruler, the volume columns, the countdown, the aggregation
// pop-up over a dark chart and the style menu, left in the chart artefacts
// folder to be looked at; each also checks what it shows.
#include "ChartTestApplication.h"
#include "ChartWithBars.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"

#include "accounts/Account.h"
#include "chart/AggregationSelectorPopUpViewController.h"
#include "chart/DrawingTypeMenuItem.h"
#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartInfoWindowRenderer.h"
#include "chart/renderers/ChartRulerRenderer.h"
#include "chart/renderers/ChartTimeToNextBarRenderer.h"
#include "chart/renderers/ChartVolumeBarsRenderer.h"
#include "history/series/CashItemEnvironment.h"
#include "properties/model/GroupDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QMenu>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace quantelo {
namespace {

// Renders charts offscreen at fixed sizes with made-up minute bars and saves what they look like,
// with a few checks on pixels, texts or measured values along the way. Each test gets its chart
// from chartWithBars, already loaded and painted once, changes settings on it, refreshes, then
// grabs and saves the image. The colour theme is shared by the tests, so the fixture sets light
// before and after each one.
void savePicture(const QImage& image, const char* name) { EXPECT_TRUE(test::keepChartPicture(image, name)); }

class ChartCoreRenderersPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::chartApplication();
        ColorManager::applyTheme(ColorTheme::light);
    }
    void TearDown() override { ColorManager::applyTheme(ColorTheme::light); }

    // A chart of `count` minute bars with volumes, its clock at `now`.
    std::unique_ptr<Chart> chartWithBars(int count, QSize size, std::int64_t now = 0) {
        auto chart = std::make_unique<Chart>();
        chart->model->setAccount(std::make_shared<Account>());
        chart->model->setSymbol(test::SymbolBuilder().tickSize(0.01, 2).shared());
        auto environment = std::make_shared<CashItemEnvironment>();
        // The time is captured by value, so the chart's clock stands still and a countdown doesn't
        // depend on when the test runs.
        environment->now = [now] { return now; };
        auto item = test::GivenBarsCashItem::make(1, false, QuoteBarType::trade, environment);
        auto bars = test::risingMinuteBars(count);
        for (int i = 0; i < count; ++i) {
            // Volumes stay between 100 and 189 and vary from bar to bar: the first four are 100,
            // 137, 174 and 121. They are set before the bars are handed to the item.
            bars[static_cast<std::size_t>(i)]->volume = 100 + (i * 37) % 90;
        }
        item->set(bars);
        chart->cashItem = item;
        chart->model->rangeMode = ChartHistoryRangeMode::custom;
        chart->model->historyFrom = dateFromMilliseconds(test::kChartBarsStart);
        // The range ends 100,000 minutes after the first bar, far beyond the last one for the 30
        // or 40 bars used here.
        chart->model->storedHistoryTo =
            dateFromMilliseconds(test::kChartBarsStart + std::int64_t{100'000} * 60'000);
        chart->resize(size);
        chart->layoutContainers();
        chart->rebuildMainSeries(item, false);
        // Runs the work queued on the manual main queue now, as nothing else in this helper does;
        // the loading flag is cleared only after it, and the refresh follows both.
        mainQueue_->drain();
        chart->loadingNow = false;
        chart->refresh(true, true);
        chart->grab();
        return chart;
    }

    // As a fixture member it outlives the charts, which are locals of the test bodies, so the
    // queue is still there while a chart is destroyed.
    test::ScopedManualMainQueue mainQueue_;
};

TEST_F(ChartCoreRenderersPicturesTest, RulerMidMeasurement) {
    auto chart = chartWithBars(40, QSize(800, 500));
    chart->mouseIn = true;
    ChartRulerRenderer& ruler = *chart->rulerRenderer;
    const QRectF client = chart->mainWindow->clientRectangle();
    // Box right of the pointer, then left of it at the right edge.
    for (const auto& [to, name] :
         {std::pair{QPointF(client.center().x() + 80, client.center().y() + 60), "ruler-box-right.png"},
          {QPointF(client.right() - 20, client.center().y() - 40), "ruler-box-left.png"}}) {
        // Each round starts a new measurement from the same point, 150 left of the centre and 80
        // above it, and only the drag's end differs. The second end lies 20 pixels from the right
        // edge, which leaves no room for a box on that side.
        ChartMouseEvent down;
        down.location = QPointF(client.center().x() - 150, client.center().y() - 80);
        down.button = Qt::RightButton;
        ruler.processMouseDown(down);
        ChartMouseEvent drag;
        drag.location = to;
        drag.button = Qt::RightButton;
        EXPECT_TRUE(ruler.processRightMouseDragged(drag));
        chart->refresh(false, false);
        savePicture(chart->grab().toImage(), name);
    }
    // Relative mode: the tag in percent.
    chart->cashItemSeriesSettings->dataType = ChartCashItemSeriesDataType::relative;
    chart->cashItemSeriesSettings->relativeDataConverter.basisValue = 40;
    chart->refresh(true, true);
    chart->grab();
    // No new press came after the loop, so this measures the second drag again, now with the
    // series in relative mode and a basis of 40.
    const auto measured =
        ruler.measure(*chart->mainWindow, *chart->model->symbol(), *chart->model->account());
    ASSERT_TRUE(measured);
    EXPECT_TRUE(measured->startTag.endsWith('%'));
    savePicture(chart->grab().toImage(), "ruler-relative.png");
}

TEST_F(ChartCoreRenderersPicturesTest, VolumeColumnsWithLabels) {
    auto chart = chartWithBars(40, QSize(800, 500));
    chart->cashItemSeriesSettings->showVolume = true;
    chart->mainWindow->xScale = 22;
    chart->refresh(true, true);
    const QImage image = chart->grab().toImage();
    // The newest column stands at the client's bottom.
    const ChartWindow& main = *chart->mainWindow;
    // Bars are counted from 0, so the newest of the 40 starts 39 minutes after the first.
    const double newest =
        main.pointConverter->xFromTime(static_cast<double>(test::kChartBarsStart) + 39 * 60'000.0);
    // Samples a point 5 pixels right of the newest bar's x and 3 above the bottom edge. Any colour
    // other than the background counts as the column, so the test doesn't depend on the column's
    // own colour.
    EXPECT_NE(
        image.pixelColor(static_cast<int>(newest) + 5, static_cast<int>(main.clientRectangle().bottom()) - 3),
        chart->backgroundColor.currentColor());
    savePicture(image, "volume-columns.png");
}

TEST_F(ChartCoreRenderersPicturesTest, CountdownInANarrowPane) {
    // The 30 bars start at minutes 0 to 29, so the last one closes at minute 30. With the clock 47
    // seconds before that, the countdown must read "47s".
    const std::int64_t lastRight = test::kChartBarsStart + 30 * 60'000;
    auto chart = chartWithBars(30, QSize(220, 300), lastRight - 47'000);
    ASSERT_EQ(chart->timeToNextBarRenderer->text(), "47s");
    chart->timeToNextBarRenderer->timeToNextBarFontColor = KXColor(QColor(Qt::black));
    // A 28 point font in a chart only 220 pixels wide makes the text large for the pane.
    chart->timeToNextBarRenderer->timeToNextBarFont = QFont(QStringLiteral("Sans"), 28);
    chart->refresh(true, true);
    savePicture(chart->grab().toImage(), "countdown-narrow.png");
}

TEST_F(ChartCoreRenderersPicturesTest, PopUpOverADarkChartAndTheStyleMenu) {
    ColorManager::applyTheme(ColorTheme::dark);
    auto chart = chartWithBars(40, QSize(800, 500));
    // The dark background is read from the colours after the theme switch and given to the chart
    // explicitly.
    chart->applyBackgroundColor(KXColor(Colors::shared().color(ColorEntry::chart_BackgroundColor)));
    chart->refresh(true, true);
    QImage image = chart->grab().toImage();

    auto group = std::make_shared<GroupDynProperty>(DynProperty::Init{.key = "aggregation"});
    group->properties = {
        std::make_shared<IntDynProperty>(10, DynProperty::Init{.key = "brick", .label = "Brick size"}),
        std::make_shared<IntDynProperty>(2, DynProperty::Init{.key = "reversal", .label = "Reversal"})};
    AggregationSelectorPopUpViewController::Aggregation edited;
    edited.base = group;
    // Builds a separate group with new rows, so editing the copy leaves the original's values
    // alone. Each row starts at 0 and then takes its value through copyValue: 10 for the brick
    // size, 2 for the reversal. Every row is created as an integer property, which fits the two
    // rows above.
    edited.makeCopy = [](const GroupDynProperty& from) {
        auto copy = std::make_shared<GroupDynProperty>(DynProperty::Init{.key = "aggregation"});
        for (const auto& each : from.properties) {
            auto row = std::make_shared<IntDynProperty>(
                0, DynProperty::Init{.key = each->key, .label = each->label()});
            row->copyValue(*each);
            copy->properties.push_back(row);
        }
        return copy;
    };
    std::unique_ptr<AggregationSelectorPopUpViewController> popUp(
        AggregationSelectorPopUpViewController::makeWithAggregation(edited, nullptr));
    popUp->resize(320, 180);
    popUp->show();
    const QImage pop = popUp->grab().toImage();
    // Lightness runs from 0 to 255, so a corner above 128 means the pop-up is light although the
    // dark theme is on.
    EXPECT_GT(pop.pixelColor(3, 3).lightness(), 128);
    // The painter is a temporary that ends with this statement, so the image is no longer being
    // painted on when it is saved. The 320 by 180 pop-up lands at x 300 to 620 and y 60 to 240,
    // inside the 800 by 500 chart.
    QPainter(&image).drawImage(QPointF(300, 60), pop);
    savePicture(image, "aggregation-popup-dark.png");

    // Switched back before the menu is built, so its entries are created and pictured under the
    // light theme.
    ColorManager::applyTheme(ColorTheme::light);
    QMenu menu;
    for (ChartDrawingType type :
         {ChartDrawingType::line, ChartDrawingType::bar, ChartDrawingType::candle, ChartDrawingType::dot,
          ChartDrawingType::dotLine, ChartDrawingType::forest, ChartDrawingType::solid,
          ChartDrawingType::kagi, ChartDrawingType::ticTac}) {
        menu.addAction(DrawingTypeMenuItem::make(type, &menu, {}));
    }
    // The menu is never shown, so it is sized to its entries here before it is grabbed.
    menu.adjustSize();
    savePicture(menu.grab().toImage(), "style-menu.png");
}

} // namespace
} // namespace quantelo
