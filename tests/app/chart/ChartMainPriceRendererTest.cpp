// The main price renderer: the bar geometry and pens of each zoom, the range
// it gives the autoscale, and what it paints of candles, forests and runs of
// the line styles split by holes.

#include "chart/renderers/ChartMainPriceRenderer.h"

#include "ChartTestApplication.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/renderers/ChartWindowContainerBase.h"
#include "chart/view/CashItemSeriesPointConverter.h"
#include "controls/views/PathUtils.h"
#include "instruments/Instrument.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "support/GivenBarsCashItem.h"
#include "support/SymbolBuilder.h"
#include "theme/Colors.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quantelo {
namespace {

// The length of one test bar in milliseconds. Tests place bar i from kT0 + i * kBar to kT0 + (i +
// 1) * kBar, so leaving out one index leaves a hole in time exactly one bar long.
constexpr std::int64_t kBar = 60'000;
// The integer division drops the remainder, so the base time is a whole multiple of 86'400'000 ms
// and starts a UTC day: 1'800'000'000'000 / 86'400'000 gives 20'833, and multiplied back that is
// 1'799'971'200'000.
constexpr std::int64_t kT0 = 1'800'000'000'000 / 86'400'000 * 86'400'000;
using test::givenBar;

// The renderer here has no series and no model attached, so this covers just the parts that work
// from a zoom or from the renderer's own fields.
TEST(ChartMainPriceRendererTest, BarGeometryAndZoomPens) {
    struct Geometry {
        double xScale, width, offset;
    };
    // Slot width, then body width and the body's offset from the slot's left edge. Offset plus
    // width stays within the slot in each row, for example 2 + 5 = 7 of 8. The body does not grow
    // steadily: from 25 to 26 it shrinks from 17 to 15 while the offset grows from 4 to 6. A
    // fractional slot keeps its fraction, 7.5 giving 3.5.
    const Geometry cases[] = {{1.5, 1.5, 0}, {2, 1, 1}, {3, 2, 1},  {4, 3, 1},   {5, 3, 1},  {7, 3, 2},
                              {7.5, 3.5, 2}, {8, 5, 2}, {12, 7, 3}, {25, 17, 4}, {26, 15, 6}};
    for (const Geometry& c : cases) {
        const auto [width, offset] = ChartMainPriceRenderer::barGeometry(c.xScale);
        EXPECT_DOUBLE_EQ(width, c.width) << c.xScale;
        EXPECT_DOUBLE_EQ(offset, c.offset) << c.xScale;
    }

    ChartMainPriceRenderer renderer;
    ChartWindow window;
    // Both the width 5 and the dots differ from what the middle zooms force, so a pen that was
    // passed through unchanged can be told from an adjusted one.
    const Pen own = Pen::make(QColor(Qt::red), 5, DashStyle::dot);
    struct Width {
        double xScale, candle, bar;
    };
    // The rows sit on both sides of each step. At 15 the pen keeps its own width; at 16 to 25 a
    // candle gets 1 and a bar 2; from 26 both styles agree, with 5, then 3 at 50 and 5 again at
    // 201.
    const Width widths[] = {{15, 5, 5}, {16, 1, 2}, {25, 1, 2}, {26, 5, 5}, {50, 3, 3}, {201, 5, 5}};
    for (const Width& c : widths) {
        window.xScale = c.xScale;
        renderer.chartDrawingType = ChartDrawingType::candle;
        EXPECT_DOUBLE_EQ(renderer.adjustedPen(window, own).lineWidth, c.candle) << c.xScale;
        renderer.chartDrawingType = ChartDrawingType::bar;
        const Pen adjusted = renderer.adjustedPen(window, own);
        EXPECT_DOUBLE_EQ(adjusted.lineWidth, c.bar) << c.xScale;
        // Equal width does not mean an untouched pen: at 26 and 201 the width is 5 as in the
        // original, yet the dots have become solid. Among these zooms the dash style survives at
        // 15 alone.
        EXPECT_EQ(adjusted.dashStyle, c.xScale == 15 ? DashStyle::dot : DashStyle::solid) << c.xScale;
        renderer.chartDrawingType = ChartDrawingType::line;
        // The line style takes the pen as it is at each of these zooms, so the adjustment must
        // depend on the drawing type and not just on the scale.
        EXPECT_EQ(renderer.adjustedPen(window, own), own) << c.xScale;
    }

    double min = 0;
    double max = 0;
    std::map<double, double> top;
    std::map<double, double> bottom;
    // With no series there is no range to report. The result is false and min is left at the
    // largest double, the neutral start for a search for a minimum, so a caller must check the
    // result before using the numbers.
    EXPECT_FALSE(renderer.findMinMax(min, max, top, bottom, &window));
    EXPECT_EQ(min, std::numeric_limits<double>::max());

    renderer.barUpColorPen.color = Qt::green;
    renderer.solidPriceColor = Qt::blue;
    // With false the call must leave colours that were already set alone; the green and the blue
    // assigned just above have to survive it.
    renderer.updatePens(false);
    EXPECT_EQ(renderer.barUpColorPen.color, QColor(Qt::green));
    EXPECT_EQ(renderer.solidPriceColor, QColor(Qt::blue));
    // The gradient is derived from solidPriceColor: half opaque at one end, fully transparent at
    // the other. The tolerance is one step of an 8-bit alpha, because 0.5 cannot be stored exactly
    // in an integer channel.
    renderer.updateGradientColors();
    EXPECT_NEAR(renderer.solidPriceColorGradient0.alphaF(), 0.5, 1.0 / 255);
    EXPECT_EQ(renderer.solidPriceColorGradient1.alphaF(), 0.0F);
}

// A main pane 200 × 100 with slots 20 wide (the last position ends at the
// right edge) and y = 100 − (price + 10) × 5.
class ChartMainPriceRendererPaintTest : public ::testing::Test {
protected:
    // Painting starts Qt's worker threads: the application comes first.
    void SetUp() override { test::chartApplication(); }

