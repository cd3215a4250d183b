// Pictures of the scales and the current-price marker, left in the chart
// tests' artefact folder for a person to look at; the checks only make sure
// each picture shows what its name says.
#include "ChartTestApplication.h"
#include "ChartWithBars.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartMainPriceRenderer.h"
#include "chart/renderers/ChartTimeScaleRenderer.h"
#include "chart/view/ChartWindowContainer.h"
#include "foundation/dates/FormatType.h"

#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

namespace quantelo {
namespace {

constexpr std::int64_t kPictureMinute = 60'000;
constexpr std::int64_t kPictureDay = 86'400'000;

void savePicture(QWidget& widget, const char* name) {
    // A chart's first pass finds its range after the price-scale layer drew.
    if (auto* chart = dynamic_cast<Chart*>(&widget)) {
        chart->grab();
        chart->refresh(true, false);
    }
    EXPECT_TRUE(test::keepChartPicture(widget.grab().toImage(), name));
}

std::shared_ptr<const Instrument> pictureInstrument(QuoteBarType type) {
    auto instrument = std::make_shared<Instrument>();
    instrument->chartBarType = type;
    return instrument;
}

// A chart of `count` bars of `period`, `spacing` ms apart, gently waving.
std::unique_ptr<Chart> pictureChart(std::int64_t period, std::int64_t from, std::int64_t spacing, int count,
                                    QuoteBarType side = QuoteBarType::trade) {
    auto chart = std::make_unique<Chart>();
    // The clock stands still a bar after the last one: the time-to-next-bar
    // label reads the same whenever the test runs.
    auto environment = std::make_shared<CashItemEnvironment>();
    environment->now = [end = from + count * spacing + spacing / 2] { return end; };
    auto item = test::GivenBarsCashItem::make(period, false, QuoteBarType::bid, std::move(environment));
    std::vector<std::shared_ptr<BaseInterval>> bars;
    for (int i = 0; i < count; ++i) {
        const std::int64_t left = from + i * spacing;
        const double mid = 100 + 3 * std::sin(i / 9.0) + i * 0.02;
        bars.push_back(test::givenBar(left, left + spacing, mid - 0.2, mid + 0.6, mid - 0.7, mid + 0.25));
    }
    item->set(bars);
    chart->model->setTimeFrameInfo(TimeFrameInfo(SymbolID(1, 7), period, side, nullptr));
    chart->model->setSymbol(
        test::SymbolBuilder().tickSize(0.01, 2).instrument(pictureInstrument(side)).shared());
    chart->cashItem = item;
    chart->model->rangeMode = ChartHistoryRangeMode::custom;
    chart->model->historyFrom = dateFromMilliseconds(from);
    chart->model->storedHistoryTo = dateFromMilliseconds(from + (count + 10) * spacing);
    chart->rebuildMainSeries(item, false);
    chart->resize(640, 360);
    chart->layoutContainers();
    return chart;
}

class ChartScalesPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::chartApplication();
        FormatType::setGlobalTimeZone("UTC");
    }
    test::ScopedManualMainQueue mainQueue_;
};

TEST_F(ChartScalesPicturesTest, Pictures) {
    const std::int64_t start = test::kChartBarsStart / kPictureDay * kPictureDay;
    {
        // A one-minute chart across midnight: automatic, then manual with the
        // price above the range (its label pinned under the band).
        auto chart = pictureChart(1, start + 22 * 60 * kPictureMinute, kPictureMinute, 200);
        chart->grab();
        savePicture(*chart, "scales-1min-auto.png");
        EXPECT_TRUE(chart->mainWindow->autoScale);
        chart->mainWindow->autoScale = false;
        chart->mainWindow->setPriceRange(104.2, 95);
        savePicture(*chart, "scales-1min-manual-pinned.png");
        EXPECT_FALSE(chart->mainWindow->autoScale);
    }
    {
        // Daily bars with week and month separators on.
        auto chart = pictureChart(1440, start - 200 * kPictureDay, kPictureDay, 200);
        chart->timeScaleRendererSettings->weekSeparatorVisability = true;
        chart->timeScaleRendererSettings->monthSeparatorVisability = true;
        chart->mainWindow->xScale = 6;
        chart->grab();
        savePicture(*chart, "scales-daily-separators.png");
        // The separators menu, opened on the time scale.
        ChartMouseEvent event;
        event.location = chart->windowContainer->timeScaleRenderer->rectangle.center();
        std::unique_ptr<QMenu> menu = chart->windowContainer->timeScaleRenderer->fillContextMenu(event);
        ASSERT_TRUE(menu);
        QMenu* separators = menu->actions()[0]->menu();
        separators->adjustSize();
        QMetaObject::invokeMethod(separators, "aboutToShow");
        savePicture(*separators, "time-scale-separators-menu.png");
        menu->adjustSize();
        savePicture(*menu, "time-scale-menu.png");
    }
    {
        // A relative pane: labels in percent.
        auto chart = pictureChart(1, start + 9 * 60 * kPictureMinute, kPictureMinute, 150);
        chart->cashItemSeriesSettings->dataType = ChartCashItemSeriesDataType::relative;
        chart->rebuildMainSeries(chart->cashItem, false);
        chart->grab();
        savePicture(*chart, "scales-relative.png");
    }
    {
        // The marker in line style on trades, and on a bid chart.
        auto trades = pictureChart(1, start + 9 * 60 * kPictureMinute, kPictureMinute, 150);
        trades->mainPriceRenderer->chartDrawingType = ChartDrawingType::line;
        trades->mainWindow->stickToEnd = false;
        trades->grab();
        savePicture(*trades, "marker-trades-line.png");
        auto bid = pictureChart(1, start + 9 * 60 * kPictureMinute, kPictureMinute, 150, QuoteBarType::bid);
        bid->grab();
        savePicture(*bid, "marker-bid.png");
        // A tick chart of ask quotes: two labels, no line.
        auto tick = pictureChart(0, start + 9 * 60 * kPictureMinute, 1000, 150, QuoteBarType::ask);
        tick->model->chartHistoryType = ChartHistoryTypeEnum::byAsk;
        tick->grab();
        savePicture(*tick, "marker-tick-ask.png");
    }
}

} // namespace
} // namespace quantelo
