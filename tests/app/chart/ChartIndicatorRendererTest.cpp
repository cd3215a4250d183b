// The indicator renderer: lines, histograms, markers, bands, filled areas
// and labels from an indicator's screen series, its auto-scale range, and
// the painter it hands back.
#include "ChartTestApplication.h"
#include "FakeIndicator.h"
#include "IndicatorTestSupport.h"
#include "RecordingPaintDevice.h"

#include "chart/core/IPointConverter.h"
#include "chart/indicators/ChartIndicatorRenderer.h"
#include "chart/indicators/IndicatorInterLine.h"
#include "chart/indicators/IndicatorLine.h"
#include "chart/indicators/IndicatorMarker.h"
#include "chart/indicators/IndicatorRange.h"
#include "chart/indicators/SMAIndicator.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/renderers/ChartWindowContainerBase.h"
#include "theme/Colors.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <limits>

namespace quantelo {
namespace {

constexpr double kRendererNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::int64_t kRendererStart = 1'800'000'000'000;
// The last bar has index 9, so its centre lies at x = 95, where the newest value of each screen
// series is expected.
constexpr int kRendererBars = 10;

// Bar i's slot starts at x = 10 i; a value v lies at y = 200 − 10 v.
class RendererLinearConverter : public IPointConverter {
public:
    // The inverse of xFromTime: one bar is 60'000 ms and 10 units wide, so x = 30 is 180'000 ms
    // after the start.
    double timeFromX(double x) const override { return kRendererStart + x / 10 * 60'000; }
    double valueFromY(double y) const override { return (200 - y) / 10; }
    double xFromTime(double time) const override { return (time - kRendererStart) / 60'000 * 10; }
    double convertYFromValue(double value) const override { return 200 - value * 10; }
    double indexFromTime(double time) const override { return (time - kRendererStart) / 60'000; }
    double convertXFromIndex(std::int64_t index) const override { return static_cast<double>(index) * 10; }
    // Half a slot right of the bar's start, so bar 3 starts at 30 and has its centre at 35.
    double barCenterXFromTime(double time) const override { return xFromTime(time) + 5; }
};

// Values are listed from oldest to newest, so the last one belongs to the last visible bar. A list
// shorter than the ten bars covers only the newest of them.
std::shared_ptr<ArrayMath> rendererSeries(std::vector<double> list) {
    return std::make_shared<ArrayMath>(std::move(list));
}

// Puts a renderer on a fake indicator whose screen series the tests fill by hand, in a pane with
// simple linear geometry. Drawing goes to a recording device, so the tests check the shapes'
// coordinates and pens instead of pixels; value labels are collected on the pane.
class ChartIndicatorRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::chartApplication();
        std::vector<double> closes;
        // The closes run from 10 to 19; the moving averages in later tests are computed from them.
        for (int i = 0; i < kRendererBars; ++i) {
            closes.push_back(10 + i);
        }
        item_ = test::closesSeries(closes);
        // The series keeps a share of these settings, so a test that changes settings_ later
        // switches the running chart to relative or logarithmic values.
        settings_ = std::make_shared<ChartCashItemSeriesSettings>();
        chart_->series = std::make_shared<ChartCashItemSeries>(
            item_, kRendererStart, kRendererStart + kRendererBars * 60'000, settings_, nullptr);
        // Without this call the series has no screen data, and then the renderer draws nothing.
        chart_->series->updateScreenData(0, kRendererBars - 1);
        // The sizes fit one another: 140 less the right padding of 40 leaves 100 for ten bars of
        // width 10, and the values -2 to 20 map to y from 220 to 0, the full height.
        pane_.rectangle = QRectF(0, 0, 140, 220);
        pane_.paddingRight = 40;
        pane_.xScale = 10;
        pane_.fMinFloatY = -2;
        pane_.fMaxFloatY = 20;
        pane_.pointConverter = std::make_shared<RendererLinearConverter>();
        // The chart gets a plain pointer to the fixture's pane, so the pane must stay in place
        // while the chart is in use.
        chart_->panes = {&pane_};
        indicator_ = std::make_shared<test::FakeIndicator>();
        renderer_ = std::make_shared<ChartIndicatorRenderer>(indicator_, chart_, 0);
    }

    // Draws into a recording device; true when the painter came back as it
    // was given (no clip, the same pen and hints).
    bool draw(ChartRendererDrawingAdvancedParams* params = nullptr) {
        // A new device for each call, so shapes() reports the latest drawing only. The device is
        // kept in the fixture because the shapes are read after the painter has ended.
        device_ = std::make_unique<test::RecordingPaintDevice>();
        QPainter painter(device_.get());
        // An unusual colour and width, so a pen left behind by the renderer cannot be mistaken for
        // the one it was given.
        const QPen before(QColor(1, 2, 3), 7);
        painter.setPen(before);
        painter.setRenderHint(QPainter::Antialiasing, true);
        renderer_->draw(painter, &pane_, container_, params != nullptr ? params : &params_);
        const bool balanced = !painter.hasClipping() && painter.pen() == before &&
                              painter.testRenderHint(QPainter::Antialiasing);
        painter.end();
        return balanced;
    }
    std::vector<test::RecordedShape> shapes(test::RecordedShape::Kind kind) const {
        return device_->engine.of(kind);
    }
    // The index chooses which of the indicator's screen series the line reads. The caller must
    // fill screenSeries before drawing.
    std::shared_ptr<IndicatorLine> addLine(std::int64_t index, QColor colour = QColor(0, 0, 255)) {
        auto line = std::make_shared<IndicatorLine>(indicator_, index, std::nullopt, "L",
                                                    Pen::make(colour, 1.0, DashStyle::solid));
        indicator_->indicatorLines.push_back(line);
        return line;
    }
    // The x of the centre of bar i (the last visible bar is kRendererBars − 1).
    static double xOf(int i) { return i * 10 + 5; }

    std::shared_ptr<test::GivenBarsCashItem> item_;
    std::shared_ptr<ChartCashItemSeriesSettings> settings_;
    std::shared_ptr<test::CountingIndicatorChart> chart_ = std::make_shared<test::CountingIndicatorChart>();
    ChartWindow pane_;
    ChartWindowContainerBase container_;
    ChartRendererDrawingAdvancedParams params_;
    std::shared_ptr<test::FakeIndicator> indicator_;
    std::shared_ptr<ChartIndicatorRenderer> renderer_;
    std::unique_ptr<test::RecordingPaintDevice> device_;
};

TEST_F(ChartIndicatorRendererTest, NothingIsDrawnWithoutWhatItNeedsAndThePainterComesBackEachTime) {
    // A line and a marker are both ready to be drawn, so an empty result can come only from the
    // one thing a case takes away.
    addLine(0);
    indicator_->screenSeries = {rendererSeries({1, 2, 3, 4})};
    indicator_->addMarker(Decimal(5), "M", Pen::make(Qt::white, 1, DashStyle::solid));
    // Restores everything that any of the cases spoils, so each case runs with one thing missing
    // and nothing left over from the case before.
    const auto resetPane = [this] {
        pane_.rectangle = QRectF(0, 0, 140, 220);
        pane_.pointConverter = std::make_shared<RendererLinearConverter>();
        indicator_->visibility = true;
        chart_->series = std::make_shared<ChartCashItemSeries>(
            item_, kRendererStart, kRendererStart + kRendererBars * 60'000, settings_, nullptr);
        chart_->series->updateScreenData(0, kRendererBars - 1);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"low pane", [this] { pane_.rectangle = QRectF(0, 0, 140, 1.5); }},
        {"hidden", [this] { indicator_->visibility = false; }},
        {"no series", [this] { chart_->series.reset(); }},
        {"no screen data", [this] { chart_->series = std::make_shared<ChartCashItemSeries>(); }},
        {"no converter", [this] { pane_.pointConverter.reset(); }},
    };
    for (const auto& [name, spoil] : cases) {
        SCOPED_TRACE(name);
        resetPane();
        spoil();
        pane_.mainDrawPointers.clear();
        EXPECT_TRUE(draw());
        EXPECT_TRUE(device_->engine.shapes.empty());
        // Labels go to the pane and not to the device, so both must be empty. The list is cleared
        // before drawing so that old labels do not count.
        EXPECT_TRUE(pane_.mainDrawPointers.empty());
    }
    resetPane();
    // The same set-up with nothing spoiled does draw, which proves that the empty results above
    // were not due to the set-up itself.
    EXPECT_TRUE(draw());
    EXPECT_FALSE(device_->engine.shapes.empty());
}

TEST_F(ChartIndicatorRendererTest, LinesBreakAtGapsAndSideChangesAndSelectionWidensThem) {
    struct Row {
        const char* name;
        std::vector<double> line;
        std::vector<double> side;
        std::vector<int> pointsPerPolyline; // from the newest
    };
    // Pieces are counted from the newest. In the gap row 4, 5, 6 form the first polyline and 1, 2
    // the second. A value with gaps on both sides has nothing to connect to and gives no polyline.
    // A side series changing from 1 to -1 cuts the line even though its values have no gap.
    const std::vector<Row> rows{
        {"gap", {1, 2, kRendererNaN, 4, 5, 6}, {}, {3, 2}},
        {"lone value", {kRendererNaN, 3, kRendererNaN}, {}, {}},
        {"side change", {1, 2, 3, 4, 5, 6}, {1, 1, 1, -1, -1, -1}, {3, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        indicator_->indicatorLines.clear();
        auto line = addLine(0);
        indicator_->screenSeries = {rendererSeries(row.line)};
        if (!row.side.empty()) {
            // Points the line at the second screen series, whose sign tells the side; it must be
            // pushed before drawing.
            line->sideSourceIndex = 1;
            indicator_->screenSeries.push_back(rendererSeries(row.side));
        }
        ASSERT_TRUE(draw());
        const auto polylines = shapes(test::RecordedShape::polyline);
        ASSERT_EQ(polylines.size(), row.pointsPerPolyline.size());
        for (std::size_t i = 0; i < polylines.size(); ++i) {
            EXPECT_EQ(polylines[i].points.size(), row.pointsPerPolyline[i]);
            EXPECT_TRUE(polylines[i].antialiased);
            EXPECT_EQ(polylines[i].pen.widthF(), 1.0);
        }
    }
    // The newest value at the centre of the last bar.
    indicator_->indicatorLines.clear();
    addLine(0);
    indicator_->screenSeries = {rendererSeries({1, 2})};
    draw();
    ASSERT_EQ(shapes(test::RecordedShape::polyline).size(), 1U);
    // The points run from newest to oldest: the value 2 lies at (95, 180) and the value 1 one bar
    // to the left at (85, 190).
    EXPECT_EQ(shapes(test::RecordedShape::polyline)[0].points[0], QPointF(xOf(kRendererBars - 1), 180));
    EXPECT_EQ(shapes(test::RecordedShape::polyline)[0].points[1], QPointF(xOf(kRendererBars - 2), 190));

    // Selection changes the look only at drawing time: the line goes from width 1 to 3 and takes
    // the hover colour, while its own pen is left as it was set.
    renderer_->selected = true;
    draw();
    EXPECT_EQ(shapes(test::RecordedShape::polyline)[0].pen.widthF(), 3.0);
    EXPECT_EQ(shapes(test::RecordedShape::polyline)[0].pen.color(),
              Colors::shared().color(ColorEntry::chart_IndicatorLineHover));
}

TEST_F(ChartIndicatorRendererTest, HistogramsStandOnTheirZeroLineAndWidenByOne) {
    auto line = addLine(0);
    line->isHistogram = true;
    line->zeroLine = 1;
    line->pen = Pen::make(Qt::red, 2.0, DashStyle::solid);
    // Each bar runs from its value to the zero line, which lies at y = 190 for the value 1. The
    // newest value -1 starts below it at 210, the oldest value 3 above it at 170. The NaN between
    // them draws nothing but keeps its place, so the second bar stands at bar 7 and not at 8.
    indicator_->screenSeries = {rendererSeries({3, kRendererNaN, -1})};
    renderer_->selected = true;
    ASSERT_TRUE(draw());
    const auto lines = shapes(test::RecordedShape::line);
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0].segment, QLineF(xOf(9), 210, xOf(9), 190));
    EXPECT_EQ(lines[1].segment, QLineF(xOf(7), 170, xOf(7), 190));
    // A selected histogram widens from 2 to 3, by one instead of the two a line gains, and is
    // drawn without antialiasing.
    EXPECT_EQ(lines[0].pen.widthF(), 3.0);
    EXPECT_FALSE(lines[0].antialiased);
}

TEST_F(ChartIndicatorRendererTest, LabelsShowTheThirdValueFromTheEndInsideThePane) {
    // A real moving average lends its data source to the fake indicator, so there is a calculated
    // last value that no screen series contains.
    const auto sma = BaseIndicator::make<SMAIndicator>();
    sma->period = 2;
    test::attach(*sma, item_); // last output (18 + 19) / 2 = 18.5
    indicator_->dataSource = sma->dataSource;
    // Keeps values such as 18.5 from being rounded to a tick; the label text then depends on the
    // precision alone.
    indicator_->roundToInstrumentTickSize = false;
    indicator_->precision = 2;
    struct Row {
        std::vector<double> screen;
        std::optional<double> marker;
    };
    // With two screen values there is no third from the end, so there is no label value at all,
    // not even the calculated one. Only when that third value exists but is NaN does the
    // calculator's last output, 18.5, take its place.
    const std::vector<Row> rows{
        {{1, 2}, std::nullopt},
        {{1, 2, 3, 4}, 2},
        {{1, kRendererNaN, 3, 4}, 18.5},
    };
    for (const Row& row : rows) {
        indicator_->screenSeries = {rendererSeries(row.screen)};
        EXPECT_EQ(renderer_->markerValue(0), row.marker);
    }
    // There is no second screen series, so the index has nothing to read and gives no value
    // instead of failing.
    EXPECT_FALSE(renderer_->markerValue(1));
    // The screen series still has NaN in the deciding place from the last row, so the result now
    // depends wholly on the calculator that was just removed.
    indicator_->dataSource.reset();
    EXPECT_FALSE(renderer_->markerValue(0)) << "no calculator to fall back on";

    addLine(0, QColor(0, 200, 0));
    // The third value from the end is 20, the one the bounds below are set around.
    indicator_->screenSeries = {rendererSeries({1, 20, 3, 4})};
    // The label of the value 20 shows only strictly inside the pane's range.
    struct Bounds {
        const char* name;
        double min;
        double max;
        bool shown;
    };
    // A value equal to either bound is left out; moving that bound by 0.01 past the value is
    // enough to show its label.
    const Bounds bounds[] = {
        {"on the upper bound", 0, 20, false},           {"above the upper bound", 0, 19.5, false},
        {"just below the upper bound", 0, 20.01, true}, {"on the lower bound", 20, 30, false},
        {"below the lower bound", 20.5, 30, false},     {"just above the lower bound", 19.99, 30, true},
    };
    for (const Bounds& b : bounds) {
        SCOPED_TRACE(b.name);
        pane_.fMinFloatY = b.min;
        pane_.fMaxFloatY = b.max;
        // Drawing adds labels to the pane's list, so it is emptied first; otherwise labels from
        // earlier rows would be counted.
        pane_.mainDrawPointers.clear();
        draw();
        EXPECT_EQ(pane_.mainDrawPointers.size(), b.shown ? 1U : 0U);
    }
    pane_.fMinFloatY = -2;
    pane_.fMaxFloatY = 20.5;
    pane_.mainDrawPointers.clear();
    draw();
    ASSERT_EQ(pane_.mainDrawPointers.size(), 1U);
    const DrawPointer& label = pane_.mainDrawPointers[0];
    EXPECT_EQ(label.drawPointerTypeEnum, DrawPointerTypeEnum::indicator);
    // Two decimals come from the indicator's precision, and the label's background is the colour
    // of the line's pen.
    EXPECT_EQ(label.formatPriceValue, QStringLiteral("20.00"));
    EXPECT_EQ(label.backgroundBrush, QColor(0, 200, 0));
}

// A value that the chart's scale turns into no number (a negative value on
// a log chart) gets no label, wherever the pane's range lies.
TEST_F(ChartIndicatorRendererTest, AValueTheScaleCannotPlaceGetsNoLabel) {
    settings_->dataType = ChartCashItemSeriesDataType::log;
    // Against the basis 10, the value 20 becomes ln 2, about 0.69, but -5 would need the logarithm
    // of a negative number, which does not exist.
    settings_->logDataConverter.basisValue = 10;
    indicator_->roundToInstrumentTickSize = false;
    addLine(0, QColor(0, 200, 0));
    // The range is so wide that its bounds cannot hide a label; only the failed conversion can.
    pane_.fMinFloatY = -1e9;
    pane_.fMaxFloatY = 1e9;
    for (const double value : {-5.0, 20.0}) {
        SCOPED_TRACE(value);
        indicator_->screenSeries = {rendererSeries({1, value, 3, 4})};
        pane_.mainDrawPointers.clear();
        draw();
        EXPECT_EQ(pane_.mainDrawPointers.size(), value > 0 ? 1U : 0U);
        for (const DrawPointer& label : pane_.mainDrawPointers) {
            EXPECT_FALSE(std::isnan(label.priceValue));
        }
    }
}

TEST_F(ChartIndicatorRendererTest, RelativeModeConvertsLinesFillsLabelsAndRangeOnly) {
    settings_->dataType = ChartCashItemSeriesDataType::relative;
    settings_->relativeDataConverter.basisValue = 10;
    indicator_->roundToInstrumentTickSize = false;
    indicator_->precision = 1;
    addLine(0);
    auto histogram = addLine(1);
    histogram->isHistogram = true;
    // Labels are switched off for the histogram, the marker, the band and the area, so the one
    // label left must belong to the plain line.
    histogram->showLineMarker = false;
    indicator_->addMarker(Decimal(12), "M", Pen::make(Qt::white, 1, DashStyle::solid));
    indicator_->indicatorMarkers[0]->showLineMarkers = false;
    indicator_->indicatorRanges.push_back(std::make_shared<IndicatorRange>(
        indicator_, Decimal(13), Decimal(11), "B", Pen::make(Qt::red, 1, DashStyle::solid),
        Pen::make(Qt::green, 1, DashStyle::solid), QColor(Qt::gray), 0));
    indicator_->indicatorRanges[0]->showLineMarkers = false;
    indicator_->addInterLine(EInterLineType::simple, "A", 2, 3, Pen::make(Qt::red, 1, DashStyle::solid),
                             Pen::make(Qt::red, 1, DashStyle::solid), QColor(Qt::blue), QColor(Qt::blue));
    indicator_->indicatorInterLines[0]->showLineMarker = false;
    // 11 and 12 are 10 % and 20 % above the basis.
    indicator_->screenSeries = {rendererSeries({11, 11, 12}), rendererSeries({12, 12, 12}),
                                rendererSeries({12, 12}), rendererSeries({11, 11})};
    ASSERT_TRUE(draw());

    const auto polylines = shapes(test::RecordedShape::polyline);
    ASSERT_GE(polylines.size(), 3U);
    // The newest value 12 is 20 % above the basis and lands at y = 0; drawn raw it would be at 80.
    EXPECT_EQ(polylines[0].points[0].y(), 200 - 20 * 10) << "line in percent";
    const auto lines = shapes(test::RecordedShape::line);
    // Marker, two band levels, three histogram bars: all in raw values.
    ASSERT_EQ(lines.size(), 6U);
    EXPECT_EQ(lines[0].segment.y1(), 200 - 12 * 10);
    EXPECT_EQ(lines[1].segment.y1(), 200 - 13 * 10);
    EXPECT_EQ(lines[2].segment.y1(), 200 - 11 * 10);
    EXPECT_EQ(lines[3].segment.y1(), 200 - 12 * 10);
    // The area's upper boundary in percent.
    EXPECT_EQ(polylines[1].points[0].y(), 200 - 20 * 10);
    ASSERT_EQ(pane_.mainDrawPointers.size(), 1U);
    // The label uses the third value from the end, 11, which is 10 % above the basis and is
    // written with one decimal.
    EXPECT_EQ(pane_.mainDrawPointers[0].formatPriceValue, QStringLiteral("10.0"));

    // The range in percent too, markers and bands raw; none without a
    // calculator.
    std::map<double, double> room;
    // Starts from an inverted, empty range, so the first real value found sets both bounds.
    double min = std::numeric_limits<double>::max();
    double max = -std::numeric_limits<double>::max();
    // Without a data source the renderer reports no range, although the screen series hold values
    // that could be drawn.
    EXPECT_FALSE(renderer_->findMinMax(min, max, room, room, &pane_));
    const auto sma = BaseIndicator::make<SMAIndicator>();
    test::attach(*sma, item_);
    indicator_->dataSource = sma->dataSource;
    EXPECT_TRUE(renderer_->findMinMax(min, max, room, room, &pane_));
    EXPECT_EQ(min, 10);
    // The line's 11 and 12 give 10 and 20 in percent. The band's upper level counts as the raw 13
    // and stays inside; converted to percent it would be 30 and raise the maximum.
    EXPECT_EQ(max, 20);
}

TEST_F(ChartIndicatorRendererTest, TheRangeCountsWhatIsDrawnAndBandsKeepTheirPens) {
    const auto sma = BaseIndicator::make<SMAIndicator>();
    test::attach(*sma, item_);
    indicator_->dataSource = sma->dataSource;
    addLine(0);
    indicator_->screenSeries = {rendererSeries({3, kRendererNaN, 8})};
    indicator_->indicatorRanges.push_back(std::make_shared<IndicatorRange>(
        indicator_, Decimal(2), Decimal(9), "B", Pen::make(Qt::red, 1, DashStyle::solid),
        Pen::make(Qt::green, 1, DashStyle::solid), QColor(Qt::gray), 0));
    std::map<double, double> room;
    double min = std::numeric_limits<double>::max();
    double max = -std::numeric_limits<double>::max();
    // The line alone spans 3 to 8, with its NaN left out. The band levels 2 and 9 lie outside that
    // and become the bounds, although the band's upper level is the smaller one.
    EXPECT_TRUE(renderer_->findMinMax(min, max, room, room, &pane_));
    EXPECT_EQ(min, 2);
    EXPECT_EQ(max, 9);

    // Upper 2 under lower 9: filled between, each level with its own pen.
    ASSERT_TRUE(draw());
    const auto rects = shapes(test::RecordedShape::rect);
    ASSERT_EQ(rects.size(), 1U);
    // The rectangle is put the right way up: its top is at y = 110 for the value 9 and its bottom
    // at 180 for the value 2, whichever of them is called upper.
    EXPECT_EQ(rects[0].area.top(), 200 - 90);
    EXPECT_EQ(rects[0].area.bottom(), 200 - 20);
    const auto lines = shapes(test::RecordedShape::line);
    ASSERT_EQ(lines.size(), 2U);
    // The lines are not swapped with the rectangle. The first pen stays with the upper level even
    // where that lies below the other.
    EXPECT_EQ(lines[0].segment.y1(), 180);
    EXPECT_EQ(lines[0].pen.color(), QColor(Qt::red));
    EXPECT_EQ(lines[1].segment.y1(), 110);
    EXPECT_EQ(lines[1].pen.color(), QColor(Qt::green));

    // The pane's setting decides whether the renderer takes part in the auto-scale.
    pane_.indicatorRendererSettings.useInAutoscale = false;
    EXPECT_FALSE(renderer_->useInAutoScale());
    pane_.indicatorRendererSettings.useInAutoscale = true;
    EXPECT_TRUE(renderer_->useInAutoScale());
    // An invalid state overrides the pane's permission, which is still on here.
    renderer_->invalidState = true;
    EXPECT_FALSE(renderer_->useInAutoScale());
}

// Filled areas, drawn alone: the pieces and the colour of each.
class InterLineDrawingTest : public ::testing::Test {
protected:
    void SetUp() override { test::chartApplication(); }
    // Fills the area between two boundaries with no chart or indicator around it and returns the
    // filled paths, newest first. The last bar's centre is at 95 and bars are 10 apart, as in the
    // fixture above.
    std::vector<test::RecordedShape> fill(const std::vector<double>& upper, const std::vector<double>& lower,
                                          bool cloud) {
        test::RecordingPaintDevice device;
        {
            // The inner block ends the painter before the recorded shapes are read.
            QPainter painter(&device);
            const ArrayMath u(upper);
            const ArrayMath l(lower);
            ChartIndicatorRenderer::drawInterLine(painter, &u, &l, 10, 95, RendererLinearConverter(), nullptr,
                                                  cloud, Pen::make(Qt::red, 1, DashStyle::solid),
                                                  Pen::make(Qt::green, 1, DashStyle::solid), QColor(Qt::blue),
                                                  QColor(Qt::yellow), false);
        }
        return device.engine.of(test::RecordedShape::path);
    }
    static std::vector<QColor> colours(const std::vector<test::RecordedShape>& pieces) {
        std::vector<QColor> found;
        for (const auto& piece : pieces) {
            found.push_back(piece.brush.color());
        }
        return found;
    }
};

TEST_F(InterLineDrawingTest, PiecesSplitAtCrossingsGapsAndTheEnd) {
    const QColor one(Qt::blue);
    const QColor two(Qt::yellow);
    struct Row {
        const char* name;
        std::vector<double> upper;
        std::vector<double> lower;
        bool cloud;
        std::vector<QColor> pieces; // from the newest
    };
    // In the cloud crossing row the upper series is on top in the newest bars and below in the
    // oldest, so the colours are first blue, then yellow. Without the cloud flag the split remains
    // but both pieces are blue. Where the series only touch, at 4, the area is still split there,
    // but the same series is on top on both sides and the colour stays. A piece needs at least two
    // points, so a single value fills nothing.
    const std::vector<Row> rows{
        {"cloud crossing", {1, 2, 6, 7}, {5, 5, 3, 2}, true, {one, two}},
        {"simple crossing", {1, 2, 6, 7}, {5, 5, 3, 2}, false, {one, one}},
        {"touching at a bar", {6, 4, 6}, {2, 4, 2}, true, {one, one}},
        {"gap", {6, 6, kRendererNaN, 6, 6}, {2, 2, 2, 2, 2}, true, {one, one}},
        {"one point before a gap", {6, 6, kRendererNaN, 6}, {2, 2, 2, 2}, true, {one}},
        {"short lower series", {6, 6, 6, 6}, {2, 2}, true, {one}},
        {"one value", {6}, {2}, true, {}},
        // A lone point before a gap is not a piece: it goes on after the gap.
        {"lone point then a gap", {6, kRendererNaN, 6}, {2, 2, 2}, true, {one}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(colours(fill(row.upper, row.lower, row.cloud)), row.pieces);
    }
    // Both boundaries pass through the crossing (between bars 1 and 2 of
    // the cloud row: 2 + t·4 = 5 − t·2 at t = 0.5).
    test::RecordingPaintDevice device;
    {
        QPainter painter(&device);
        const ArrayMath u(std::vector<double>{1, 2, 6, 7});
        const ArrayMath l(std::vector<double>{5, 5, 3, 2});
        ChartIndicatorRenderer::drawInterLine(painter, &u, &l, 10, 95, RendererLinearConverter(), nullptr,
                                              true, Pen::make(Qt::red, 1, DashStyle::solid),
                                              Pen::make(Qt::green, 1, DashStyle::solid), QColor(Qt::blue),
                                              QColor(Qt::yellow), false);
    }
    // Two pieces with two boundary strokes each make four.
    const auto strokes = device.engine.of(test::RecordedShape::polyline);
    ASSERT_EQ(strokes.size(), 4U);
    // Bars 1 and 2 have their centres at 75 and 85, so halfway is x = 80. Both series have the
    // value 4 there, which lies at y = 160.
    const QPointF crossing(80, 160);
    // Strokes run from newest to oldest, so the two of the newer piece end at the crossing and the
    // two of the older piece begin there. The pieces meet without a gap between them.
    EXPECT_EQ(strokes[0].points.last(), crossing);
    EXPECT_EQ(strokes[1].points.last(), crossing);
    EXPECT_EQ(strokes[2].points.first(), crossing);
    EXPECT_EQ(strokes[3].points.first(), crossing);
}

} // namespace
} // namespace quantelo