    // Wires item, series, window, model and renderer together for one set of bars. The order
    // matters: the series needs a filled item, i1 needs the series' count, and the converter needs
    // both window and series. It can be called again within a test, but it does not reset the
    // model's time frame or the renderer's drawing type.
    void build(std::vector<std::shared_ptr<BaseInterval>> bars, bool renko = false,
               bool showEmptyBars = false) {
        item = test::GivenBarsCashItem::make(Periods::minute, renko);
        item->set(std::move(bars));
        auto settings = std::make_shared<ChartCashItemSeriesSettings>();
        settings->showEmptyBars = showEmptyBars;
        series = std::make_shared<ChartCashItemSeries>(item, 0, std::int64_t{1} << 50, settings, nullptr);
        window = std::make_shared<ChartWindow>();
        window->rectangle = QRectF(0, 0, 200, 100);
        window->paddingRight = 0;
        window->xScale = 20;
        // i1 is the position at the right edge. With no right padding and slots of 20, position p
        // starts at x = 200 − 20 × (count − p): of three bars, the last starts at 180 and the
        // first at 140.
        window->i1 = static_cast<double>(series->count() - 1);
        // A range of 20 at 5 points a unit fills the height of 100 exactly, so price 10 is at y 0,
        // price 0 at y 50 and price −10 at y 100.
        window->fMinFloatY = -10;
        window->fMaxFloatY = 10;
        window->yScale = 5;
        window->pointConverter = std::make_shared<CashItemSeriesPointConverter>(window, series);
        series->updateScreenData(0, series->count() - 1);
        // This is the model's style. The renderer has a chartDrawingType of its own, and that is
        // the one the paint tests change when they want another style.
        model.chartDrawingType = ChartDrawingType::candle;
        // The time frame is set for renko alone, and the model lives as long as the fixture. A
        // plain build after a renko one in the same test would still find the renko mode in the
        // model.
        if (renko) {
            auto mode = std::make_shared<TFAggregationModeRenko>();
            mode->showWicks = false;
            model.setTimeFrameInfo(TimeFrameInfo(SymbolID(1, 7), Periods::minute, QuoteBarType::bid, mode));
        }
        // The callbacks capture the fixture and not the current pointers, so a test may replace
        // series afterwards and the renderer sees the new one. Renderers that copy renderer.chart
        // share this and must not outlive the fixture.
        renderer.chart.series = [this] { return series; };
        renderer.chart.model = [this]() -> ChartMVCModel* { return &model; };
        // The checks look for pixels that are not white, so the pens must have colours that stand
        // out from the white background. Wicks are red and bodies green to keep the parts apart.
        for (Pen* pen : {&renderer.barsHighLowColorPen, &renderer.barsUpBorderColorPen,
                         &renderer.barsDownBorderColorPen, &renderer.barsForestPen}) {
            pen->color = Qt::black;
        }
        renderer.wickUpBorderColorPen.color = Qt::red;
        renderer.wickDownBorderColorPen.color = Qt::red;
        renderer.barUpColorPen.color = Qt::green;
        renderer.barDownColorPen.color = Qt::green;
    }
    // The image has the size of the window's rectangle, so pixel coordinates and window
    // coordinates are the same and the tests can compute columns and rows directly from slots and
    // prices.
    QImage paint() {
        QImage image(200, 100, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        ChartRendererDrawingAdvancedParams params;
        auto container = std::make_shared<ChartWindowContainerBase>();
        renderer.draw(painter, window.get(), *container, &params);
        // Painting is finished explicitly before the image is returned, so no painter is active on
        // it when the caller reads its pixels.
        painter.end();
        return image;
    }
    // Whether a pixel of the row between the columns is not white.
    static bool inked(const QImage& image, int fromX, int toX, int y) {
        // Both end columns are included. The comparison is with pure white, so even a faint
        // antialiased edge counts as ink; a check that something is absent needs columns well
        // clear of its neighbours.
        for (int x = fromX; x <= toX; ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                return true;
            }
        }
        return false;
    }
    // The row of a price, cut down to a whole pixel: price 6 gives 20, price 0 gives 50, and price
    // 1.5 gives 42.5, which becomes 42.
    static int yOf(double price) { return static_cast<int>(100 - (price + 10) * 5); }

