// A pane: auto-scale with label room, the manual range, header layout and
// the series point converter's formulas.
#include "ChartTestApplication.h"

#include "chart/core/ChartSeriesDataConverter.h"
#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartBaseRenderer.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartPanelWindow.h"
#include "chart/renderers/ChartPlateRenderer.h"
#include "chart/renderers/PlateOverlay.h"
#include "chart/view/CashItemSeriesPointConverter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <map>
#include <memory>

namespace quantelo {
namespace {

// Panes and plates read the chart faces: the application comes first, or the
// bundled faces stay unregistered for the rest of the test program.
class ChartWindowTest : public ::testing::Test {
protected:
    void SetUp() override { test::chartApplication(); }
};

// Answers a fixed range (or none) and records label room.
class RangeRenderer : public ChartBaseRenderer {
public:
    // When false, findMinMax refuses and leaves its output arguments untouched, which stands for a
    // renderer with nothing to scale by.
    bool answers = true;
    double low = 10;
    double high = 20;
    // Keyed by the value a label sits at, with the height the label needs as the mapped number:
    // {20, 30} asks for 30 points above value 20.
    std::map<double, double> top;
    std::map<double, double> bottom;
    // Counts refusals as well as answers, so a test can tell "not asked" from "asked without
    // result".
    int asked = 0;

