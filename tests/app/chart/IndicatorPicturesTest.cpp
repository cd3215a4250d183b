// Pictures of indicators on a chart: the five averages with their labels
// (one highlighted), a cloud whose series cross, a band pane, the catalogue's
// bands, cloud, dots and VWAP over the price with RSI, MACD and ROC panes in
// both themes, and the lookup narrowed to "ma" with two indicators selected.
#include "ChartTestApplication.h"
#include "ChartWithBars.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"

#include "chart/core/ChartWindow.h"
#include "chart/indicators/BBIndicator.h"
#include "chart/indicators/ChartIndicatorRenderer.h"
#include "chart/indicators/EMAIndicator.h"
#include "chart/indicators/ICHIndicator.h"
#include "chart/indicators/IndicatorInterLine.h"
#include "chart/indicators/IndicatorLine.h"
#include "chart/indicators/IndicatorRange.h"
#include "chart/indicators/LWMAIndicator.h"
#include "chart/indicators/MACDIndicator.h"
#include "chart/indicators/MMAIndicator.h"
#include "chart/indicators/ROCIndicator.h"
#include "chart/indicators/RSIIndicator.h"
#include "chart/indicators/SARIndicator.h"
#include "chart/indicators/SMAIndicator.h"
#include "chart/indicators/SMMAIndicator.h"
#include "chart/indicators/VWAPIndicator.h"
#include "chart/indicators/lookup/IndicatorLookupViewController.h"
#include "chart/view/ChartWindowContainer.h"
#include "controls/inputs/KXTextEdit.h"
#include "history/series/CashItem.h"
#include "indicators/IndDataSource.h"
#include "tables/small/KXOutlineView.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/KXColor.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