    std::shared_ptr<test::GivenBarsCashItem> item;
    std::shared_ptr<ChartCashItemSeries> series;
    std::shared_ptr<ChartWindow> window;
    ChartMVCModel model;
    ChartMainPriceRenderer renderer;
};

TEST_F(ChartMainPriceRendererPaintTest, RenkoWithoutWicksKeepsTheDojiLines) {
    // Plain bars come first and renko second, which fits build: it sets the renko time frame but
    // does not take it back.
    for (const bool renko : {false, true}) {
        SCOPED_TRACE(renko);
        // A doji at position 1 (x 160), a rising bar with long wicks at 2 (x 180).
        build({givenBar(kT0, kT0 + kBar, 1, 1, 1, 1), givenBar(kT0 + kBar, kT0 + 2 * kBar, 0, 2, -2, 0),
               givenBar(kT0 + 2 * kBar, kT0 + 3 * kBar, -2, 8, -8, 2)},
              renko);
        // One picture serves the four checks, each placed where just one part of a bar can leave
        // ink: price 1.5 is above the doji's open and close of 0, and price 6 is above the rising
        // bar's close of 2 but below its high of 8.
        const QImage image = paint();
        // Slot 20: body 13 wide from x + 4; the wick at x + 10.5.
        EXPECT_TRUE(inked(image, 170, 171, yOf(1.5))) << "doji's high-low line";
        EXPECT_TRUE(inked(image, 165, 175, yOf(0))) << "doji's open line";
        // The one check that depends on the mode. The wick is centred at 180 + 10.5 = 190.5, so it
        // touches columns 190 and 191; with wicks switched off in renko the row at y 20 must stay
        // white there.
        EXPECT_EQ(inked(image, 190, 191, yOf(6)), !renko) << "rising bar's upper wick";
        EXPECT_TRUE(inked(image, 186, 195, yOf(0))) << "rising bar's body";
    }
}

TEST_F(ChartMainPriceRendererPaintTest, ForestOfOneBarStandsOnZero) {
    // The bar lies between 4 and 6, well away from zero. Ink at price 3 can therefore not come
    // from its high-low range and must belong to a column that reaches down to the zero line.
    build({givenBar(kT0, kT0 + kBar, 5, 6, 4, 6)});
    renderer.chartDrawingType = ChartDrawingType::forest;
    const QImage image = paint();
    // The bar occupies the slot from 180 to 200, so ink at x 10 shows that the zero line crosses
    // the pane beyond the bars.
    EXPECT_TRUE(inked(image, 10, 10, yOf(0)));
    EXPECT_TRUE(inked(image, 189, 191, yOf(3)));
}

// Whether any pixel has the colour.
bool holdsColour(const QImage& image, const QColor& colour) {
    // The match is exact, unlike in inked: a pixel blended by antialiasing has another colour and
    // does not count. A line is found if it covers at least one pixel completely. The scan stops
    // at the first match.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(ChartMainPriceRendererPaintTest, TwoClosePointsDrawASegmentAndTicksDrawTheirLines) {
    build({givenBar(kT0, kT0 + kBar, 1, 2, 0, 1), givenBar(kT0 + kBar, kT0 + 2 * kBar, 1, 6, 0, 5)});
    renderer.chartDrawingType = ChartDrawingType::line;
    renderer.barsLineColorPen = Pen::make(QColor(Qt::black), 1, DashStyle::solid);
    // The closes 1 and 5 lie in the middle of their slots, near x 170 and x 190. Halfway between
    // them the segment passes price 3, near x 180 and y 35, where neither bar's own slot centre
    // could put ink.
    EXPECT_TRUE(inked(paint(), 175, 185, yOf(3)));

    // Ticks by bid and ask: the ask (closes) and bid (opens) lines; by trades
    // one line with the bars line pen.
    for (const QuoteBarType history : {QuoteBarType::bid, QuoteBarType::trade}) {
        SCOPED_TRACE(static_cast<int>(history));
        item = test::GivenBarsCashItem::make(Periods::tick, false, history);
        // For ticks the open holds the bid and the close the ask, so the first tick is bid 1 and
        // ask 3. The two lines stay apart over the three ticks, the bids between −1 and 1 and the
        // asks between 2 and 4, and cannot hide each other.
        item->set({givenBar(kT0, kT0, 1, 1, 1, 3), givenBar(kT0 + 1000, kT0 + 1000, -1, -1, -1, 2),
                   givenBar(kT0 + 2000, kT0 + 2000, 0, 0, 0, 4)});
        series = std::make_shared<ChartCashItemSeries>(item, 0, std::int64_t{1} << 50, nullptr, nullptr);
        // build left i1 at 1 for its two bars; three ticks need 2 for the last one to end at the
        // right edge.
        window->i1 = 2;
        // The old converter was made with the previous series, so it has to be made anew. The
        // renderer itself needs no new wiring, because its callback reads the fixture's series at
        // each call.
        window->pointConverter = std::make_shared<CashItemSeriesPointConverter>(window, series);
        series->updateScreenData(0, 2);
        auto instrument = std::make_shared<Instrument>();
        instrument->chartBarType = history;
        // The symbol and the time frame below carry the same id, and the history type goes into
        // the item, the instrument and the time frame alike, so the three sources agree on what
        // the ticks are made of.
        model.setSymbol(
            test::SymbolBuilder().id(SymbolID(7, 1001)).name("ACME").instrument(instrument).shared());
        model.setTimeFrameInfo(TimeFrameInfo(SymbolID(7, 1001), Periods::tick, history, nullptr));
        // Three different colours let a search for a colour tell which pen was used. Two points of
        // width leave fully covered pixels that holdsColour can match.
        renderer.askLineColorPen = Pen::make(QColor(Qt::red), 2, DashStyle::solid);
        renderer.bidLineColorPen = Pen::make(QColor(Qt::blue), 2, DashStyle::solid);
        renderer.barsLineColorPen = Pen::make(QColor(Qt::darkGreen), 2, DashStyle::solid);
        for (const ChartDrawingType style : {ChartDrawingType::line, ChartDrawingType::solid}) {
            renderer.chartDrawingType = style;
            const QImage image = paint();
            // Trades have one price a tick, so the bars line pen replaces the bid and ask pens;
            // quotes need both of these and must leave the bars line pen unused. The outcome is
            // the same for the line and the area.
            const bool trades = history == QuoteBarType::trade;
            EXPECT_EQ(holdsColour(image, Qt::red), !trades);
            EXPECT_EQ(holdsColour(image, Qt::blue), !trades);
            EXPECT_EQ(holdsColour(image, Qt::darkGreen), trades);
        }
    }
}

// Pictures of every style with the theme's pens, for a look: artefacts/chart.
TEST_F(ChartMainPriceRendererPaintTest, PicturesOfTheStyles) {
    test::chartApplication();
    std::vector<std::shared_ptr<BaseInterval>> bars;
    double price = -4;
    for (int i = 0; i < 60; ++i) {
        // A wave with a slow upward drift gives rising and falling bars. The drift is left out for
        // each i with i % 7 == 3, so the steps are not all alike.
        const double next = price + std::sin(i * 0.7) * 1.5 + (i % 7 == 3 ? 0 : 0.2);
        // When i % 9 == 4 the bar opens at its close and becomes a doji: bars 4, 13, 22 and so on.
        // The others open where the bar before closed.
        const double open = i % 9 == 4 ? next : price;
        bars.push_back(givenBar(kT0 + i * kBar, kT0 + (i + 1) * kBar, open, std::max(open, next) + 1,
                                std::min(open, next) - 1, next));
        price = next;
    }
    // An empty bar after bar 40.
    bars.erase(bars.begin() + 41);
    build(bars, false, true);
    // A separate renderer, because build painted the fixture's pens in test colours. This one
    // takes over just the callbacks, which still read the fixture's series and model.
    ChartMainPriceRenderer themed;
    themed.chart = renderer.chart;
    struct Shot {
        const char* file;
        ChartDrawingType style;
        double xScale;
    };
    const Shot shots[] = {
        {"price-candles-2.png", ChartDrawingType::candle, 2},
        {"price-candles-3.png", ChartDrawingType::candle, 3},
        {"price-candles-4.png", ChartDrawingType::candle, 4},
        {"price-candles-5.png", ChartDrawingType::candle, 5},
        {"price-candles-6.4.png", ChartDrawingType::candle, 6.4},
        {"price-candles-8.png", ChartDrawingType::candle, 8},
        {"price-candles-12.png", ChartDrawingType::candle, 12},
        {"price-candles-17.png", ChartDrawingType::candle, 17},
        {"price-candles-30.png", ChartDrawingType::candle, 30},
        {"price-candles-60.png", ChartDrawingType::candle, 60},
        {"price-bars.png", ChartDrawingType::bar, 8},
        {"price-line.png", ChartDrawingType::line, 8},
        {"price-dots.png", ChartDrawingType::dot, 8},
        {"price-dotted-line.png", ChartDrawingType::dotLine, 8},
        {"price-area.png", ChartDrawingType::solid, 8},
        {"price-forest.png", ChartDrawingType::forest, 8},
    };
    for (const Shot& shot : shots) {
        // The window is larger than build made it. At 10 points a unit and −12 at the bottom, the
        // height of 200 shows prices up to 8.
        window->rectangle = QRectF(0, 0, 480, 200);
        window->xScale = shot.xScale;
        window->yScale = 10;
        window->fMinFloatY = -12;
        // Loads just the positions the width can hold, plus one for a slot cut off at the left. At
        // 17 points a slot, 480 / 17 gives 28, so 29 positions are taken. Cutting 6.4 down to 6
        // gives 80, more than there are bars, and the maximum with 0 keeps the start from going
        // negative.
        series->updateScreenData(
            std::max<std::int64_t>(0, series->count() - 480 / static_cast<int>(shot.xScale) - 1),
            series->count() - 1);
        themed.chartDrawingType = shot.style;
        QImage image(480, 200, QImage::Format_ARGB32);
        image.fill(Colors::shared().color(ColorEntry::chart_BackgroundColor));
        QPainter painter(&image);
        ChartRendererDrawingAdvancedParams params;
        auto container = std::make_shared<ChartWindowContainerBase>();
        themed.draw(painter, window.get(), *container, &params);
        painter.end();
        EXPECT_TRUE(test::keepChartPicture(image, shot.file));
        EXPECT_TRUE(holdsColour(image, shot.style == ChartDrawingType::candle
                                           ? themed.barUpColorPen.color
                                           : themed.barsLineColorPen.color) ||
                    shot.style != ChartDrawingType::candle)
            << shot.file;
    }
}

// Records the runs the line styles draw.
class RunRecorder : public ChartMainPriceRenderer {
public:
    // The number of close points of each run, in the order in which they are drawn. It keeps
    // growing over repeated draws, so a test that compares whole lists uses a new recorder for
    // each picture.
    std::vector<std::size_t> runs;

protected:
    void drawLinePoints(QPainter& painter, const Pass& pass, std::vector<QPointF>& closePoints,
                        const std::vector<QPointF>& openPoints, const std::vector<QRectF>& dots,
                        const std::vector<bool>& falling) override {
        // A call without close points is no run and is not recorded.
        if (!closePoints.empty()) {
            // The size is taken before the base method runs, because that one receives the points
            // by a reference it may change.
            runs.push_back(closePoints.size());
        }
        ChartMainPriceRenderer::drawLinePoints(painter, pass, closePoints, openPoints, dots, falling);
    }
};

// The smooth line is stroked in pieces (the rasteriser's cost grows faster
// than the length of one outline): the pieces meet with their round caps
// where the whole line has its round joins, so the picture is the line
// stroked whole but for the blending of a few edge pixels at the seams.
TEST_F(ChartMainPriceRendererPaintTest, TheLineInPiecesLooksLikeTheLineWhole) {
    std::vector<std::shared_ptr<BaseInterval>> bars;
    // The sine gives smooth bends, and i % 5 adds a sawtooth that falls by 1.6 at every fifth bar,
    // so the curve has sharp turns as well. Closes stay within −6 and 7.6, inside the pane's
    // range.
    for (int i = 0; i < 100; ++i) {
        const double close = 6 * std::sin(i * 0.3) + (i % 5) * 0.4;
        bars.push_back(
            givenBar(kT0 + i * kBar, kT0 + (i + 1) * kBar, close - 1, close + 1, close - 2, close));
    }
    build(bars);
    // A hundred slots of 2 points fill the width of 200, so the whole series is on screen. The
    // screen data is taken again after the change of scale.
    window->xScale = 2;
    series->updateScreenData(0, series->count() - 1);
    std::vector<QPointF> points;
    struct Keep : RunRecorder {
        std::vector<QPointF>* into = nullptr;
        // Copies the points before passing them on, since they arrive by a reference the base may
        // change. The reference picture is then stroked from the very coordinates the renderer
        // used. A later call would overwrite the copy.
        void drawLinePoints(QPainter& painter, const Pass& pass, std::vector<QPointF>& closePoints,
                            const std::vector<QPointF>& openPoints, const std::vector<QRectF>& dots,
                            const std::vector<bool>& falling) override {
            *into = closePoints;
            RunRecorder::drawLinePoints(painter, pass, closePoints, openPoints, dots, falling);
        }
    } keep;
    keep.into = &points;
    keep.chart = renderer.chart;
    keep.barsLineColorPen = Pen::make(QColor(Qt::black), 2, DashStyle::solid);
    keep.chartDrawingType = ChartDrawingType::line;
    QImage pieces(200, 100, QImage::Format_ARGB32);
    pieces.fill(Qt::white);
    {
        QPainter painter(&pieces);
        ChartRendererDrawingAdvancedParams params;
        auto container = std::make_shared<ChartWindowContainerBase>();
        keep.draw(painter, window.get(), *container, &params);
    }
    // A hundred points in the last recorded call mean that the line came as a single run holding
    // each bar; otherwise the comparison below would be with a part of the line.
    ASSERT_EQ(points.size(), 100U);
    QImage whole(200, 100, QImage::Format_ARGB32);
    whole.fill(Qt::white);
    {
        QPainter painter(&whole);
        // From here the reference repeats the renderer's conditions, the clip, the antialiasing
        // and the round caps and joins, but strokes one path for the whole curve. A difference in
        // any of these would show as differing pixels that have nothing to do with seams.
        painter.setClipRect(window->clientRectangle());
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPen pen = keep.barsLineColorPen.qPen();
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        QPainterPath path;
        addSmoothCurve(path, points);
        painter.drawPath(path);
    }
    int inked = 0;
    int apart = 0;
    int most = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            // The line is black on white, so one channel is enough to tell how much ink a pixel
            // has.
            const int a = pieces.pixelColor(x, y).red();
            const int b = whole.pixelColor(x, y).red();
            inked += b != 255 ? 1 : 0;
            most = std::max(most, std::abs(a - b));
            // Differences up to 8 of 255 count as rounding of the blend; just the larger ones are
            // counted as pixels apart.
            apart += std::abs(a - b) > 8 ? 1 : 0;
        }
    }
    // Two blank pictures would agree perfectly, so the reference must first be shown to hold a
    // line.
    EXPECT_GT(inked, 300);
    EXPECT_LE(most, 64) << "a seam left a gap or a blot";
    EXPECT_LE(apart, 12) << "most differing " << most;
}

