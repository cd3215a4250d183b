// Tool points snapping to bars: the acceptance distances, the body, open and
// close points, the neighbour rules, styles and histories that never snap,
// and bars read through the series' positions.
#include "chart/view/ScreenPointsConverterSnap.h"
#include "chart/core/ChartWindow.h"
#include "chart/core/PanePointConverter.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartMainPriceRenderer.h"
#include "chart/view/CashItemSeriesPointConverter.h"
#include "chart/view/ScreenPointsConverterFactory.h"
#include "history/bars/BaseInterval.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace quantelo {
namespace {

// Minute positions from t = 0: `padding` empty slots, then one bar per
// position except the holes.
class SnapSeries : public ChartCashItemSeries {
public:
    SnapSeries(int padding, int bars, std::set<std::int64_t> holes = {})
        : padding_(padding), holes_(std::move(holes)) {
        for (int k = 0; k < bars; ++k) {
            BaseInterval bar(1);
            bar.open = 95 + k * 0.5;
            bar.close = bar.open + 4;
            bar.high = bar.open + 6;
            bar.low = bar.open - 4;
            bar.leftTimeTicks = static_cast<std::int64_t>(padding + k) * 60000;
            bar.rightTimeTicks = bar.leftTimeTicks + 60000;
            bars_.push_back(bar);
        }
    }
    std::int64_t fullCount() const override { return static_cast<std::int64_t>(bars_.size()); }
    std::int64_t count() const override { return padding_ + fullCount(); }
    double timeForIndex(std::int64_t i, CashItemLevel = CashItemLevel::timeIndex) const override {
        return static_cast<double>(i) * 60000;
    }
    double indexForTime(double t) const override { return t / 60000; }
    double timeForFractionalIndex(double i) const override { return i * 60000; }
    const BaseInterval* barAtPosition(std::int64_t position) const override {
        if (position < padding_ || position >= count() || holes_.count(position) > 0) {
            return nullptr;
        }
        return &bars_[static_cast<std::size_t>(position - padding_)];
    }
    std::int64_t period() const override { return period_; }

    std::int64_t period_ = 1;

private:
    std::int64_t padding_;
    std::set<std::int64_t> holes_;
    std::vector<BaseInterval> bars_;
};

// Client area 400 × 200 with slots 20 wide, values 90 (bottom) to 110 (top):
// y = 200 − (v − 90) × 10, slot p's left edge at 20 × (p − i1 + 19).
struct Scene {
    std::shared_ptr<ChartWindow> window = std::make_shared<ChartWindow>();
    std::shared_ptr<ChartMainPriceRenderer> main = std::make_shared<ChartMainPriceRenderer>();
    std::shared_ptr<SnapSeries> series;

