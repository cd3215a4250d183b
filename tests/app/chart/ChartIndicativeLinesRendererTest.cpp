// The indicative lines: previous close, day high and low with their bar
// markers, the settlement prices, their part in the auto-scale and their
// settings.
#include "ChartTestApplication.h"
#include "ChartWithBars.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"

#include "accounts/Account.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/core/IPointConverter.h"
#include "chart/renderers/ChartCashItemSeriesSettings.h"
#include "chart/renderers/ChartIndicativeLinesRenderer.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowContainer.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "properties/model/BoolDynProperty.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace quantelo {
namespace {

constexpr double kLinesInf = std::numeric_limits<double>::infinity();
constexpr double kLinesNaN = std::numeric_limits<double>::quiet_NaN();
const QColor kPrevClose(0, 0, 255);
const QColor kDayHighLow(255, 0, 0);
const QColor kSettlement(0, 160, 0);
const QColor kPrevSettlement(160, 0, 160);

// The five prices differ from one another and lie between 9 and 30, the lowest low and highest
// high of the fixture's bars, so each line has its own place within the bars' range.
struct DayQuote {
    double previousClose = 12;
    double high = 30;
    double low = 9;
    double settlement = 20;
    double prevSettlement = 15;
};

// Holds a real chart with bars, an account and a live quote, and reaches into its indicative lines
// renderer. Tests either draw that renderer alone into an image and look for pen colours, or ask
// it for its auto-scale range.
class ChartIndicativeLinesRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::chartApplication();
        chart_ = std::make_unique<Chart>();
        // Thirty bars rising from 10; bars 5, 23 and 25 reach the day high 30.
        std::vector<std::shared_ptr<BaseInterval>> bars;
        // Bar i normally tops out at 11 + i·0.5, so bar 15 reaches 18.5 and bar 29 reaches 25.5.
        // Only the three chosen bars touch 30, which the day-high marker test depends on.
        for (int i = 0; i < 30; ++i) {
            const std::int64_t left = test::kChartBarsStart + i * 60'000;
            const double high = (i == 5 || i == 23 || i == 25) ? 30 : 11 + i * 0.5;
            bars.push_back(
                test::givenBar(left, left + 60'000, 10 + i * 0.5, high, 9 + i * 0.5, 10.2 + i * 0.5));
        }
        auto item = test::GivenBarsCashItem::make(1);
        item->set(bars);
        chart_->cashItem = item;
        // The custom range starts at the first bar and runs 100,000 minutes on, so all thirty
        // one-minute bars fall inside it.
        chart_->model->rangeMode = ChartHistoryRangeMode::custom;
        chart_->model->historyFrom = dateFromMilliseconds(test::kChartBarsStart);
        chart_->model->storedHistoryTo =
            dateFromMilliseconds(test::kChartBarsStart + std::int64_t{100'000} * 60'000);
        chart_->rebuildMainSeries(item, false);
        chart_->resize(800, 500);
        chart_->layoutContainers();
        // The renderer draws nothing and finds no range while the model has no account, so one is
        // set before any test runs.
        chart_->model->setAccount(std::make_shared<Account>());
        setQuote({});
        // A borrowed pointer: the chart owns the renderer, so it is valid only as long as chart_
        // is.
        lines_ = chart_->indicativeLinesRenderer.get();
        // Four different solid colours, one pixel wide. The tests recognise a line by exact pixel
        // colour, so no two of these pens may share one; day high and low use the same pen and are
        // told apart by height.
        lines_->previousClosePen = Pen::make(kPrevClose, 1, DashStyle::solid);
        lines_->dayHighLowPen = Pen::make(kDayHighLow, 1, DashStyle::solid);
        lines_->settlementPricePen = Pen::make(kSettlement, 1, DashStyle::solid);
        lines_->prevSettlementPricePen = Pen::make(kPrevSettlement, 1, DashStyle::solid);
        // Paints the whole chart once and drops the picture. The tests take their pixel positions
        // from the pane's converter after this pass.
        chart_->grab();
    }

    // Replaces the model's symbol with a new one carrying the given prices, so a test can change
    // the quote at any time. The quote is published before the model gets the symbol, so the chart
    // never holds this symbol without its prices.
    void setQuote(const DayQuote& day) {
        auto instrument = std::make_shared<Instrument>();
        // Both bar types are trade because only the trade fields of previous close, high and low
        // are filled below. The settlement prices have a single field each.
        instrument->barType = QuoteBarType::trade;
        instrument->chartBarType = QuoteBarType::trade;
        Quote quote;
        quote.prevCloseTrade = day.previousClose;
        quote.highTrade = day.high;
        quote.lowTrade = day.low;
        quote.settlementPrice = day.settlement;
        quote.prevSettlementPrice = day.prevSettlement;
        auto symbol = test::SymbolBuilder()
                          .id(SymbolID(7, 1001))
                          .name("ES")
                          .tickSize(0.25)
                          .instrument(instrument)
                          .shared();
        // The quote knows its symbol, as the quote store's do.
        auto live = std::make_shared<Quote>(quote);
        live->setSymbol(symbol);
        symbol->liveQuote()->publish(live);
        symbol_ = symbol;
        chart_->model->setSymbol(symbol_);
    }
    ChartWindow& main() { return *chart_->mainWindow; }
    // Depends on the pane's scale at the moment of the call, so the result must not be kept across
    // a change of scale.
    double yOf(double price) { return main().pointConverter->yFromValue(price); }

    // Calls this one renderer directly on a transparent image of the chart's size. Pane
    // coordinates are therefore image pixels, and every painted pixel comes from the indicative
    // lines and not from bars or axes.
    QImage paint() {
        QImage image(chart_->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        auto params = chart_->makeDrawingParams();
        lines_->draw(painter, &main(), *chart_->windowContainer, params.get());
        return image;
    }
    // The line's colour across the middle of the pane at the price.
    bool lineAt(const QImage& image, double price, const QColor& colour) {
        // A one-pixel line at a fractional height may land on either of two rows, so the row of
        // the floored y and the one below it are both checked.
        const int y = static_cast<int>(std::floor(yOf(price)));
        const QRectF client = main().clientRectangle();
        int hits = 0;
        // Looks at about a hundred columns around the pane's centre, away from labels at the left
        // edge.
        for (int x = static_cast<int>(client.center().x()) - 50; x < client.center().x() + 50; ++x) {
            hits += (image.pixelColor(x, y) == colour || image.pixelColor(x, y + 1) == colour) ? 1 : 0;
        }
        // More than 80 matching columns are needed, so a line may be covered in a few places,
        // while a dashed line or a small shape in the same colour does not pass.
        return hits > 80;
    }
    // Returns the range the renderer reports and leaves its return value in lastFound_. Both
    // bounds go in as 0, yet a range with nothing in it comes back inverted, which shows that the
    // renderer sets the bounds itself.
    std::pair<double, double> autoScale() {
        double min = 0;
        double max = 0;
        std::map<double, double> top;
        std::map<double, double> bottom;
        lastFound_ = lines_->findMinMax(min, max, top, bottom, &main());
        return {min, max};
    }

    // Declared first and so destroyed last: the queue is still there while the chart is torn down.
    test::ScopedManualMainQueue mainQueue_;
    std::unique_ptr<Chart> chart_;
    ChartIndicativeLinesRenderer* lines_ = nullptr;
    std::shared_ptr<const SymbolInfo> symbol_;
    bool lastFound_ = false;
};

TEST_F(ChartIndicativeLinesRendererTest, TheFiveLinesAndNothingWithoutAnAccount) {
    const QImage image = paint();
    EXPECT_TRUE(lineAt(image, 12, kPrevClose));
    EXPECT_TRUE(lineAt(image, 30, kDayHighLow));
    EXPECT_TRUE(lineAt(image, 9, kDayHighLow));
    EXPECT_TRUE(lineAt(image, 20, kSettlement));
    EXPECT_TRUE(lineAt(image, 15, kPrevSettlement));

    // A NaN or infinite settlement: no line.
    for (double bad : {kLinesNaN, kLinesInf}) {
        // Only the settlement is spoiled. The previous settlement must still appear, so one
        // unusable price drops its own line and not the others.
        DayQuote day;
        day.settlement = bad;
        setQuote(day);
        const QImage without = paint();
        EXPECT_TRUE(lineAt(without, 15, kPrevSettlement)) << bad;
        bool anySettlement = false;
        // Scans a full column near the middle of the 800-pixel chart, because a price that is not
        // finite has no row where its line could be expected.
        for (int y = 0; y < without.height() && !anySettlement; ++y) {
            anySettlement = without.pixelColor(400, y) == kSettlement;
        }
        EXPECT_FALSE(anySettlement) << bad;
    }

    // Removing the account stops all drawing, so the column must stay as transparent as the image
    // was filled.
    chart_->model->setAccount(nullptr);
    const QImage none = paint();
    for (int y = 0; y < none.height(); ++y) {
        ASSERT_EQ(none.pixelColor(400, y).alpha(), 0) << y;
    }
    // Called for its effect on lastFound_; the range itself is not looked at.
    autoScale();
    EXPECT_FALSE(lastFound_);
}

TEST_F(ChartIndicativeLinesRendererTest, AutoScaleByFitFlagsAndValueMode) {
    // The renderer starts outside the auto-scale. The range checks below still work because they
    // call findMinMax directly, without asking this flag.
    EXPECT_FALSE(lines_->useInAutoScale());
    struct Case {
        const char* what;
        bool fitSettlements;
        bool fitDayHighLow;
        bool prevSettlementShown;
        double settlement;
        std::pair<double, double> expected;
    };
    // An empty range is inverted, with the largest double as its minimum and the negated one as
    // its maximum, so merging any real value into it gives that value for both bounds.
    const double empty = std::numeric_limits<double>::max();
    // Each row's range covers only prices that are fitted, shown and finite. Hiding the previous
    // settlement leaves 20 alone, and a NaN settlement then leaves nothing. With everything
    // fitted, the settlements 15 and 20 lie inside the day's 9 to 30 and do not widen it.
    const std::vector<Case> cases = {
        {"nothing fits", false, false, true, 20, {empty, -empty}},
        {"both settlements", true, false, true, 20, {15, 20}},
        {"previous hidden", true, false, false, 20, {20, 20}},
        {"NaN settlement", true, false, false, kLinesNaN, {empty, -empty}},
        {"infinite settlement", true, false, false, kLinesInf, {empty, -empty}},
        {"day high and low", false, true, true, 20, {9, 30}},
        {"all", true, true, true, 20, {9, 30}},
    };
    for (const Case& c : cases) {
        DayQuote day;
        day.settlement = c.settlement;
        setQuote(day);
        lines_->fitSettlementPrices = c.fitSettlements;
        lines_->fitDayHighLow = c.fitDayHighLow;
        lines_->prevSettlementPriceVisibility = c.prevSettlementShown;
        EXPECT_EQ(autoScale(), c.expected) << c.what;
        // The renderer reports success even when the range is empty; the return value turns false
        // when the account is missing, not when nothing fits.
        EXPECT_TRUE(lastFound_) << c.what;
    }

    // Relative and logarithmic series.
    setQuote({});
    lines_->fitSettlementPrices = true;
    lines_->fitDayHighLow = false;
    lines_->prevSettlementPriceVisibility = true;
    ChartCashItemSeriesSettings& settings = *chart_->cashItemSeriesSettings;
    settings.dataType = ChartCashItemSeriesDataType::relative;
    // In relative mode the range is in percent from the basis: against 10, the settlements 15 and
    // 20 become 50 and 100.
    settings.relativeDataConverter.basisValue = 10.0;
    EXPECT_EQ(autoScale(), std::make_pair(50.0, 100.0));
    // A zero basis would mean a division by zero; the converter gives 100 for both prices instead.
    settings.relativeDataConverter.basisValue = 0.0;
    EXPECT_EQ(autoScale(), std::make_pair(100.0, 100.0));
    // With no basis at all, each price converts to 0.
    settings.relativeDataConverter.basisValue.reset();
    EXPECT_EQ(autoScale(), std::make_pair(0.0, 0.0));
    settings.dataType = ChartCashItemSeriesDataType::log;
    settings.logDataConverter.basisValue = 10.0;
    DayQuote zero;
    // A price of 0 has no logarithm, so it counts as 1e-7 and gives ln(1e-7 / 10), about -18.4.
    // The previous settlement equals the basis and gives ln(1) = 0, the upper bound.
    zero.settlement = 0;
    zero.prevSettlement = 10;
    setQuote(zero);
    const auto [low, high] = autoScale();
    EXPECT_DOUBLE_EQ(low, std::log(1e-7 / 10));
    EXPECT_DOUBLE_EQ(high, 0);
    settings.dataType = ChartCashItemSeriesDataType::absolute;

    // A fit box changed, even to off, lets the renderer into the auto-scale.
    int refreshes = 0;
    // Replaces the renderer's refresh callback with a counter, so each settings change can be seen
    // to ask for exactly one redraw.
    lines_->chart.refresh = [&] { ++refreshes; };
    auto list = lines_->properties();
    ASSERT_EQ(list.size(), 11u);
    EXPECT_EQ(list[0]->priority, 1203);
    EXPECT_EQ(list[10]->priority, 1106);
    auto fitDay = std::dynamic_pointer_cast<BoolDynProperty>(list[1]);
    ASSERT_TRUE(fitDay);
    EXPECT_FALSE(lines_->useInAutoScale()) << "building the settings changes nothing";
    // The box was already off, so its value does not change, but the tap itself switches the
    // renderer into the auto-scale and refreshes once.
    fitDay->tap(false);
    EXPECT_TRUE(lines_->useInAutoScale());
    EXPECT_EQ(refreshes, 1);
    auto showClose = std::dynamic_pointer_cast<BoolDynProperty>(list[3]);
    // A visibility box writes through to the renderer's field and refreshes too.
    showClose->tap(false);
    EXPECT_FALSE(lines_->previousCloseVisibility);
    EXPECT_EQ(refreshes, 2);
}

TEST_F(ChartIndicativeLinesRendererTest, DayHighMarksTodaysBarsAndSpacesTheirLabels) {
    const Pen line = Pen::make(QColor(0, 0, 200), 1, DashStyle::solid);
    const auto xOfBar = [&](int i) {
        // The converter gives the left edge of the bar's slot; half of xScale, the width of one
        // bar, moves it to the centre where the marker stands.
        return main().pointConverter->xFromTime(static_cast<double>(test::kChartBarsStart + i * 60'000)) +
               main().xScale * 0.5;
    };
    // Draws only the day-high line, with a pen that differs from the day-high colour. Markers take
    // the day-high colour and label boxes take this pen, so the two can be told apart by pixel.
    const auto drawHigh = [&](std::int64_t start) {
        QImage image(chart_->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // This stays set on the renderer between calls, so each drawing states its own start. A
        // start of 0 lets every bar count as part of the day.
        lines_->startOfTradingDay = start;
        lines_->drawDayExtremeLine(true, painter, main(), QStringLiteral("H 30.00"), Qt::white, line, 30);
        return image;
    };
    const int y = static_cast<int>(std::floor(yOf(30)));
    // Marker (the day-high colour) just above the line; label box (the
    // line's pen) left of its text.
    const auto marker = [&](const QImage& image, int bar) {
        return image.pixelColor(static_cast<int>(xOfBar(bar)), y - 1) == kDayHighLow;
    };
    const auto label = [&](const QImage& image, int bar) {
        return image.pixelColor(static_cast<int>(xOfBar(bar)) + 3, y - 9) == line.color;
    };

    // Bars 5, 23 and 25 reach it: all marked; 25 labelled first, 23 too
    // close to it, 5 far enough left.
    QImage image = drawHigh(0);
    // A marker does not depend on having room for a label: bar 23 is marked although its label
    // gives way to that of bar 25, two bars to its right.
    for (int bar : {5, 23, 25}) {
        EXPECT_TRUE(marker(image, bar)) << bar;
    }
    EXPECT_FALSE(marker(image, 15));
    EXPECT_TRUE(label(image, 25));
    EXPECT_FALSE(label(image, 23));
    EXPECT_TRUE(label(image, 5));

    // Bar 5 before the trading day's start: neither marker nor label.
    image = drawHigh(test::kChartBarsStart + 10 * 60'000);
    EXPECT_FALSE(marker(image, 5));
    EXPECT_FALSE(label(image, 5));
    EXPECT_TRUE(marker(image, 25));
}

TEST_F(ChartIndicativeLinesRendererTest, ALabelBoxUnderSixPointsIsSquare) {
    const Pen pen = Pen::make(QColor(0, 0, 200), 1, DashStyle::solid);
    const auto corner = [&](const QString& text) {
        QImage image(chart_->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        lines_->drawPriceLine(painter, main(), text, Qt::white, pen, 20);
        painter.end();
        // The box's upper left corner: 3 left of the label, its top 2 below
        // the label's; the first pixel wholly inside a square box.
        const QFontMetricsF metrics(*lines_->font);
        const double left = main().clientRectangle().left() + 7 - 3;
        const double top = yOf(20) - 2 - metrics.height() + 2;
        // Rounding up picks the first pixel wholly inside the box; a pixel cut by the edge could
        // be blended and would not match the pen exactly.
        return image.pixelColor(static_cast<int>(std::ceil(left)), static_cast<int>(std::ceil(top)));
    };
    // An empty text: 6 wide, square, its corner filled.
    EXPECT_EQ(corner(QString()), pen.color);
    // A text: rounded, its very corner not filled whole.
    EXPECT_NE(corner(QStringLiteral("S 20.00")), pen.color);
}

// Runs the lines through the chart's own refresh and painting, with both fit flags and the
// auto-scale on. The test itself asserts only that a picture was kept and is not null.
TEST_F(ChartIndicativeLinesRendererTest, Picture) {
    lines_->updatePens(true);
    lines_->fitDayHighLow = true;
    lines_->fitSettlementPrices = true;
    lines_->setUseInAutoScale(true);
    chart_->refresh(true, true);
    const QImage image = chart_->grab().toImage();
    EXPECT_TRUE(test::keepChartPicture(image, "indicative-lines.png"));
    EXPECT_FALSE(image.isNull());
}

} // namespace
} // namespace quantelo