// The area's gradient fills its outline directly; the picture is that of
// the box filled through a clip of the same outline.
TEST_F(ChartMainPriceRendererPaintTest, TheAreaFilledDirectlyLooksLikeTheClippedBox) {
    std::vector<std::shared_ptr<BaseInterval>> bars;
    for (int i = 0; i < 100; ++i) {
        const double close = 6 * std::sin(i * 0.3) + (i % 5) * 0.4;
        bars.push_back(
            givenBar(kT0 + i * kBar, kT0 + (i + 1) * kBar, close - 1, close + 1, close - 2, close));
    }
    build(bars);
    window->xScale = 2;
    series->updateScreenData(0, series->count() - 1);
    std::vector<QPointF> points;
    struct Keep : RunRecorder {
        std::vector<QPointF>* into = nullptr;
        void drawLinePoints(QPainter& painter, const Pass& pass, std::vector<QPointF>& closePoints,
                            const std::vector<QPointF>& openPoints, const std::vector<QRectF>& dots,
                            const std::vector<bool>& falling) override {
            *into = closePoints;
            RunRecorder::drawLinePoints(painter, pass, closePoints, openPoints, dots, falling);
        }
    } keep;
    keep.into = &points;
    keep.chart = renderer.chart;
    // No line: the fill alone is compared.
    keep.barsLineColorPen = Pen::make(QColor(0, 0, 0, 0), 2, DashStyle::solid);
    // The ends differ in both colour and opacity, so a gradient that is shifted, stretched or
    // turned over changes the pixels and is noticed.
    keep.solidPriceColorGradient0 = QColor(200, 30, 30, 230);
    keep.solidPriceColorGradient1 = QColor(30, 30, 200, 40);
    keep.chartDrawingType = ChartDrawingType::solid;
    QImage filled(200, 100, QImage::Format_ARGB32);
    filled.fill(Qt::white);
    {
        QPainter painter(&filled);
        ChartRendererDrawingAdvancedParams params;
        auto container = std::make_shared<ChartWindowContainerBase>();
        keep.draw(painter, window.get(), *container, &params);
    }
    ASSERT_EQ(points.size(), 100U);
    QImage clipped(200, 100, QImage::Format_ARGB32);
    clipped.fill(Qt::white);
    {
        QPainter painter(&clipped);
        painter.setClipRect(window->clientRectangle());
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath area;
        // The outline is the curve, then down to the pane's bottom below its last point, along the
        // bottom to below its first point, and closed.
        addSmoothCurve(area, points);
        const double bottom = window->clientRectangle().bottom();
        area.lineTo(points.back().x(), bottom);
        area.lineTo(points.front().x(), bottom);
        area.closeSubpath();
        // With the winding rule a part where the outline overlaps itself stays filled; the default
        // odd-even rule would leave a hole there.
        area.setFillRule(Qt::WindingFill);
        // The gradient spans the outline's own bounds, from the highest point of the curve to the
        // bottom, and not the whole pane. Both pictures must use the same span or the colours
        // drift apart.
        const QRectF box = area.boundingRect();
        QLinearGradient gradient(box.left(), box.top(), box.left(), box.bottom());
        gradient.setColorAt(0, keep.solidPriceColorGradient0);
        gradient.setColorAt(1, keep.solidPriceColorGradient1);
        // The clip is intersected with the pane's rectangle set above. Replacing it instead would
        // let the fill leave the client area.
        painter.setClipPath(area, Qt::IntersectClip);
        painter.fillRect(box, gradient);
    }
    int inked = 0;
    int most = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            const QColor a = filled.pixelColor(x, y);
            const QColor b = clipped.pixelColor(x, y);
            inked += b != QColor(Qt::white) ? 1 : 0;
            // The largest difference over three channels is kept, since the fill is coloured and
            // one channel could miss a shift in another.
            most = std::max({most, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                             std::abs(a.blue() - b.blue())});
        }
    }
    EXPECT_GT(inked, 2000);
    // Rounding of the blend at most.
    EXPECT_LE(most, 2);
}