    explicit Scene(std::shared_ptr<SnapSeries> s, double i1 = 19) : series(std::move(s)) {
        window->rectangle = QRectF(0, 0, 440, 200);
        window->paddingRight = 40;
        window->xScale = 20;
        window->i1 = i1;
        window->setPriceRange(110, 90);
        window->renderers.push_back(main);
        window->pointConverter = std::make_shared<CashItemSeriesPointConverter>(window, series);
    }
    double left(std::int64_t position) const {
        return 20 * (static_cast<double>(position) - window->i1 + 19);
    }
    double y(double value) const { return window->pointConverter->yFromValue(value); }
};

struct SnapCase {
    const char* name;
    double dx, dy; // the point, from slot 10's left edge and from bar 10's open level
    bool snaps;
    double toDx, toDy; // where it ends, the same way
};

TEST(ScreenPointsConverterSnapTest, AcceptanceAndNearestPoint) {
    // Bar 10: open 100 (y 100), close 104 (y 60), high 106 (y 40), low 96
    // (y 140); its middle line at x = 210.
    const SnapCase cases[] = {
        {"inside the body, 6 left of the middle: onto the middle line", 4, 20, true, 10, 20},
        {"5 above the high on the middle line: down onto the high", 10, -65, true, 10, -60},
        {"|dx| exactly 10 is taken", 0, 20, true, 10, 20},
        {"|dy| exactly 10 is not", 10, -70, false, 10, -70},
        {"nearer the open than the middle: onto the open level", 1, 2, true, 1, 0},
        {"nearer the close: onto the close level", 1, -38, true, 1, -40},
    };
    for (const auto& c : cases) {
        Scene scene(std::make_shared<SnapSeries>(0, 40));
        double x = scene.left(10) + c.dx;
        double y = scene.y(100) + c.dy;
        EXPECT_EQ(ScreenPointsConverterSnap().convert(scene.window.get(), x, y), c.snaps) << c.name;
        EXPECT_DOUBLE_EQ(x, scene.left(10) + c.toDx) << c.name;
        EXPECT_DOUBLE_EQ(y, scene.y(100) + c.toDy) << c.name;
    }
}

TEST(ScreenPointsConverterSnapTest, StylesHistoriesAndPlacesThatNeverSnap) {
    for (ChartDrawingType type : {ChartDrawingType::line, ChartDrawingType::dot, ChartDrawingType::dotLine,
                                  ChartDrawingType::forest, ChartDrawingType::solid}) {
        Scene scene(std::make_shared<SnapSeries>(0, 40));
        scene.main->chartDrawingType = type;
        double x = scene.left(10) + 10;
        double y = scene.y(100);
        EXPECT_FALSE(ScreenPointsConverterSnap().convert(scene.window.get(), x, y)) << static_cast<int>(type);
    }
    {
        auto series = std::make_shared<SnapSeries>(0, 40);
        series->period_ = 0;
        Scene scene(series);
        double x = scene.left(10) + 10;
        double y = scene.y(100);
        EXPECT_FALSE(ScreenPointsConverterSnap().convert(scene.window.get(), x, y)) << "ticks";
    }
    {
        Scene scene(std::make_shared<SnapSeries>(0, 15));
        double x = scene.left(17) + 10;
        double y = scene.y(100);
        EXPECT_FALSE(ScreenPointsConverterSnap().convert(scene.window.get(), x, y)) << "beyond the last bar";
    }
    {
        Scene scene(std::make_shared<SnapSeries>(0, 40), 10);
        double x = scene.left(-3) + 10;
        double y = scene.y(100);
        EXPECT_FALSE(ScreenPointsConverterSnap().convert(scene.window.get(), x, y)) << "before the first bar";
    }
    {
        Scene scene(std::make_shared<SnapSeries>(3, 40));
        double x = scene.left(1) + 10;
        double y = scene.y(100);
        EXPECT_FALSE(ScreenPointsConverterSnap().convert(scene.window.get(), x, y)) << "padding slot";
        EXPECT_EQ(x, scene.left(1) + 10);
    }
    double x = 10;
    double y = 10;
    EXPECT_FALSE(ScreenPointsConverterFactory::make(false)->convert(nullptr, x, y));
    EXPECT_FALSE(ScreenPointsConverterFactory::make(true)->convert(nullptr, x, y));
}

TEST(ScreenPointsConverterSnapTest, NeighbourRules) {
    struct Case {
        const char* name;
        double i1;
        std::int64_t hole;
        double dx; // from the hole's left edge, on the open level of its neighbours
        bool snaps;
    };
    // The hole's neighbours: bar i + 1 sits 1 to the right of a point 1 left
    // of the hole's right edge, bar i − 1 1 to the left of a point 1 right
    // of its left edge.
    const Case cases[] = {
        {"i + 1 while truncated i1 > i", 19, 10, 19, true},
        {"no i + 1 at the last visible slot", 19, 19, 19, false},
        {"i − 1 past the first visible slot + 1", 29, 11, 1, true},
        {"no i − 1 at the first visible slot + 1", 29, 10, 1, false},
    };
    for (const auto& c : cases) {
        auto series = std::make_shared<SnapSeries>(0, 40, std::set<std::int64_t>{c.hole});
        Scene scene(series, c.i1);
        // Bars near the hole share their open level closely enough at this scale.
        const double open = 95 + 0.5 * static_cast<double>(c.hole + (c.dx > 10 ? 1 : -1));
        double x = scene.left(c.hole) + c.dx;
        double y = scene.y(open);
        const double startX = x;
        EXPECT_EQ(ScreenPointsConverterSnap().convert(scene.window.get(), x, y), c.snaps) << c.name;
        if (c.snaps) {
            EXPECT_DOUBLE_EQ(x, startX + (c.dx > 10 ? 1 : -1)) << c.name;
        } else {
            EXPECT_DOUBLE_EQ(x, startX) << c.name;
        }
    }
}

TEST(ScreenPointsConverterSnapTest, BarsReadThroughPositionsAndRelativeBasis) {
    // Behind 3 padding slots, slot 5 draws bar 2 (high 102), not bar 5 (high 103.5).
    Scene padded(std::make_shared<SnapSeries>(3, 40));
    double x = padded.left(5) + 10;
    double y = padded.y(102) - 3;
    EXPECT_TRUE(ScreenPointsConverterSnap().convert(padded.window.get(), x, y));
    EXPECT_DOUBLE_EQ(y, padded.y(102));

    auto series = std::make_shared<SnapSeries>(0, 40);
    series->settings().dataType = ChartCashItemSeriesDataType::relative;
    series->settings().relativeDataConverter.basisValue = 0;
    Scene relative(series);
    x = relative.left(10) + 10;
    y = relative.y(100) + 3;
    EXPECT_TRUE(ScreenPointsConverterSnap().convert(relative.window.get(), x, y));
    EXPECT_DOUBLE_EQ(y, relative.y(100)) << "every value maps to 100";
}

// A converter kept past its pane answers zeros, never the gone pane's scales.
TEST(ScreenPointsConverterSnapTest, AConverterThatOutlivesItsPaneAnswersZero) {
    auto series = std::make_shared<SnapSeries>(0, 40);
    std::shared_ptr<IPointConverter> converter;
    std::shared_ptr<IPointConverter> plain;
    {
        Scene scene(series);
        converter = scene.window->pointConverter;
        plain = std::make_shared<PanePointConverter>(scene.window);
        ASSERT_NE(converter->yFromValue(100), 0);
        ASSERT_NE(plain->xFromIndex(10), 0);
        // A converter gone before its pane is forgotten by it, and the
        // others still convert.
        auto early = std::make_unique<PanePointConverter>(scene.window);
        EXPECT_EQ(early->xFromIndex(10), plain->xFromIndex(10));
        early.reset();
        EXPECT_EQ(plain->yFromValue(100), converter->yFromValue(100));
        scene.window->pointConverter.reset();
    }
    for (const IPointConverter* c : {converter.get(), plain.get()}) {
        EXPECT_EQ(c->xFromIndex(10), 0);
        EXPECT_EQ(c->yFromValue(100), 0);
        EXPECT_EQ(c->valueFromY(50), 0);
        EXPECT_EQ(c->timeFromX(50), 0);
        EXPECT_EQ(c->xFromTime(600000), 0);
        EXPECT_EQ(c->barCenterXFromTime(600000), 0);
    }
}

} // namespace
} // namespace quantelo