namespace quantelo {
namespace {

// Outputs of a test calculator: f(i, close) for each of its outputs.
class PictureWaveCalculator : public IndDataSource {
public:
    using Formula = std::function<double(std::int64_t, double)>;
    // Construction takes two steps. A virtual call made from the base constructor would not reach
    // calculate() below, and formulas_ would not exist yet, so build() runs once the object is
    // complete. The constructor is private so that this step cannot be skipped.
    static std::shared_ptr<PictureWaveCalculator> make(const std::shared_ptr<CashItem>& series,
                                                       std::vector<Formula> formulas) {
        std::shared_ptr<PictureWaveCalculator> made(new PictureWaveCalculator(series, std::move(formulas)));
        made->build();
        return made;
    }
    void calculate(std::int64_t index) override {
        // Either the series or the bar may be missing; in both cases nothing is written for this
        // index.
        const auto series = cashItem();
        const auto bar = series ? series->barAt(index) : nullptr;
        for (std::size_t k = 0; k < formulas_.size(); ++k) {
            if (bar) {
                // Output k takes formula k, called with the bar's index and its close.
                dataSet(k)->set(index, formulas_[k](index, bar->close));
            }
        }
    }

private:
    PictureWaveCalculator(const std::shared_ptr<CashItem>& series, std::vector<Formula> formulas)
        : IndDataSource(series, 1), formulas_(std::move(formulas)) {
        // One data set per formula, so that dataSet(k) exists for every k used in calculate().
        for (std::size_t k = 0; k < formulas_.size(); ++k) {
            addDataSet(0);
        }
    }
    std::vector<Formula> formulas_;
};

// A test indicator over a wave calculator.
class PictureIndicator : public BaseIndicator {
public:
    QString title;
    // Has to be filled before the indicator is added to a chart, because createDataSource() hands
    // the calculator its own copy; later changes here would not reach it.
    std::vector<PictureWaveCalculator::Formula> formulas;
    QString shortName() const override { return title; }
    void createDataSource(const std::shared_ptr<CashItem>& series) override {
        BaseIndicator::createDataSource(series);
        // Set after the base call, so that the wave calculator is the source that remains.
        dataSource = PictureWaveCalculator::make(series, formulas);
    }
};

// Each test builds bars from fixed formulas and renders a chart or dialog off screen. Sizes and
// data are fixed, so a picture does not depend on the time of the run or on outside data. The
// checks cover what can be counted; the saved pictures show the rest.
class IndicatorPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::chartApplication();
        chart_ = std::make_unique<Chart>();
        chart_->resize(900, 560);
    }
    // 260 minute bars along a slow wave.
    void showWave() {
        // Two sines of different speed give long swings with small ripples around 100. Together
        // they stay within 100 ± 8, so the price scale has a known range.
        auto item = test::GivenBarsCashItem::make(1);
        std::vector<std::shared_ptr<BaseInterval>> bars;
        double close = 100;
        for (int i = 0; i < 260; ++i) {
            const std::int64_t left = test::kChartBarsStart + i * 60'000;
            // A bar opens where the one before it closed, so the series has no gaps. For i = 0
            // open and close are both 100, which with the 0.6 wicks gives a high of 100.6 and a
            // low of 99.4.
            const double open = close;
            close = 100 + 6 * std::sin(i / 22.0) + 2 * std::sin(i / 5.0);
            bars.push_back(test::givenBar(left, left + 60'000, open, std::max(open, close) + 0.6,
                                          std::min(open, close) - 0.6, close));
        }
        item->set(std::move(bars));
        chart_->cashItem = item;
        // The custom range starts at the first bar and ends 1000 minutes later, well past the 260
        // bars, so none of them falls outside it.
        chart_->model->rangeMode = ChartHistoryRangeMode::custom;
        chart_->model->historyFrom = dateFromMilliseconds(test::kChartBarsStart);
        chart_->model->storedHistoryTo =
            dateFromMilliseconds(test::kChartBarsStart + std::int64_t{1000} * 60'000);
        // The series has to be set on the chart before this rebuild, and the layout follows it so
        // that the panes are placed before anything is drawn.
        chart_->rebuildMainSeries(item, false);
        chart_->layoutContainers();
    }
    // Grabbing paints the widget off screen. An empty picture and a failed save are reported
    // separately, and neither stops the test.
    void save(QWidget& widget, const char* name) {
        const QImage picture = widget.grab().toImage();
        EXPECT_FALSE(picture.isNull());
        EXPECT_TRUE(test::keepChartPicture(picture, name));
    }

    test::ScopedManualMainQueue mainQueue_;
    std::unique_ptr<Chart> chart_;
};

TEST_F(IndicatorPicturesTest, TheFiveAveragesWithTheirLabelsOneHighlighted) {
    chart_->model->setSymbol(
        test::SymbolBuilder().id(SymbolID(7, 1001)).name("ACME").tickSize(0.01, 2).shared());
    showWave();
    const std::vector<std::shared_ptr<BaseIndicator>> averages{
        BaseIndicator::make<SMAIndicator>(), BaseIndicator::make<EMAIndicator>(),
        BaseIndicator::make<LWMAIndicator>(), BaseIndicator::make<MMAIndicator>(),
        BaseIndicator::make<SMMAIndicator>()};
    // Set before the indicator is added, so its values are calculated with 60 from the start.
    averages[0]->period = 60;
    for (const auto& average : averages) {
        ASSERT_TRUE(chart_->addIndicator(average));
    }
    // Renderers follow the order of adding, so index 1 is the EMA.
    chart_->indicatorRenderers()[1]->selected = true;
    // Grabbed for its painting, not its image: the draw pointers counted below belong to a painted
    // chart.
    chart_->grab();
    std::size_t labels = 0;
    for (const DrawPointer& pointer : chart_->mainWindow->mainDrawPointers) {
        // The price scale can hold pointers of other kinds, so just the indicator ones are
        // counted, one for each average.
        labels += pointer.drawPointerTypeEnum == DrawPointerTypeEnum::indicator ? 1 : 0;
    }
    EXPECT_EQ(labels, 5U);
    EXPECT_FALSE(chart_->mainWindow->mainDrawPointers.back().formatPriceValue.isEmpty());
    save(*chart_, "indicators-averages.png");
}

TEST_F(IndicatorPicturesTest, ACloudWhoseSeriesCrossAndABandPane) {
    chart_->model->setSymbol(
        test::SymbolBuilder().id(SymbolID(7, 1001)).name("ACME").tickSize(0.01, 2).shared());
    showWave();
    auto cloud = BaseIndicator::make<PictureIndicator>();
    cloud->title = QStringLiteral("CLOUD");
    // The two series differ by 6 * sin(i / 9), so the first lies above until i = 28 and below from
    // i = 29, as 9π is about 28.3. The order flips again about every 28 bars, so the fill has to
    // change between its two colours many times.
    cloud->formulas = {[](std::int64_t i, double close) { return close + 3 * std::sin(i / 9.0); },
                       [](std::int64_t i, double close) { return close - 3 * std::sin(i / 9.0); }};
    cloud->addInterLine(EInterLineType::cloud, "Cloud", 0, 1,
                        Pen::make(QColor(40, 160, 80), 1, DashStyle::solid),
                        Pen::make(QColor(200, 60, 60), 1, DashStyle::solid), QColor(40, 160, 80, 90),
                        QColor(200, 60, 60, 90));
    ASSERT_TRUE(chart_->addIndicator(cloud));

    auto band = BaseIndicator::make<PictureIndicator>();
    band->title = QStringLiteral("OSC(14)");
    // Gives the indicator a pane of its own, which is why two windows are expected below.
    band->separatedWindow = true;
    // The values run on a scale of their own, unrelated to the symbol's 0.01 tick, so they are not
    // rounded to it and are shown without decimals.
    band->roundToInstrumentTickSize = false;
    band->precision = 0;
    // Swings between 8 and 92, so the line leaves the 30 to 70 band on both sides.
    band->formulas = {[](std::int64_t i, double) { return 50 + 42 * std::sin(i / 8.0); }};
    band->indicatorLines.push_back(std::make_shared<IndicatorLine>(
        band, 0, std::nullopt, "Line", Pen::make(QColor(80, 120, 230), 1.5, DashStyle::solid)));
    band->indicatorRanges.push_back(std::make_shared<IndicatorRange>(
        band, Decimal(70), Decimal(30), "Band", Pen::make(QColor(200, 60, 60), 1, DashStyle::dot),
        Pen::make(QColor(40, 160, 80), 1, DashStyle::dot), QColor(120, 120, 200, 40), 0));
    ASSERT_TRUE(chart_->addIndicator(band));
    ASSERT_EQ(chart_->windowContainer->windows.size(), 2U);
    chart_->grab();
    // The screen points are checked after the grab, once the chart has been painted.
    EXPECT_FALSE(cloud->screenSeries.empty());
    save(*chart_, "indicators-cloud-and-band.png");
}

// An average "on top" is drawn over the candles, one not on top under them:
// a pixel where its line crosses a candle's body shows the line's colour or
// the body's.
TEST_F(IndicatorPicturesTest, AnAverageOnTopCrossesTheBodiesAndOneBelowHidesUnderThem) {
    chart_->model->setSymbol(
        test::SymbolBuilder().id(SymbolID(7, 1001)).name("ACME").tickSize(0.01, 2).shared());
    // Forty wide bodies from 100 to 110; the line at 105 runs through each.
    auto item = test::GivenBarsCashItem::make(1);
    std::vector<std::shared_ptr<BaseInterval>> bars;
    // Every bar is the same, so one horizontal row of pixels at 105 lies inside all the bodies,
    // halfway between open and close.
    for (int i = 0; i < 40; ++i) {
        const std::int64_t left = test::kChartBarsStart + i * 60'000;
        bars.push_back(test::givenBar(left, left + 60'000, 100, 111, 99, 110));
    }
    item->set(std::move(bars));
    chart_->cashItem = item;
    chart_->model->rangeMode = ChartHistoryRangeMode::custom;
    chart_->model->historyFrom = dateFromMilliseconds(test::kChartBarsStart);
    chart_->model->storedHistoryTo =
        dateFromMilliseconds(test::kChartBarsStart + std::int64_t{1000} * 60'000);
    chart_->rebuildMainSeries(item, false);
    chart_->layoutContainers();
    // Spreads the bars out so that the pixel at a bar's centre falls on its body and not on an
    // edge or a gap.
    chart_->mainWindow->xScale = 16;

    const QColor lineColour(230, 20, 200);
    auto average = BaseIndicator::make<PictureIndicator>();
    average->title = QStringLiteral("AVG");
    average->formulas = {[](std::int64_t, double) { return 105.0; }};
    average->indicatorLines.push_back(std::make_shared<IndicatorLine>(
        average, 0, std::nullopt, "Line", Pen::make(lineColour, 3, DashStyle::solid)));
    ASSERT_TRUE(chart_->addIndicator(average));
    // Each channel may differ by up to 29, which leaves room for blending at the line's edges.
    const auto lineColoured = [&](const QColor& seen) {
        return std::abs(seen.red() - lineColour.red()) < 30 &&
               std::abs(seen.green() - lineColour.green()) < 30 &&
               std::abs(seen.blue() - lineColour.blue()) < 30;
    };
    // The same indicator is switched between the two states, so the drawing order is all that
    // differs between the two pictures.
    for (const bool onTop : {true, false}) {
        SCOPED_TRACE(onTop ? "on top" : "below");
        average->onTop = onTop;
        chart_->refresh(true, true);
        QImage image = chart_->grab().toImage();
        const ChartWindow& pane = *chart_->mainWindow;
        // All samples are taken on this row, the height of the value 105.
        const int y = static_cast<int>(std::lround(pane.yFromValue(105)));
        // The middle of the newest bodies but the last (where the line ends),
        // clear of the price scale.
        const QRectF client = pane.clientRectangle();
        int line = 0;
        int inside = 0;
        // Counts back from the newest bar: i = 2 is bar 38 and i = 11 is bar 29, so bar 39, the
        // last one, is left out.
        for (int i = 2; i <= 11; ++i) {
            const double x = pane.pointConverter->barCenterXFromTime(
                static_cast<double>(test::kChartBarsStart + (40 - i) * 60'000));
            // Bars outside the drawing area are skipped and not counted as misses.
            if (!client.contains(QPointF(x, y))) {
                continue;
            }
            ++inside;
            line += lineColoured(image.pixelColor(static_cast<int>(std::lround(x)), y)) ? 1 : 0;
        }
        // Guards the check below: with no samples, 0 == 0 would pass for the "below" case without
        // showing anything.
        ASSERT_GT(inside, 5);
        // All or nothing: on top, every sampled pixel has the line's colour; below, none has.
        EXPECT_EQ(line, onTop ? inside : 0);
        EXPECT_TRUE(test::keepChartPicture(image, onTop ? "indicator-on-top.png" : "indicator-below.png"));
    }
}

TEST_F(IndicatorPicturesTest, PriceBandsCloudDotsAndVwapWithOscillatorPanesInBothThemes) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        SCOPED_TRACE(theme == ColorTheme::light ? "light" : "dark");
        // The theme is switched before the chart and the indicators are made, since colours taken
        // earlier would stay those of the previous theme. Both the reader and the colour manager
        // are set, so that the two agree.
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        // Indicators take their palette colours when they are made.
        chart_ = std::make_unique<Chart>();
        chart_->resize(1000, 900);
        chart_->applyBackgroundColor(KXColor(Colors::shared().color(ColorEntry::chart_BackgroundColor)));
        chart_->model->setSymbol(
            test::SymbolBuilder().id(SymbolID(7, 1001)).name("ACME").tickSize(0.01, 2).shared());
        chart_->aggregationType = ChartAggregationType::time;
        showWave();
        const std::vector<std::shared_ptr<BaseIndicator>> shown{
            BaseIndicator::make<BBIndicator>(),  BaseIndicator::make<ICHIndicator>(),
            BaseIndicator::make<SARIndicator>(), BaseIndicator::make<VWAPIndicator>(),
            BaseIndicator::make<RSIIndicator>(), BaseIndicator::make<MACDIndicator>(),
            BaseIndicator::make<ROCIndicator>()};
        for (const auto& indicator : shown) {
            ASSERT_TRUE(chart_->addIndicator(indicator)) << indicator->typeName();
        }
        // The main pane holds the price with BB, ICH, SAR and VWAP; RSI, MACD and ROC add one pane
        // each, which makes 1 + 3 = 4.
        ASSERT_EQ(chart_->windowContainer->windows.size(), 4U);
        chart_->grab();
        for (const auto& indicator : shown) {
            // The type name in the message tells which of the seven failed, as the loop goes on
            // after a failed check.
            EXPECT_TRUE(indicator->dataSource) << indicator->typeName();
            EXPECT_FALSE(indicator->screenSeries.empty()) << indicator->typeName();
        }
        save(*chart_,
             theme == ColorTheme::light ? "indicators-families-light.png" : "indicators-families-dark.png");
    }
    // The theme settings are global and outlive this chart, so light is put back for the tests
    // that follow.
    installColorThemeReader([] { return ColorTheme::light; });
    ColorManager::applyTheme(ColorTheme::light);
}

TEST_F(IndicatorPicturesTest, TheLookupAtMaWithTwoSelected) {
    std::vector<Task> jobs;
    // Nothing is forbidden here, so the filter works on the whole catalogue. The jobs go into a
    // local list declared before the lookup, which keeps it alive for as long as the lookup can
    // write to it.
    IndicatorLookupViewController lookup(
        chart_.get(), nullptr, {}, nullptr,
        [&](std::chrono::milliseconds, Task task) { jobs.push_back(std::move(task)); });
    lookup.show();
    lookup.filterView->searchField()->setText(QStringLiteral("ma"));
    for (const Task& job : jobs) {
        job();
    }
    // The filtered groups arrive through the main queue; before this the lookup would not show the
    // result for "ma".
    mainQueue_.queue().drain();
    ASSERT_FALSE(lookup.indicatorGroups.empty());
    // Expects the averages to be the first group and at least four of them to match, since index 3
    // is used below.
    const auto& averages = lookup.indicatorGroups[0]->indicators;
    lookup.outlineView->selectItem(averages[0].get());
    // Adds to the selection instead of replacing it, hence the 2 on the button.
    lookup.outlineView->selectItem(averages[3].get());
    EXPECT_EQ(lookup.addButton->text(), QStringLiteral("Add [2]"));
    save(lookup, "indicators-lookup-ma.png");
}

} // namespace
} // namespace quantelo