TEST_F(ChartMainPriceRendererPaintTest, AHoleSplitsTheLineStyles) {
    // Two bars, an empty bar, three bars; prices at 0 and below are drawn.
    build({givenBar(kT0, kT0 + kBar, 1, 2, 0, 1), givenBar(kT0 + kBar, kT0 + 2 * kBar, 0, 1, -1, 0),
           givenBar(kT0 + 3 * kBar, kT0 + 4 * kBar, -1, 0, -2, -1),
           givenBar(kT0 + 4 * kBar, kT0 + 5 * kBar, -2, 0, -3, -3),
           givenBar(kT0 + 5 * kBar, kT0 + 6 * kBar, 2, 3, 1, 2)},
          false, true);
    // Stops the test if the hole did not become a slot of its own, because the runs counted below
    // would then have another meaning.
    ASSERT_EQ(series->count(), 7);
    for (const ChartDrawingType style :
         {ChartDrawingType::line, ChartDrawingType::solid, ChartDrawingType::dotLine}) {
        RunRecorder recorder;
        recorder.chart = renderer.chart;
        recorder.chartDrawingType = style;
        ChartRendererDrawingAdvancedParams params;
        QImage image(200, 100, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        auto container = std::make_shared<ChartWindowContainerBase>();
        recorder.draw(painter, window.get(), *container, &params);
        // The runs come from the right: first the three bars after the hole, then the two before
        // it. The closes are 1 and 0, then −1, −3 and 2, so taking a price of zero or less for an
        // empty bar would shorten both runs.
        EXPECT_EQ(recorder.runs, (std::vector<std::size_t>{3, 2})) << static_cast<int>(style);
    }
}

// The settings over a model whose style, time frame and symbol the test sets.
class ChartMainPriceRendererSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = std::make_shared<ChartMainPriceRenderer>();
        // An empty series is enough for the settings, but the callback itself has to be there:
        // without one properties returns an empty list, as the last check of the tests below
        // shows.
        renderer->chart.series = [] { return std::make_shared<ChartCashItemSeries>(); };
        renderer->chart.model = [this]() -> ChartMVCModel* { return &model; };
        // Counts requests to redraw instead of redrawing.
        renderer->chart.refresh = [this] { ++refreshes; };
    }
    // Sets the symbol before the time frame, both with the same id. The time frame is given the
    // bid type in either case; what changes between quotes and trades is the instrument's
    // chartBarType.
    void frame(std::int64_t period, QuoteBarType chartBarType) {
        auto instrument = std::make_shared<Instrument>();
        instrument->chartBarType = chartBarType;
        model.setSymbol(
            test::SymbolBuilder().id(SymbolID(7, 1001)).name("ACME").instrument(instrument).shared());
        model.setTimeFrameInfo(TimeFrameInfo(SymbolID(7, 1001), period, QuoteBarType::bid, nullptr));
    }
    // The keys of the shown rows.
    static std::vector<std::string> shown(const DynPropertyList& list) {
        // Reads hidden() at the time of the call, so the answer belongs to the model's state at
        // that moment. A row without a key appears as an empty string.
        std::vector<std::string> keys;
        for (const auto& property : list) {
            if (!property->hidden()) {
                keys.push_back(property->key.value_or(""));
            }
        }
        return keys;
    }

    ChartMVCModel model;
    std::shared_ptr<ChartMainPriceRenderer> renderer;
    int refreshes = 0;
};

