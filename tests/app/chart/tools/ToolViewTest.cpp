/*
 * Exercises how a tool's model points become screen points and how mouse input flows back into the
 * model. The fixture supplies a pane, a series and a linear converter with round numbers, so
 * expected pixels can be worked out by hand. Tests either run updateScreenPoints over model points
 * or write screen points straight in and call screenPointsChanged. They then hit-test, drag or
 * paint the view. The tests about kept bar positions swap in the real series converter and compare
 * the view's numbers with a fresh conversion, bit for bit or by counting searches.
 */
#include "ToolTestSupport.h"

#include "chart/core/ChartWindow.h"
#include "chart/core/IPointConverter.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartCashItemSeriesSettings.h"
#include "chart/tools/ToolView.h"
#include "chart/view/CashItemSeriesPointConverter.h"
#include "history/Periods.h"
#include "support/GivenBarsCashItem.h"

#include <QImage>
#include <QPainter>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

using test::TwoPointTool;
using R = DataCacheToolRayType;
using SeriesMode = ChartCashItemSeriesDataType;

// Milliseconds, since a minute is 60'000 throughout. The number is far below 2^53, so whole
// milliseconds added to it stay exact in a double and times can be compared with EXPECT_EQ.
constexpr double kToolViewT0 = 1'800'000'000'000.0;