    // Overwrites min and max but only adds to the room maps: insert keeps an entry already present
    // under the same value.
    bool findMinMax(double& min, double& max, std::map<double, double>& topRoom,
                    std::map<double, double>& bottomRoom, ChartWindow*) override {
        ++asked;
        if (!answers) {
            return false;
        }
        min = low;
        max = high;
        topRoom.insert(top.begin(), top.end());
        bottomRoom.insert(bottom.begin(), bottom.end());
        return true;
    }
};

// A pane with one fake renderer. The test keeps its own pointer to that renderer, so its answers
// can still be changed after it has joined the window's list.
struct AutoScalePane {
    std::shared_ptr<ChartWindow> window = std::make_shared<ChartWindow>();
    std::shared_ptr<RangeRenderer> renderer = std::make_shared<RangeRenderer>();
    AutoScalePane() {
        // With the usual padding of 20 at each end, a height of 440 leaves 400 points for the
        // data, which keeps the expected numbers round.
        window->rectangle = QRectF(0, 0, 400, 440);
        window->paddingRight = 0;
        window->renderers.push_back(renderer);
    }
};

// One row of the auto-scale table: the range and label room the renderer reports, the padding in
// pixels at each end, and the range the pane must end up with.
struct AutoScaleCase {
    const char* name;
    double low, high;
    std::map<double, double> top;
    double padding;
    double expectedMin, expectedMax;
};

TEST_F(ChartWindowTest, AutoScaleFitsDataLabelsAndPadding) {
    // The range grows by padding × span / free height. With 20 at each end, 10 × 20 / 400 = 0.5,
    // so 10..20 becomes 9.5..20.5. A label needing 30 at the top value shrinks the free height to
    // 440 - 20 - 20 - 30 = 370 and adds its 30 to the top padding, hence 50 / 370 above and 20 /
    // 370 below. The same label at value 10 already has the whole pane above it. Padding of 300
    // twice exceeds 440, so no free height is left to divide by and the range stays as reported.
    const AutoScaleCase cases[] = {
        {"air of 20 at each end", 10, 20, {}, 20, 9.5, 20.5},
        {"flat range widened by the deltas", 5, 5, {}, 0, 4, 6},
        {"label needing 30 above the top",
         10,
         20,
         {{20, 30}},
         20,
         10 - 10 * 20.0 / 370,
         20 + 10 * 50.0 / 370},
        {"label far below the top adds nothing", 10, 20, {{10, 30}}, 20, 9.5, 20.5},
        {"no free height: bare range", 10, 20, {}, 300, 10, 20},
    };
    for (const auto& c : cases) {
        // A new pane for each row, so neither the range nor the recalculation flags of one case
        // reach the next.
        AutoScalePane pane;
        pane.renderer->low = c.low;
        pane.renderer->high = c.high;
        pane.renderer->top = c.top;
        pane.window->autoScalePaddPixel = c.padding;
        pane.window->calculateAutoScale();
        EXPECT_NEAR(pane.window->fMinFloatY, c.expectedMin, 1e-9) << c.name;
        EXPECT_NEAR(pane.window->fMaxFloatY, c.expectedMax, 1e-9) << c.name;
    }
}

TEST_F(ChartWindowTest, AutoScaleWithoutAnswerKeepsRangeAndConsumesFlags) {
    AutoScalePane pane;
    pane.renderer->answers = false;
    pane.window->fMinFloatY = 3;
    pane.window->fMaxFloatY = 7;
    // Raised by hand so that finding it lowered afterwards proves the call consumed the request,
    // although no renderer gave a range.
    pane.window->needRecalcAutoScale = true;
    pane.window->calculateAutoScale();
    EXPECT_EQ(pane.window->fMinFloatY, 3);
    EXPECT_EQ(pane.window->fMaxFloatY, 7);
    EXPECT_FALSE(pane.window->needRecalcAutoScale);
    EXPECT_FALSE(pane.window->calculateOnce);

    // A renderer left out of auto-scale is not asked.
    AutoScalePane skipped;
    skipped.renderer->setUseInAutoScale(false);
    skipped.window->calculateAutoScale();
    EXPECT_EQ(skipped.renderer->asked, 0);
}

TEST_F(ChartWindowTest, AutoScaleOffRunsOnceThenOnRequest) {
    AutoScalePane pane;
    // Even with auto-scale off the first call goes through to the renderer, and the second does
    // not. After that, each needRecalcAutoScale buys exactly one more pass.
    pane.window->autoScale = false;
    pane.window->calculateAutoScale();
    pane.window->calculateAutoScale();
    EXPECT_EQ(pane.renderer->asked, 1);
    pane.window->needRecalcAutoScale = true;
    pane.window->calculateAutoScale();
    pane.window->calculateAutoScale();
    EXPECT_EQ(pane.renderer->asked, 2);
}

TEST_F(ChartWindowTest, SetPriceRangeIgnoresBoundsOutOfReach) {
    ChartWindow window;
    window.rectangle = QRectF(0, 0, 100, 200);
    window.paddingRight = 0;
    ChartSeriesLogDataConverter log;
    log.basisValue = 1;
    // Turns a bound on the log scale back into a price. With a basis of 1, log(100), about 4.6,
    // reverts to 100.
    const auto revert = [&](double v) { return log.convertBack(v); };

    // The maximum is the first argument and the minimum the second. The limit is exclusive: 1e8
    // itself is refused, while 99999999 is accepted.
    window.setPriceRange(1e8, 0);
    EXPECT_EQ(window.fMaxFloatY, 0) << "1e8 ignored";
    window.setPriceRange(99999999.0, 0);
    EXPECT_EQ(window.fMaxFloatY, 99999999.0) << "just below applies";
    window.setPriceRange(std::nan(""), 0);
    EXPECT_EQ(window.fMaxFloatY, 99999999.0) << "NaN ignored";
    // log(2e8) is only about 19.1 and would pass as a plain number; it is refused because the
    // limit applies to the reverted price.
    window.setPriceRange(std::log(2e8), 0, revert);
    EXPECT_EQ(window.fMaxFloatY, 99999999.0) << "reverted bound past 1e8 ignored";
    window.setPriceRange(std::log(100.0), 0, revert);
    EXPECT_DOUBLE_EQ(window.fMaxFloatY, std::log(100.0));
    // The minimum is checked in the price space too (a range upside down
    // puts the bound past 1e8 there).
    window.setPriceRange(std::log(50.0), std::log(2e8), revert);
    // One bad bound rejects the whole call: the acceptable maximum log(50) is not taken either, so
    // the pane never holds half of a new range.
    EXPECT_DOUBLE_EQ(window.fMaxFloatY, std::log(100.0)) << "reverted minimum past 1e8 ignored";
    EXPECT_EQ(window.fMinFloatY, 0);

    // A range without height has no points per unit, so the scale becomes 0 and the converter
    // answers 0 in both directions instead of dividing by it.
    window.setPriceRange(5, 5);
    EXPECT_EQ(window.yScale, 0);
    // The window lives on the stack, so the shared pointer gets a deleter that does nothing; an
    // ordinary one would delete a local variable.
    CashItemSeriesPointConverter converter(
        std::shared_ptr<const ChartWindow>(&window, [](const ChartWindow*) {}), nullptr);
    EXPECT_EQ(converter.yFromValue(5), 0);
    EXPECT_EQ(converter.valueFromY(50), 0);
}

TEST_F(ChartWindowTest, HeaderFollowsPaddingAndRemembersScaleWidth) {
    ChartWindow window;
    window.rectangle = QRectF(0, 100, 300, 200);
    window.headerVisible = true;
    ChartPriceScaleLayoutInfo info{55};
    window.layoutHeader(&info);
    EXPECT_EQ(window.paddingTop, 20);
    EXPECT_EQ(window.paddingRight, 55);
    // Without layout info the width of 55 from the previous call has to survive, or the right
    // padding would jump between the two layouts.
    window.layoutHeader(nullptr);
    EXPECT_EQ(window.paddingRight, 55) << "no info keeps prevScaleW";

    window.paddingLeft = 12;
    // The header starts one point left of the left padding, 12 - 1 = 11, and its top is the pane's
    // own top of 100, so the rectangles are in the chart's coordinates rather than relative to the
    // pane.
    const auto header = window.headerRectangles();
    EXPECT_EQ(header.header.left(), 11);
    EXPECT_EQ(header.header.top(), 100);
    EXPECT_FALSE(header.collapser.isEmpty());
    window.isMainWindow = true;
    EXPECT_TRUE(window.headerRectangles().collapser.isEmpty()) << "no main collapser";

    ChartOverlayWindow overlay;
    // Nothing here sets headerVisible: the overlay's own layout switches it on and reserves the
    // header height plus one.
    overlay.layoutHeader(nullptr);
    EXPECT_TRUE(overlay.headerVisible);
    EXPECT_EQ(overlay.paddingTop, overlay.headerHeight + 1);
}

TEST_F(ChartWindowTest, HeaderShowsWithFirstPlateAndGoesWithLast) {
    ChartPanelWindow pane;
    pane.rectangle = QRectF(0, 0, 300, 200);
    auto plates = std::make_shared<ChartPlateRenderer>();
    pane.mainThreadBottomRenderers.push_back(plates);
    pane.layoutHeader(nullptr);
    // A plate renderer alone is not enough. While its list is empty the pane shows no header and
    // the client area begins at the pane's top.
    EXPECT_FALSE(pane.headerVisible);
    EXPECT_EQ(pane.clientRectangle().top(), 0);

    plates->platesIndicator.push_back(std::make_shared<PlateOverlay>());
    pane.layoutHeader(nullptr);
    EXPECT_TRUE(pane.headerVisible);
    EXPECT_EQ(pane.clientRectangle().top(), pane.headerHeight + 1);
    // The layout also hands the header's places to the plate renderer, with the header rectangle
    // moved one point left. These must be compared after layoutHeader, which is what fills them
    // in.
    EXPECT_EQ(plates->rectangle, pane.headerRectangles().header.translated(-1, 0));
    EXPECT_EQ(plates->colloapserRectangle, pane.headerRectangles().collapser);

    plates->platesIndicator.clear();
    pane.layoutHeader(nullptr);
    EXPECT_FALSE(pane.headerVisible);
    EXPECT_EQ(pane.clientRectangle().top(), 0);
}

TEST_F(ChartWindowTest, ThePlateLookUpFollowsEveryChangeOfTheLists) {
    ChartPanelWindow pane;
    auto other = std::make_shared<RangeRenderer>();
    auto first = std::make_shared<ChartPlateRenderer>();
    // The same plain renderer stands in both lists, so the look-up has to skip entries of other
    // types rather than take the first one it meets.
    pane.mainThreadBottomRenderers = {other};
    pane.mainThreadTopRenderers = {other, first};
    EXPECT_EQ(pane.plateRenderer(), first.get()) << "the top list after the bottom one";
    EXPECT_EQ(pane.plateRenderer(), first.get());

    // Replaced in place, lists of the same lengths.
    auto second = std::make_shared<ChartPlateRenderer>();
    // Neither list changes its length here, so a result remembered by list size alone would still
    // name the replaced renderer.
    pane.mainThreadTopRenderers[1] = second;
    EXPECT_EQ(pane.plateRenderer(), second.get());
    // One in the bottom list comes first.
    auto bottom = std::make_shared<ChartPlateRenderer>();
    pane.mainThreadBottomRenderers.push_back(bottom);
    EXPECT_EQ(pane.plateRenderer(), bottom.get());
    // A renderer gone and another one made in its place.
    pane.mainThreadBottomRenderers.pop_back();
    // Drops the last reference, so the renderer is destroyed before the next one is made. The new
    // object may land at the same address, where comparing raw pointers would not notice the
    // change.
    bottom.reset();
    pane.mainThreadBottomRenderers.push_back(std::make_shared<RangeRenderer>());
    EXPECT_EQ(pane.plateRenderer(), second.get());
    pane.mainThreadTopRenderers.clear();
    EXPECT_EQ(pane.plateRenderer(), nullptr);
}

// Positions at 60-second steps from t = 0.
class LinearSeries : public ChartCashItemSeries {
public:
    std::int64_t fullCount() const override { return 100; }
    std::int64_t count() const override { return 100; }
    // Times are in milliseconds, so index 2 is 120000. indexForTime is the exact inverse and keeps
    // fractions: 90.6 × 60000 gives 90.6, not 90.
    double timeForIndex(std::int64_t i, CashItemLevel = CashItemLevel::timeIndex) const override {
        return static_cast<double>(i) * 60000;
    }
    double indexForTime(double t) const override { return t / 60000; }
    double timeForFractionalIndex(double i) const override { return i * 60000; }
    std::int64_t period() const override { return 1; }
};

TEST_F(ChartWindowTest, SeriesConverterFormulas) {
    auto window = std::make_shared<ChartWindow>();
    window->rectangle = QRectF(0, 0, 440, 200);
    window->paddingRight = 40; // client right at 400
    // The rightmost slot. Its left edge lies one slot width inside the client's right edge, so x =
    // 400 - (i1 + 1 - index) × xScale.
    window->i1 = 99;
    window->fMinFloatY = 90;
    window->fMaxFloatY = 110;
    // Points per unit, 200 / (110 - 90). The bounds are assigned directly here, so the scale that
    // belongs to them is set by hand as well.
    window->yScale = 10;
    auto series = std::make_shared<LinearSeries>();
    CashItemSeriesPointConverter converter(window, series);

    for (double scale : {4.0, 7.5}) {
        window->xScale = scale;
        EXPECT_DOUBLE_EQ(converter.xFromIndex(99), 400 - scale) << scale;
        EXPECT_DOUBLE_EQ(converter.xFromTime(90 * 60000.0), 400 - 10 * scale) << scale;
        EXPECT_DOUBLE_EQ(converter.timeFromX(converter.xFromIndex(42)), 42 * 60000.0) << scale;
        // The time falls inside bar 90, so the fraction is dropped before half a slot is added: at
        // a scale of 4 that is 400 - 40 + 2 = 362.
        EXPECT_DOUBLE_EQ(converter.barCenterXFromTime(90.6 * 60000), 400 - 10 * scale + scale / 2) << scale;
    }
    // Qt's y grows downwards: a higher value lies higher up.
    EXPECT_LT(converter.yFromValue(100), converter.yFromValue(90));
    // The lowest value of the range sits on the client's bottom edge.
    EXPECT_DOUBLE_EQ(converter.yFromValue(90), 200);
    EXPECT_DOUBLE_EQ(converter.valueFromY(converter.yFromValue(103.5)), 103.5);

    // Each conversion answers 0 when the part it depends on, series or pane, is absent. Callers
    // get a number, not an error.
    CashItemSeriesPointConverter noSeries(window, nullptr);
    EXPECT_EQ(noSeries.timeFromX(100), 0);
    EXPECT_EQ(noSeries.indexFromTime(60000), 0);
    CashItemSeriesPointConverter noPane(std::weak_ptr<const ChartWindow>(), series);
    EXPECT_EQ(noPane.xFromIndex(3), 0);
    EXPECT_EQ(noPane.yFromValue(100), 0);
    EXPECT_EQ(noPane.indexFromTime(120000), 2) << "needs only the series";
}

// Many points at once give each point's own numbers, to the bit, also
// without a series, without the pane and with a flat scale.
TEST_F(ChartWindowTest, SeriesConverterOfManyPointsGivesEachPointsNumbers) {
    // Uneven sizes and scales make most results inexact, so a batch calculation that groups its
    // arithmetic differently from the single calls is likely to show in the last bits.
    auto window = std::make_shared<ChartWindow>();
    window->rectangle = QRectF(3.25, 1.5, 437.7, 201.3);
    window->paddingRight = 40.1;
    window->i1 = 99.3;
    window->xScale = 4.7;
    window->fMinFloatY = 90.01;
    window->fMaxFloatY = 110.3;
    window->yScale = 9.87;
    auto series = std::make_shared<LinearSeries>();
    CashItemSeriesPointConverter converter(window, series);
    CashItemSeriesPointConverter noSeries(window, nullptr);
    CashItemSeriesPointConverter noPane(std::weak_ptr<const ChartWindow>(), series);
    // Includes a time just short of index 100, one before the first bar and one far beyond any
    // bar, where rounding and range handling could differ between the two paths.
    const std::vector<double> times = {0, 61'234.5, 5'999'999.9, -60'000, 1e300};
    const std::vector<double> values = {90.01, 103.77, -1e-300, 1e12, -7.3};
    for (const double yScale : {9.87, 0.0}) {
        window->yScale = yScale;
        for (const IPointConverter* c :
             {static_cast<const IPointConverter*>(&converter), static_cast<const IPointConverter*>(&noSeries),
              static_cast<const IPointConverter*>(&noPane)}) {
            // Filled with -1 because 0 is a real answer of the converters lacking a part: an
            // output left unwritten would otherwise pass for one.
            std::vector<double> xs(times.size(), -1);
            std::vector<double> ys(times.size(), -1);
            c->screenPointsFromTimesAndValues(times.data(), values.data(), times.size(), xs.data(),
                                              ys.data());
            for (std::size_t i = 0; i < times.size(); ++i) {
                SCOPED_TRACE(i);
                // Comparing the bits is stricter than comparing doubles: it tells 0.0 from -0.0,
                // and it accepts a NaN that matches bit for bit, which == never does.
                EXPECT_EQ(std::bit_cast<std::uint64_t>(xs[i]),
                          std::bit_cast<std::uint64_t>(c->xFromTime(times[i])));
                EXPECT_EQ(std::bit_cast<std::uint64_t>(ys[i]),
                          std::bit_cast<std::uint64_t>(c->yFromValue(values[i])));
            }
        }
    }
}

} // namespace
} // namespace quantelo