TEST_F(ChartMainPriceRendererSettingsTest, RowsInOrderAndShownByStyleAndDataType) {
    frame(Periods::minute, QuoteBarType::bid);
    model.chartDrawingType = ChartDrawingType::candle;
    auto list = renderer->properties();
    std::vector<std::string> keys;
    for (const auto& property : list) {
        keys.push_back(property->key.value_or(""));
        EXPECT_EQ(property->groupID, EPropertyGroupID::agregationStyle);
    }
    // The list holds the same eleven rows whatever the style; a row that does not apply is hidden
    // and not left out. The positions are therefore fixed, and the next test relies on them when
    // it picks rows by index.
    EXPECT_EQ(keys, (std::vector<std::string>{"property.gr_type", "property.HistoryType", "property.Body",
                                              "property.Border", "property.Wick", "property.Doji",
                                              "property.Line", "property.Area", "property.HistogramLine",
                                              "property.bidLine", "property.askLine"}));
    EXPECT_EQ(shown(list),
              (std::vector<std::string>{"property.gr_type", "property.HistoryType", "property.Body",
                                        "property.Border", "property.Wick", "property.Doji"}));
    model.chartDrawingType = ChartDrawingType::solid;
    EXPECT_EQ(shown(renderer->properties()),
              (std::vector<std::string>{"property.gr_type", "property.HistoryType", "property.Line",
                                        "property.Area"}));
    model.chartDrawingType = ChartDrawingType::forest;
    EXPECT_EQ(
        shown(renderer->properties()),
        (std::vector<std::string>{"property.gr_type", "property.HistoryType", "property.HistogramLine"}));

    // Ticks by bid and ask: the two lines in every style, never Line.
    frame(Periods::tick, QuoteBarType::bid);
    // A line style and a candle style, to show that for quoted ticks the bid and ask rows do not
    // depend on the style.
    for (const ChartDrawingType style : {ChartDrawingType::line, ChartDrawingType::candle}) {
        model.chartDrawingType = style;
        const auto rows = shown(renderer->properties());
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "property.bidLine"), 1);
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "property.askLine"), 1);
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "property.Line"), 0);
    }
    // Ticks by trades: Line in the line style, no bid or ask line.
    frame(Periods::tick, QuoteBarType::trade);
    model.chartDrawingType = ChartDrawingType::line;
    EXPECT_EQ(shown(renderer->properties()),
              (std::vector<std::string>{"property.gr_type", "property.HistoryType", "property.Line"}));
}