// Four points a minute, two points a price unit, the value 0 at the bottom
// of a 600-high client area (Qt's y grows downwards).
class ToolViewLinearConverter : public IPointConverter {
public:
    // Inverse of xFromTime: x = 40 gives 40 / 4 = 10 minutes, so kToolViewT0 + 600'000.
    double timeFromX(double x) const override { return kToolViewT0 + x / 4 * 60'000; }
    // Inverse of convertYFromValue: y = 400 gives (600 - 400) / 2 = 100, and y = 0 at the top
    // gives 300.
    double valueFromY(double y) const override { return (600 - y) / 2; }
    double xFromTime(double time) const override { return (time - kToolViewT0) / 60'000 * 4; }
    double convertYFromValue(double value) const override { return 600 - value * 2; }
    // One index a minute and not rounded, so a time inside a bar yields a fraction: 90 seconds
    // after kToolViewT0 is index 1.5.
    double indexFromTime(double time) const override { return (time - kToolViewT0) / 60'000; }
    double convertXFromIndex(std::int64_t index) const override { return static_cast<double>(index) * 4; }
    // Half of the four points a bar takes, so the centre of the first bar lies at x = 2.
    double barCenterXFromTime(double time) const override { return xFromTime(time) + 2; }
};

// Pane and series are built anew for each test, so a test may change scale, converter or
// main-window flag without putting them back.
class ToolViewTest : public test::ToolFolders {
protected:
    // The body runs after the member initialisers below, so the window already exists when it is
    // filled in here.
    ToolViewTest() {
        window->rectangle = QRectF(0, 0, 800, 600);
        window->paddingRight = 0;
        // The percent and log scales act on the main pane. With false here the relative and log
        // cases would show raw prices, as the end of the first test demonstrates.
        window->isMainWindow = true;
        window->pointConverter = std::make_shared<ToolViewLinearConverter>();
    }

    std::shared_ptr<ChartWindow> window = std::make_shared<ChartWindow>();
    std::shared_ptr<ChartCashItemSeries> series = std::make_shared<ChartCashItemSeries>();
    // Asked from the window at each call, so a changed rectangle or padding would be seen by the
    // next hit test.
    QRectF client() const { return window->clientRectangle(); }

    // A view whose screen points are these (x, y).
    std::shared_ptr<ToolView> viewAt(std::vector<QPointF> screen, R rayType = R::noRay) {
        // The tool gets exactly as many points as there are screen positions, which keeps the
        // at(i) calls below within range.
        const auto tool = TwoPointTool::make(static_cast<int>(screen.size()));
        tool->rayType = rayType;
        auto view = std::make_shared<ToolView>(tool);
        for (std::size_t i = 0; i < screen.size(); ++i) {
            // Written straight into the view, with no converter involved. The tool's own prices
            // and times stay as made, so views from here suit tests of screen geometry alone.
            view->screenPoints.at(static_cast<int>(i))->point = {screen[i].x(), screen[i].y()};
        }
        // Positions set by hand bypass updateScreenPoints, so the view has to be told that they
        // changed before it is hit-tested or drawn.
        view->screenPointsChanged();
        return view;
    }
};

// Goes from price to y for each scale, then drops the point on its own screen position and expects
// the old price back where the scale can be undone.
TEST_F(ToolViewTest, PricesToScreenAndBackInEachScale) {
    struct Case {
        const char* what;
        SeriesMode mode;
        std::optional<double> basis;
        double price;
        // What the scale makes of the price, before it becomes a pixel. The expected y is 600 - 2
        // * value.
        double value;
        // False where the price can't be recovered: without a usable basis, or where the log scale
        // has raised a price of 0 to a tiny positive one.
        bool returns;
    };
    // Relative is the percent change from the basis: (210 - 200) / 200 * 100 = 5, so y = 590. A
    // basis of 0 gives a fixed 100 and no basis gives 0. The log scale puts 1e-7 in place of a
    // price of 0, so the value is about -20.03 and y about 640.06, below the pane but finite.
    const Case cases[] = {
        {"absolute", SeriesMode::absolute, std::nullopt, 100, 100, true},
        {"relative", SeriesMode::relative, 200, 210, 5, true},
        {"relative, basis 0", SeriesMode::relative, 0, 210, 100, false},
        {"relative, no basis", SeriesMode::relative, std::nullopt, 210, 0, false},
        {"log", SeriesMode::log, 50, 75, std::log(75.0 / 50), true},
        {"log, price 0", SeriesMode::log, 50, 0, std::log(1e-7 / 50), false},
        {"log, no basis", SeriesMode::log, std::nullopt, 75, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChartCashItemSeriesSettings& settings = series->settings();
        settings.dataType = c.mode;
        // Both converters get the same basis and the mode picks between them, so one table column
        // serves both scales.
        settings.relativeDataConverter.basisValue = c.basis;
        settings.logDataConverter.basisValue = c.basis;
        const auto tool = TwoPointTool::make();
        // Ten minutes after the start at four points a minute is x = 40. The price varies by case
        // but the x does not, since the scale has no say in time.
        tool->points.at(0)->point = {kToolViewT0 + 600'000, c.price};
        tool->points.at(1)->point = {kToolViewT0 + 1'200'000, c.price};
        const auto view = std::make_shared<ToolView>(tool);
        view->updateScreenPoints(window.get(), series.get(), true);
        EXPECT_DOUBLE_EQ(view->screenPoints.value(0, 0), 40);
        EXPECT_NEAR(view->screenPoints.value(0, 1), 600 - 2 * c.value, 1e-9);
        if (c.returns) {
            // Drops the point exactly where it already is. For the relative case y = 590 becomes
            // the value 5 and then 200 plus 5 percent, which is 210 again.
            view->movePoint(QPointF(view->screenPoints.value(0, 0), view->screenPoints.value(0, 1)),
                            window.get(), 0, series.get(), false);
            // A tolerance is needed for the price, because the log scale goes through a logarithm
            // and back. The time takes no such detour.
            EXPECT_NEAR(tool->points.value(0, 1), c.price, 1e-9);
            EXPECT_DOUBLE_EQ(tool->points.value(0, 0), kToolViewT0 + 600'000);
        }
    }
    // A pane other than the main one shows prices as they are.
    series->settings().dataType = SeriesMode::relative;
    series->settings().relativeDataConverter.basisValue = 200;
    // Leaves the relative scale and its basis in force. Price 210 would be 5 percent and y = 590
    // on the main pane, while here it has to come out at 600 - 420 = 180.
    window->isMainWindow = false;
    const auto tool = TwoPointTool::make();
    tool->points.at(0)->point = {kToolViewT0, 210};
    const auto view = std::make_shared<ToolView>(tool);
    view->updateScreenPoints(window.get(), series.get(), true);
    EXPECT_DOUBLE_EQ(view->screenPoints.value(0, 1), 600 - 2 * 210);
}

// The views convert many prices at once; each number is still the one the
// series converters and the point converter give, to the bit.
TEST_F(ToolViewTest, ScreenPointsAreTheConvertersNumbersToTheBit) {
    // Picked for rounding and range: zero, a negative price, 0.1 with no exact binary form, and
    // magnitudes near both ends of a double.
    const double prices[] = {0, 210, -3.5, 0.1, 1e-300, 1e300, 123456.789};
    // The missing, zero and negative bases take the converters through their special cases as well
    // as the plain division.
    const std::optional<double> bases[] = {std::nullopt, 0.0, 200.0, 0.37, -4.0};
    // Comparing bit patterns is stricter than ==: 0.0 and -0.0 differ, and a NaN matches another
    // NaN with the same bits instead of failing against itself.
    const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
    ChartCashItemSeriesSettings& settings = series->settings();
    for (const SeriesMode mode : {SeriesMode::absolute, SeriesMode::relative, SeriesMode::log}) {
        for (const std::optional<double>& basis : bases) {
            settings.dataType = mode;
            settings.relativeDataConverter.basisValue = basis;
            settings.logDataConverter.basisValue = basis;
            for (const double price : prices) {
                SCOPED_TRACE(testing::Message()
                             << static_cast<int>(mode) << " " << basis.value_or(-1) << " " << price);
                const auto tool = TwoPointTool::make();
                // Half a millisecond past the minute is still exact in a double, and gives an x
                // just above 4 that any reordering of the arithmetic could round differently.
                tool->points.at(0)->point = {kToolViewT0 + 60'000.5, price};
                // A time before the start gives a slightly negative x. Negating the price also
                // turns 0 into -0.0, which the bit comparison can tell apart.
                tool->points.at(1)->point = {kToolViewT0 - 7, -price};
                const auto view = std::make_shared<ToolView>(tool);
                view->updateScreenPoints(window.get(), series.get(), true);
                const IPointConverter& converter = *window->pointConverter;
                for (int i = 0; i < 2; ++i) {
                    const double p = tool->points.value(i, 1);
                    // The expected value comes from the series' own converters rather than from a
                    // formula repeated here, so the two routes must agree in their order of
                    // operations and not just in their mathematics.
                    const double shown = mode == SeriesMode::relative
                                             ? settings.relativeDataConverter.convert(p)
                                         : mode == SeriesMode::log ? settings.logDataConverter.convert(p)
                                                                   : p;
                    EXPECT_EQ(bits(view->screenPoints.value(i, 0)),
                              bits(converter.xFromTime(tool->points.value(i, 0))));
                    EXPECT_EQ(bits(view->screenPoints.value(i, 1)), bits(converter.yFromValue(shown)));
                }
            }
        }
    }
}

// A view keeps its points' bar positions between updates; whatever moves a
// position (a point's time, the bars, the padding, the end of the live bar,
// the bars going) gives the numbers of a fresh search, to the bit.
TEST_F(ToolViewTest, KeptBarPositionsFollowEveryChangeOfTimesAndBars) {
    // Integer milliseconds, because bar edges are integers. Point times further down mix it with
    // fractions such as 9.5 and become doubles.
    constexpr std::int64_t kMinute = 60'000;
    const auto t0 = static_cast<std::int64_t>(kToolViewT0);
    // Minute bars from t0 with a gap of an hour after the tenth.
    const auto bars = [&](int count, std::int64_t lastLength) {
        std::vector<std::shared_ptr<BaseInterval>> made;
        for (int i = 0; i < count; ++i) {
            // Bar 9 starts at minute 9 and ends at minute 10. Bar 10 starts at 10 + 60 = 70, so
            // minutes 10 to 70 have no bars.
            const std::int64_t left = t0 + i * kMinute + (i >= 10 ? 60 * kMinute : 0);
            // The length of the last bar is a parameter so that a live bar can grow later without
            // any other bar changing.
            made.push_back(
                test::givenBar(left, left + (i + 1 == count ? lastLength : kMinute), 10, 12, 9, 11));
        }
        return made;
    };
    auto item = test::GivenBarsCashItem::make(Periods::minute);
    // Twenty bars: the last one starts at minute 79 and ends at minute 80.
    item->set(bars(20, kMinute));
    // Gaps stay gaps: a bar after one moves the positions after it.
    auto settings = std::make_shared<ChartCashItemSeriesSettings>();
    settings->showEmptyBars = false;
    // Hides the fixture's series of the same name, so the rest of the test works on the one with
    // bars. 2^50 is about 1.1e15, beyond every time used here.
    auto series = std::make_shared<ChartCashItemSeries>(item, 0, std::int64_t{1} << 50, settings, nullptr);
    window->pointConverter = std::make_shared<CashItemSeriesPointConverter>(window, series);
    window->xScale = 4;
    window->i1 = 30;
    window->setPriceRange(120, 80);
    window->yScale = 3;

    // Two points (the views' straight path), one and three (the general
    // one): near the gap, after the last bar, between.
    const std::array<std::pair<double, double>, 3> placed{{{kToolViewT0 + 9.5 * kMinute, 100},
                                                           {kToolViewT0 + 90.25 * kMinute, 105},
                                                           {kToolViewT0 + 40 * kMinute, 99}}};
    std::vector<std::shared_ptr<TwoPointTool>> tools;
    std::vector<std::shared_ptr<ToolView>> views;
    // The points fall at minute 9.5 inside the last bar before the gap, at 90.25 past the end of
    // the bars at 80, and at 40 in the middle of the gap. The one-point tool gets the first of
    // them only.
    for (const int count : {2, 1, 3}) {
        tools.push_back(TwoPointTool::make(count));
        for (int i = 0; i < count; ++i) {
            tools.back()->points.at(i)->point = {placed[static_cast<std::size_t>(i)].first,
                                                 placed[static_cast<std::size_t>(i)].second};
        }
        views.push_back(std::make_shared<ToolView>(tools.back()));
    }
    // The two-point view, whose point 1 lies after the last bar. It is singled out to prove that
    // appending a bar really moves something.
    const std::shared_ptr<ToolView>& view = views.front();
    const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
    // Updates the same long-lived views at each call and compares them with the converter's answer
    // for the same times. A position wrongly kept from an earlier call shows up as a mismatch
    // under the name passed in.
    const auto expectFresh = [&](const char* what) {
        SCOPED_TRACE(what);
        // Read from the window each time, since the test exchanges the converter towards the end.
        const IPointConverter& converter = *window->pointConverter;
        const ChartCashItemSeriesSettings& settings = series->settings();
        for (std::size_t k = 0; k < views.size(); ++k) {
            views[k]->updateScreenPoints(window.get(), series.get(), true);
            for (int i = 0; i < tools[k]->points.count(); ++i) {
                SCOPED_TRACE(testing::Message() << "tool " << k << " point " << i);
                const double price = tools[k]->points.value(i, 1);
                const double shown = settings.dataType == SeriesMode::relative
                                         ? settings.relativeDataConverter.convert(price)
                                         : price;
                EXPECT_EQ(bits(views[k]->screenPoints.value(i, 0)),
                          bits(converter.xFromTime(tools[k]->points.value(i, 0))));
                EXPECT_EQ(bits(views[k]->screenPoints.value(i, 1)), bits(converter.yFromValue(shown)));
            }
        }
    };

    expectFresh("first update");
    // With nothing touched since the first call, this is the round in which kept positions can be
    // reused, and the result has to be the same.
    expectFresh("nothing changed");
    window->i1 = 25;
    // Times and bars are unchanged but x is not, so what a view keeps must not be the finished
    // screen coordinate.
    expectFresh("scrolled");
    for (const auto& tool : tools) {
        // Changes the number inside the existing Point. The point object and the count stay the
        // same, so a view that looks only for replaced points would miss it.
        tool->points.at(0)->point[0] = kToolViewT0 + 12 * kMinute;
    }
    expectFresh("a time edited in place");
    for (const auto& tool : tools) {
        // The other way to change a time: a new Point object takes the slot. Minute 75 is the
        // start of bar 15, beyond the gap.
        tool->points.setPoint(std::make_shared<Point>(std::vector<double>{kToolViewT0 + 75 * kMinute, 101}),
                              0);
    }
    expectFresh("a point replaced");
    series->settings().dataType = SeriesMode::relative;
    // Prices now show as percent of 100, so 105 becomes 5. Only y may follow, while positions on
    // the time axis stay valid.
    series->settings().relativeDataConverter.basisValue = 100;
    expectFresh("percent scale");
    const double beforeAppend = view->screenPoints.value(1, 0);
    // Starts at minute 85, five minutes after the previous last bar ended, so the point at minute
    // 90.25 now follows a different last bar.
    item->append(test::givenBar(t0 + 85 * kMinute, t0 + 86 * kMinute, 10, 12, 9, 11));
    series->recalculateIndices(true);
    expectFresh("a bar appended after a gap");
    // Guards the check above: had the append moved nothing, a stale position would have matched
    // too.
    EXPECT_NE(view->screenPoints.value(1, 0), beforeAppend);
    series->setPaddingBarsCount(5);
    expectFresh("padding");
    // The appended bar is gone and thirty regular ones stand in its place, the last running from
    // minute 89 to 90. The point at 90.25 is still just past the end.
    item->set(bars(30, kMinute));
    series->recalculateIndices(false);
    expectFresh("bars rebuilt");
    // The live last bar grows: only the screen record reads its new end.
    item->set(bars(30, 3 * kMinute));
    // The last bar now ends at minute 92, so the point at 90.25 has moved from behind the bars to
    // inside the last one. Neither the number of bars nor any start time changed, so a check on
    // those alone would keep the old position.
    series->updateScreenData(0, series->count() - 1);
    expectFresh("the last bar grew");

    // Another series' converter on the same pane: its own positions.
    auto otherItem = test::GivenBarsCashItem::make(Periods::minute);
    otherItem->set(bars(12, kMinute));
    auto other = std::make_shared<ChartCashItemSeries>(otherItem, 0, std::int64_t{1} << 50, nullptr, nullptr);
    window->pointConverter = std::make_shared<CashItemSeriesPointConverter>(window, other);
    // The views are still updated with the first series, so prices keep its percent scale while
    // positions have to come from the series behind the new converter.
    expectFresh("another series");
    window->pointConverter = std::make_shared<CashItemSeriesPointConverter>(window, series);
    // Positions worked out for the twelve-bar series must not survive the switch back.
    expectFresh("the first series again");

    // The bars gone: the series answers without them.
    item.reset();
    expectFresh("bars gone");
}

// Kept positions save the series' search only while it announces its time
// line: a series that never does is searched at every update.
TEST_F(ToolViewTest, KeptBarPositionsSkipTheSearchOnlyOnAnAnnouncedTimeLine) {
    // Stands in for a series and counts how often it is asked for a position. Its answers depend
    // on scale, so the time line can change without any bars.
    class CountingSeries : public ChartCashItemSeries {
    public:
        double indexForTime(double time) const override {
            // The counter is mutable because the search is a const method.
            ++searches;
            return (time - kToolViewT0) / 60'000 * scale;
        }
        // Makes the base's timeLineChanged callable from the test, which can then choose when the
        // series announces.
        void announce() { timeLineChanged(); }
        double scale = 1;
        mutable int searches = 0;
    };
    auto counting = std::make_shared<CountingSeries>();
    window->pointConverter = std::make_shared<CashItemSeriesPointConverter>(window, counting);
    window->xScale = 4;
    window->i1 = 100;
    const auto tool = TwoPointTool::make();
    tool->points.at(0)->point = {kToolViewT0 + 60'000, 10};
    tool->points.at(1)->point = {kToolViewT0 + 600'000, 20};
    const auto view = std::make_shared<ToolView>(tool);
    const auto update = [&] { view->updateScreenPoints(window.get(), counting.get(), true); };

    update();
    update();
    // Two updates of two points each: 2 * 2 = 4.
    EXPECT_EQ(counting->searches, 4) << "unannounced: searched at each update";
    counting->announce();
    update();
    update();
    // Four from before plus one for each of the two points. The second update after the
    // announcement adds none.
    EXPECT_EQ(counting->searches, 6) << "announced: searched once";
    tool->points.at(1)->point[0] = kToolViewT0 + 660'000;
    update();
    // Only the edited point is looked up again, so the positions are kept point by point and not
    // as one block.
    EXPECT_EQ(counting->searches, 7) << "one time edited: that one searched";
    const double before = view->screenPoints.value(0, 0);
    // Doubles each index, so the first point goes from 1 to 2. The announcement that follows is
    // what makes the kept positions out of date.
    counting->scale = 2;
    counting->announce();
    update();
    // Both points again: 7 + 2. It is checked before the next line, because asking the converter
    // for an x may search the series as well.
    EXPECT_EQ(counting->searches, 9);
    EXPECT_EQ(view->screenPoints.value(0, 0), window->pointConverter->xFromTime(kToolViewT0 + 60'000));
    EXPECT_NE(view->screenPoints.value(0, 0), before);

    // A tool of another point count (a horizontal line's one) keeps its
    // positions as well.
    const auto single = TwoPointTool::make(1);
    single->points.at(0)->point = {kToolViewT0 + 120'000, 10};
    const auto singleView = std::make_shared<ToolView>(single);
    // Read afresh here, so that searches made by the checks above don't count against the
    // one-point tool.
    const int searched = counting->searches;
    singleView->updateScreenPoints(window.get(), counting.get(), true);
    singleView->updateScreenPoints(window.get(), counting.get(), true);
    EXPECT_EQ(counting->searches, searched + 1);
    EXPECT_EQ(singleView->screenPoints.value(0, 0), window->pointConverter->xFromTime(kToolViewT0 + 120'000));
}

// Covers the ways an update or a move can lack something it needs. Each has to leave screen and
// model points as they were, without a crash.
TEST_F(ToolViewTest, WithoutSeriesOrConverterNothingMovesAndTheCountsStay) {
    const auto tool = TwoPointTool::make();
    tool->points.at(0)->point = {kToolViewT0 + 60'000, 10};
    const auto view = std::make_shared<ToolView>(tool);
    view->updateScreenPoints(window.get(), nullptr, true);
    // Still the value the view was made with. A converted time would have given x = 4.
    EXPECT_EQ(view->screenPoints.value(0, 0), 0);
    view->movePoint(QPointF(100, 100), window.get(), 0, nullptr, false);
    // The tool's points are 0 and 1, so 2 is one past the end and -1 one before the start. Both
    // are ignored even though a series is given.
    view->movePoint(QPointF(100, 100), window.get(), 2, series.get(), false);
    view->movePoint(QPointF(100, 100), window.get(), -1, series.get(), false);
    EXPECT_EQ(tool->points.value(0, 1), 10);
    // Held here so that the same converter can go back to the window for the second half of the
    // test.
    const auto converter = window->pointConverter;
    window->pointConverter.reset();
    view->updateScreenPoints(window.get(), series.get(), true);
    view->movePoint(QPointF(100, 100), window.get(), 0, series.get(), false);
    EXPECT_EQ(view->screenPoints.value(0, 0), 0);
    EXPECT_EQ(tool->points.value(0, 1), 10);
    window->pointConverter = converter;

    // A point the model gained after its view was made is not shown.
    tool->addPoint(1);
    // The model now has three points and the view still two. The update has to go by the view's
    // count, or it would write past its screen points.
    tool->points.at(2)->point = {kToolViewT0, 50};
    view->updateScreenPoints(window.get(), series.get(), true);
    EXPECT_EQ(view->screenPoints.count(), 2);
    EXPECT_DOUBLE_EQ(view->screenPoints.value(0, 0), 4);

    // onlyY keeps the time.
    view->movingType = MovingType::onlyY;
    // x = 400 would stand for minute 100 if the time were taken over. Only y counts here: (600 -
    // 100) / 2 = 250.
    view->movePoint(QPointF(400, 100), window.get(), 0, series.get(), false);
    EXPECT_EQ(tool->points.value(0, 0), kToolViewT0 + 60'000);
    EXPECT_DOUBLE_EQ(tool->points.value(0, 1), 250);
}

// Pins down the reach of a line, which lies between 1.7 and 1.8 points, and on which side each ray
// type carries the line past its two points.
TEST_F(ToolViewTest, HitTests) {
    struct Case {
        const char* what;
        std::vector<QPointF> points;
        R ray;
        QPointF mouse;
        bool hits;
    };
    const std::vector<QPointF> flat = {{100, 300}, {300, 300}};
    // Falls by one in y for every two in x: y = 350 - x / 2. That puts (500, 100), (50, 325) and
    // (600, 50) exactly on its extensions.
    const std::vector<QPointF> slanted = {{100, 300}, {300, 200}};
    // Below the 600-high client area, so neither the segment nor its rays cross the rectangle.
    const std::vector<QPointF> outside = {{100, 700}, {300, 700}};
    // Prices 200 and 150 (y = 600 − 2 × price): the second point lower, then higher.
    const std::vector<QPointF> down = {{200, 200}, {200, 300}};
    const std::vector<QPointF> up = {{200, 300}, {200, 200}};
    // Past an end the distance is measured to the end point: (301.5, 301) is sqrt(2.25 + 1) = 1.80
    // away and misses, (301.2, 301) is 1.56 away and hits. The last two cases step off the slanted
    // line along its normal (1, 2) / sqrt(5), so 1.8 and 1.7 are true distances from the ray.
    const Case cases[] = {
        {"1.7 from the line", flat, R::noRay, {200, 301.7}, true},
        {"1.8 from the line", flat, R::noRay, {200, 298.2}, false},
        {"foot past the end: to the end", flat, R::noRay, {301.5, 301}, false},
        {"near the end", flat, R::noRay, {301.2, 301}, true},
        {"no ray: past the end", flat, R::noRay, {500, 300}, false},
        {"rightRay on its ray", slanted, R::rightRay, {500, 100}, true},
        {"rightRay on the left extension", slanted, R::rightRay, {50, 325}, false},
        {"leftRay on its ray", slanted, R::leftRay, {50, 325}, true},
        {"leftRay on the right extension", slanted, R::leftRay, {500, 100}, false},
        {"doubleRay left", flat, R::doubleRay, {5, 300}, true},
        {"doubleRay right", flat, R::doubleRay, {795, 300}, true},
        {"doubleRay missing the rectangle: segment", outside, R::doubleRay, {200, 700}, true},
        {"doubleRay missing the rectangle: no rays", outside, R::doubleRay, {500, 700}, false},
        {"vertical ray, second lower: on to lower prices", down, R::ray, {200, 550}, true},
        {"vertical ray, second lower: not above the first", down, R::ray, {200, 100}, false},
        {"vertical ray, second higher: on to higher prices", up, R::ray, {200, 50}, true},
        {"vertical ray, second higher: not below the first", up, R::ray, {200, 550}, false},
        {"one point", {{200, 300}}, R::doubleRay, {200, 300}, false},
        // A line whose points coincide has no rays: the point itself.
        {"equal points with a ray: 1.7 off", {{200, 300}, {200, 300}}, R::rightRay, {201.2, 301.2}, true},
        {"equal points with a ray: 1.8 off", {{200, 300}, {200, 300}}, R::rightRay, {200, 301.8}, false},
        // Far from the segment's box, on its ray, and just off the line there.
        {"rightRay far out on its ray", slanted, R::rightRay, {600, 50}, true},
        {"rightRay far out, 1.8 off its line",
         slanted,
         R::rightRay,
         {600 + 1.8 / std::sqrt(5.0), 50 + 3.6 / std::sqrt(5.0)},
         false},
        {"rightRay far out, 1.7 off its line",
         slanted,
         R::rightRay,
         {600 + 1.7 / std::sqrt(5.0), 50 + 3.4 / std::sqrt(5.0)},
         true},
    };
    for (const Case& c : cases) {
        const auto view = viewAt(c.points, c.ray);
        EXPECT_EQ(view->hitTest(c.mouse, client()), c.hits) << c.what;
    }
}

// Handles answer only while the tool is selected. The grab area is a square reaching just under 9
// points to each side.
TEST_F(ToolViewTest, HandlesAreGrabbedInsideAnOpenSquare) {
    const auto view = viewAt({{100, 300}, {300, 300}});
    EXPECT_EQ(view->hitTestPoint(QPointF(100, 300)), -1); // not selected
    view->currentSelection->currentState = SelectionState::hovered;
    EXPECT_EQ(view->hitTestPoint(QPointF(100, 300)), -1);
    view->currentSelection->currentState = SelectionState::selected;
    struct Case {
        QPointF mouse;
        int handle;
    };
    // 108.99 is 8.99 from the handle and hits, 109 is exactly 9 away and doesn't. (291.5, 308.5)
    // is 8.5 off on both axes, about 12 in a straight line, so a circle of radius 9 would have
    // missed it. The last case lies on the line but at no handle.
    for (const Case c : {Case{{108.99, 300}, 0}, Case{{109, 300}, -1}, Case{{100, 291.01}, 0},
                         Case{{100, 291}, -1}, Case{{291.5, 308.5}, 1}, Case{{200, 300}, -1}}) {
        EXPECT_EQ(view->hitTestPoint(c.mouse), c.handle) << c.mouse.x() << "," << c.mouse.y();
    }
}

// A filled triangle's outline.
class ShapeView : public ToolView {
public:
    // hasShape is set for the view by hand; the outline itself comes from the override below.
    explicit ShapeView(std::shared_ptr<DataCacheTool> tool) : ToolView(std::move(tool)) { hasShape = true; }
    // Returns fixed corners whatever the screen points are, so the test can tell a hit on the fill
    // from a hit on the line.
    std::optional<QPainterPath> shapePath() const override {
        QPainterPath path(QPointF(100, 100));
        path.lineTo(300, 100);
        path.lineTo(200, 50);
        path.closeSubpath();
        return path;
    }
};

TEST_F(ToolViewTest, AShapeHitsInsideWithinTheClientArea) {
    const auto tool = TwoPointTool::make(2);
    ShapeView view(tool);
    view.screenPoints.at(0)->point = {100, 100};
    view.screenPoints.at(1)->point = {300, 100};
    view.screenPointsChanged();
    // Twenty points above the segment at y = 100, far outside a line's reach, so the hit can come
    // only from the filled area.
    EXPECT_TRUE(view.hitTest(QPointF(200, 80), client()));
    // Within the triangle's bounding box but outside it: at x = 120 the left edge is at y = 90,
    // and 60 lies above that.
    EXPECT_FALSE(view.hitTest(QPointF(120, 60), client()));
    // The same spot as the hit above, now to the right of a client area that ends at x = 100.
    EXPECT_FALSE(view.hitTest(QPointF(200, 80), QRectF(0, 0, 100, 100)));
}

// Drags a tool through a thousand small steps and compares the end with one single move. Adding
// each step to the current position would pile up rounding errors and fail the exact comparison.
TEST_F(ToolViewTest, AWholeToolDragEndsAtTheStartPlusTheWholeOffset) {
    const auto tool = TwoPointTool::make();
    tool->points.at(0)->point = {kToolViewT0 + 1'380'000, 137.3};
    tool->points.at(1)->point = {kToolViewT0 + 2'580'000, 121.7};
    const auto view = std::make_shared<ToolView>(tool);
    view->updateScreenPoints(window.get(), series.get(), true);
    const QPointF a(view->screenPoints.value(0, 0), view->screenPoints.value(0, 1));
    const QPointF b(view->screenPoints.value(1, 0), view->screenPoints.value(1, 1));
    // The midpoint lies on the segment and away from both ends, so the press takes the whole tool
    // and no handle.
    const QPointF press = (a + b) / 2;
    ASSERT_TRUE(view->startMoving(press, client()));
    EXPECT_TRUE(view->currentMovement->wholeTool);
    // Neither number has an exact binary form, so every addition may round a little.
    const QPointF step(0.37, -0.23);
    QPointF mouse = press;
    for (int k = 0; k < 1000; ++k) {
        mouse += step;
        view->moveTo(mouse, window.get(), series.get());
        // Feeds the moved model back into the screen points after each step, as the next move must
        // not start from them.
        view->updateScreenPoints(window.get(), series.get(), false);
    }
    // Taken from the summed mouse position and not from 1000 * 0.37, because the sum carries its
    // own rounding and the tool is to follow the mouse.
    const double dx = mouse.x() - press.x();
    const double dy = mouse.y() - press.y();
    const ToolViewLinearConverter converter;
    EXPECT_EQ(tool->points.value(0, 0), converter.timeFromX(a.x() + dx));
    EXPECT_EQ(tool->points.value(0, 1), converter.valueFromY(a.y() + dy));
    EXPECT_EQ(tool->points.value(1, 0), converter.timeFromX(b.x() + dx));
    EXPECT_EQ(tool->points.value(1, 1), converter.valueFromY(b.y() + dy));
}

// A press near a handle of a selected tool moves that one point and leaves the other untouched,
// down to its object.
TEST_F(ToolViewTest, AHandleDragWritesOnlyItsPoint) {
    const auto tool = TwoPointTool::make();
    tool->points.at(0)->point = {kToolViewT0 + 400'000, 100};
    tool->points.at(1)->point = {kToolViewT0 + 800'000, 150};
    const auto view = std::make_shared<ToolView>(tool);
    view->updateScreenPoints(window.get(), series.get(), true);
    view->currentSelection->currentState = SelectionState::selected;
    // Kept to compare addresses later, which shows that the other point was not even replaced by
    // an equal one.
    const Point* first = tool->points.at(0);
    // Pressed 3 points to the right of the handle, inside its grab square.
    ASSERT_TRUE(view->startMoving(QPointF(view->screenPoints.value(1, 0) + 3, view->screenPoints.value(1, 1)),
                                  client()));
    EXPECT_EQ(view->currentMovement->movingPointNo, 1);
    EXPECT_FALSE(view->currentMovement->wholeTool);
    view->moveTo(QPointF(120, 380), window.get(), series.get());
    EXPECT_EQ(tool->points.at(0), first);
    EXPECT_EQ(tool->points.at(0)->point, (std::vector<double>{kToolViewT0 + 400'000, 100}));
    // The point lands on the mouse itself, without the 3 points of the press: 120 / 4 = 30
    // minutes, and (600 - 380) / 2 = 110.
    EXPECT_EQ(tool->points.at(1)->point, (std::vector<double>{kToolViewT0 + 1'800'000, 110}));
    // Off the tool nothing starts.
    const auto other = viewAt({{100, 300}, {300, 300}});
    EXPECT_FALSE(other->startMoving(QPointF(200, 400), client()));
}

// Counts the halo's edges.
class CountingView : public ToolView {
public:
    using ToolView::ToolView;
    std::vector<std::pair<QPointF, QPointF>> edges;
    // Records the edge and then lets the base draw it, so counting doesn't change what is painted.
    void drawHaloSegment(QPainter& painter, ChartWindow* window, double x1, double y1, double x2,
                         double y2) override {
        edges.emplace_back(QPointF(x1, y1), QPointF(x2, y2));
        ToolView::drawHaloSegment(painter, window, x1, y1, x2, y2);
    }
};

TEST_F(ToolViewTest, TheSelectionIsDrawnOnlyWhenSelectedAndHandlesAloneOnAHandle) {
    // Every call paints on a fresh transparent image, so an alpha of 0 means that nothing was
    // drawn there in that state.
    auto paint = [&](ToolView& view) {
        QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        view.draw(painter, window.get(), nullptr);
        return image;
    };
    const auto view = viewAt({{100, 200}, {300, 200}});
    // Halfway along the line and 100 points from both handles, so paint here can come from the
    // halo but not from a handle.
    const QPoint onLine(200, 200);
    const QPoint handle(100, 200);
    for (const SelectionState state : {SelectionState::none, SelectionState::hovered}) {
        view->currentSelection->currentState = state;
        const QImage image = paint(*view);
        EXPECT_EQ(image.pixelColor(onLine).alpha(), 0);
        EXPECT_EQ(image.pixelColor(handle).alpha(), 0);
    }
    view->currentSelection->currentState = SelectionState::selected;
    QImage image = paint(*view);
    EXPECT_GT(image.pixelColor(onLine).alpha(), 0); // the halo
    EXPECT_EQ(image.pixelColor(handle), QColor(Qt::white));
    // With a handle chosen the halo goes, but the handles stay, including the one at point 0 that
    // wasn't chosen.
    view->currentSelection->selectedPointNo = 1;
    image = paint(*view);
    EXPECT_EQ(image.pixelColor(onLine).alpha(), 0);
    EXPECT_EQ(image.pixelColor(handle), QColor(Qt::white));

    // Nothing at all when the first point lies at the end of the doubles.
    for (const double far : {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity()}) {
        // Back to no chosen handle, the state that drew a halo above. Otherwise an empty line
        // would say nothing about the far point.
        view->currentSelection->selectedPointNo = -1;
        view->screenPoints.at(0)->point = {far, 200};
        image = paint(*view);
        EXPECT_EQ(image.pixelColor(onLine).alpha(), 0);
        // The second point is an ordinary one, yet its handle is missing too: one unusable first
        // point suppresses the whole drawing.
        EXPECT_EQ(image.pixelColor(QPoint(300, 200)).alpha(), 0);
    }
}

TEST_F(ToolViewTest, TheHaloClosesTheOutline) {
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    struct Case {
        int points;
        std::size_t edges;
    };
    // Each point starts one edge. Two points give 0 to 1 and 1 to 0, and a single point gives one
    // edge from itself to itself.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}}) {
        CountingView view(TwoPointTool::make(c.points));
        for (int i = 0; i < c.points; ++i) {
            view.screenPoints.at(i)->point = {10.0 * i, 5};
        }
        view.drawHalo(painter, window.get());
        // An ASSERT, because back() on an empty list below would be undefined.
        ASSERT_EQ(view.edges.size(), c.edges);
        // The last edge goes back to the first point.
        EXPECT_EQ(view.edges.back().second, QPointF(0, 5));
    }
}

TEST_F(ToolViewTest, PlatesArrowsAndShapes) {
    // Square corners up to 6 wide or high, rounded from 7.
    struct Corner {
        QSizeF size;
        double radius;
    };
    for (const Corner c : {Corner{{6, 20}, 0}, Corner{{7, 20}, 3}, Corner{{20, 6}, 0}, Corner{{20, 7}, 3}}) {
        EXPECT_EQ(ToolView::plateCornerRadius(c.size), c.radius) << c.size.width() << "x" << c.size.height();
    }
    // Above-left of the point: right edge 4 left of it, bottom 4 above it.
    const QRectF plate = ToolView::plateRect(QSizeF(30, 13), QPointF(200, 100));
    // The right edge is 200 - 4 = 196 and the bottom 100 - 4 = 96. The width is the text's 30 plus
    // 8, while the height stays at 13.
    EXPECT_EQ(plate, QRectF(158, 83, 38, 13));

    // No head for equal ends; a head behind the tip otherwise.
    EXPECT_FALSE(ToolView::arrowHead(QPointF(5, 5), QPointF(5, 5), 10, 0.5));
    // Both wings are 10 long and 30 degrees off the shaft: x = 100 - 8.66 = 91.34 for each, and y
    // = 95 and 105, which add up to 200 and lie 10 apart.
    const auto head = ToolView::arrowHead(QPointF(0, 100), QPointF(100, 100), 10, std::numbers::pi / 6);
    ASSERT_TRUE(head);
    EXPECT_NEAR(head->first.x(), 100 - 10 * std::cos(std::numbers::pi / 6), 1e-9);
    EXPECT_NEAR(head->second.x(), head->first.x(), 1e-9);
    EXPECT_NEAR(head->first.y() + head->second.y(), 200, 1e-9);
    EXPECT_NEAR(std::fabs(head->first.y() - head->second.y()), 10, 1e-9);

    // A filled shape in the pen's colour; an outline only strokes.
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before pixels
        // are read.
        QPainter painter(&image);
        const Pen fill = Pen::make(QColor(Qt::red), 1, DashStyle::solid);
        ToolView::drawFilledShape(painter, &fill, {{10, 10}, {40, 10}, {10, 40}}, true);
        const Pen line = Pen::make(QColor(Qt::blue), 1, DashStyle::solid);
        ToolView::drawFilledShape(painter, &line, {{50, 50}, {90, 50}, {50, 90}}, false);
        // An empty list of corners has to be accepted and draw nothing.
        ToolView::drawFilledShape(painter, &line, {}, true);
    }
    EXPECT_EQ(image.pixelColor(15, 15), QColor(Qt::red));
    // Inside the second triangle, whose long side runs along x + y = 140, so a fill would have
    // coloured it.
    EXPECT_EQ(image.pixelColor(60, 60).alpha(), 0);
    EXPECT_EQ(image.pixelColor(70, 50).blue(), 255);
}

} // namespace
} // namespace quantelo