TEST_F(ChartMainPriceRendererSettingsTest, PopUpsAndChanges) {
    frame(Periods::minute, QuoteBarType::bid);
    model.currentAllowedStyles = {ChartDrawingType::bar, ChartDrawingType::candle, ChartDrawingType::line};
    renderer->chartDrawingType = ChartDrawingType::line;
    auto list = renderer->properties();
    // The references point into rows held by the list and may not be used once the list is
    // assigned anew further down.
    auto& style = dynamic_cast<IntPopUpDynProperty&>(*list[0]);
    EXPECT_EQ(style.items, (std::vector<IntPopUpDynProperty::Item>{
                               {1, "chart.tool.bar"}, {2, "chart.tool.candle"}, {0, "chart.tool.line"}}));
    EXPECT_EQ(style.value(), 0);
    // The argument is a position in the pop-up and not a tag. Position 0 is the bar; tag 0 would
    // have been the line.
    style.userChose(0);
    EXPECT_EQ(model.chartDrawingType, ChartDrawingType::bar);
    // Visibility follows at once: Border and Doji of the bar style.
    EXPECT_FALSE(list[3]->hidden());
    // Row 2 is Body and row 3 is Border. The list was made before the choice, so its rows must ask
    // for the style each time and not remember the one they were made with.
    EXPECT_TRUE(list[2]->hidden());

    auto& type = dynamic_cast<IntPopUpDynProperty&>(*list[1]);
    ASSERT_EQ(type.items.size(), 4U);
    // Again a position, the last of the four items.
    type.userChose(3);
    EXPECT_EQ(model.chartHistoryType, ChartHistoryTypeEnum::byAsk);
    // The closure takes the tag directly: 4 cannot be a position among four items, which end at 3.
    type.closure(4);
    EXPECT_EQ(model.chartHistoryType, ChartHistoryTypeEnum::default_);

    // Pens are written straight into the renderer and redraw the chart.
    auto& line = dynamic_cast<LineStyleDynProperty&>(*list[6]);
    const Pen pen = Pen::make(QColor(Qt::magenta), 3, DashStyle::dot);
    line.setPen(pen);
    EXPECT_EQ(renderer->barsLineColorPen, pen);
    EXPECT_GE(refreshes, 1);

    // Without a model the pop-ups have no items.
    renderer->chart.model = [] { return static_cast<ChartMVCModel*>(nullptr); };
    list = renderer->properties();
    EXPECT_TRUE(dynamic_cast<IntPopUpDynProperty&>(*list[0]).items.empty());
    // Without the series callback there are no rows at all, whereas without a model the rows exist
    // and just their pop-ups are empty.
    renderer->chart.series = nullptr;
    EXPECT_TRUE(renderer->properties().empty());
}

} // namespace
} // namespace quantelo
