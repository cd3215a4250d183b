// The quantity-time chart of the aggressor balance panel: the running sums of
// its lines, the step paths bounded by the plot's width, the ranges and
// layout one update computes, the scales' rules and what it looks like.

#include "controls/views/EmptyContentView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "info/aggressor/AggressorCalculation.h"
#include "info/aggressor/AggressorChartViewController.h"
#include "info/aggressor/SimpleQtyPointerConverter.h"
#include "info/aggressor/SimpleQtyTimeChart.h"
#include "info/aggressor/SimpleQtyTimeQtyScaleRenderer.h"
#include "info/aggressor/SimpleQtyTimeStore.h"
#include "info/aggressor/SimpleQtyTimeTimeScaleRenderer.h"
#include "market/superdom/AggressorObject.h"
#include "platform/BundleResources.h"
#include "platform/QtMainQueue.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QImage>
#include <QPainterPath>

#include <QApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

// The clock reading the charts of this fixture get. A fixed instant makes the end of a one-instant
// time span predictable, and it lies far beyond the times used in the range cases.
constexpr std::int64_t kNow = 9'000'000;

// One chart line as a test describes it. The second number of a pair is a change, not a level:
// {1000, 50}, {2000, 30} puts the line at 50 and then at 80.
struct Points {
    std::int16_t id;
    std::vector<std::pair<std::int64_t, double>> deltas;
    // Visible unless a test says otherwise, the reverse of a line fresh from addPoint, which
    // starts hidden.
    bool visible = true;
    std::optional<QColor> color = QColor(Qt::red);
};

// Tests write changes into the calculation's store, have the chart compute one frame and read that
// frame back. fill replaces the store's contents, updateNow computes without waiting for the
// chart's timer, and frame() hands out the result as a shared constant object that stays readable
// while later updates make new ones.
struct QuantityTimeChartTest : ::testing::Test {
    // Members are built in the order of declaration, before the constructor's body. The call sits
    // in this initializer so that the application exists when mainQueue is made right after it.
    bool applicationMade = (test::testApplication(), true);
    // The frames the chart's queue hands on are shown on the widgets' thread.
    ScopedQtMainQueue mainQueue;
    std::shared_ptr<AggressorCalculation> calculation = std::make_shared<AggressorCalculation>();
    // Declared last and so destroyed first, while the calculation and the main queue still exist.
    std::unique_ptr<SimpleQtyTimeChart> chart;

    QuantityTimeChartTest() {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        chart = std::make_unique<SimpleQtyTimeChart>(calculation, nullptr, [] { return kNow; });
        layout(600, 300);
    }

    // Qt holds back the resize event of a widget that is not shown, so frameChanged is called by
    // hand to make the chart take up its new size.
    void layout(int width, int height) {
        chart->resize(width, height);
        chart->frameChanged();
    }
    void fill(const std::vector<Points>& lines,
              std::optional<std::int64_t> alternativeMaxDate = std::nullopt) {
        // Held until the store is complete, so an update on the chart's queue cannot read half of
        // the lines.
        RecursiveMutexLock lock(calculation->lockObject);
        SimpleQtyTimeStore& store = calculation->chart();
        store.clear();
        store.alternativeMaxDate = alternativeMaxDate;
        for (const Points& line : lines) {
            for (const auto& [time, delta] : line.deltas) {
                store.addPoint(line.id, time, delta);
            }
            // Set after the points, because addPoint is what creates the entry. A line therefore
            // needs at least one delta here.
            store.dataStore[line.id]->isVisible = line.visible;
            store.dataStore[line.id]->color = line.color;
        }
    }
    std::shared_ptr<const SimpleQtyTimeFrame>
    update(const std::vector<Points>& lines, std::optional<std::int64_t> alternativeMaxDate = std::nullopt) {
        fill(lines, alternativeMaxDate);
        // The frame is ready when this returns, so the next line reads the result of this very
        // fill.
        chart->updateNow();
        return chart->frame();
    }
};

// Vertices of a path as (x, y).
std::vector<QPointF> vertices(const QPainterPath& path) {
    std::vector<QPointF> out;
    // The first element is the move to the start and the others are line ends, so the list holds
    // the path's corners in drawing order.
    for (int i = 0; i < path.elementCount(); ++i) {
        out.emplace_back(path.elementAt(i).x, path.elementAt(i).y);
    }
    return out;
}

TEST_F(QuantityTimeChartTest, LinesAddTheirDeltasToTheLastValue) {
    struct Case {
        const char* name;
        std::vector<double> deltas;
        std::vector<double> values;
    } cases[] = {
        {"rises and falls", {5, 3, -2}, {5, 8, 6}},
        {"a zero delta is a point at the level", {4, 0}, {4, 4}},
        {"below zero", {-3, -1}, {-3, -4}},
    };
    for (const Case& c : cases) {
        // A new store for each case, so its first delta adds to 0 and not to a former level.
        SimpleQtyTimeStore store;
        std::int64_t time = 1000;
        for (const double delta : c.deltas) {
            store.addPoint(7, time++, delta);
        }
        std::vector<double> values;
        for (const SimpleQtyTimeDataItem& point : store.dataStore.at(7)->lineData) {
            values.push_back(point.data);
        }
        EXPECT_EQ(values, c.values) << c.name;
        // Adding points does not make a line visible; fill does that in these tests, and
        // updateLines does it in the panel.
        EXPECT_FALSE(store.dataStore.at(7)->isVisible) << c.name;
    }
}

TEST_F(QuantityTimeChartTest, PathsAreStepLinesWithOneStrokePerColumn) {
    // 1 px per millisecond and per unit over a 100 × 100 plot: value 0 at y 100.
    SimpleQtyTimeGeometry geometry;
    // With both scales at 1, x is the time and y is 100 less the value, each moved by half a
    // pixel: value 5 at time 10 lands on (10.5, 95.5).
    geometry.clientRectangle = QRectF(0, 0, 100, 100);
    geometry.fMinFloatY = 0;
    geometry.fMaxFloatY = 100;
    geometry.minDate = 0;
    geometry.maxDate = 100;
    geometry.yScale = 1;
    geometry.xScale = 1;
    const SimpleQtyPointerConverter converter(&geometry);

    struct Case {
        const char* name;
        std::vector<std::pair<std::int64_t, double>> points;
        // In the first case the path runs flat at zero to column 10, rises to 5, goes on to the
        // peak of 40 at y 60.5, comes back to the last value 20 at y 80.5 and runs flat to the
        // right edge.
        std::vector<QPointF> expected;
    } cases[] = {
        {"points in one column: one vertical stroke ending at the last",
         {{10, 5}, {10, 40}, {10, 20}},
         {{0.5, 100.5}, {10.5, 100.5}, {10.5, 95.5}, {10.5, 60.5}, {10.5, 80.5}, {100.5, 80.5}}},
        {"one point per column: the level carried across",
         {{10, 5}, {20, 8}},
         {{0.5, 100.5}, {10.5, 100.5}, {10.5, 95.5}, {20.5, 95.5}, {20.5, 92.5}, {100.5, 92.5}}},
        {"no points: flat at zero", {}, {{0.5, 100.5}, {100.5, 100.5}}},
    };
    for (const Case& c : cases) {
        SimpleQtyTimeLine line;
        for (const auto& [time, value] : c.points) {
            // appendPoint takes levels, unlike the store's addPoint, which takes changes.
            line.appendPoint(time, value);
        }
        EXPECT_EQ(vertices(line.buildPath(converter, geometry.clientRectangle)), c.expected) << c.name;
    }

    // However many points, at most four vertices per pixel column.
    SimpleQtyTimeLine dense;
    // Integer division puts 100 points on each of the times 0 to 99. One vertex per point would
    // give 10000; the bound is 4 * 101 + 2 = 406, for the columns 0 to 100 and two more.
    for (int i = 0; i < 10000; ++i) {
        dense.appendPoint(i / 100, (i % 7) * 10.0);
    }
    const QPainterPath path = dense.buildPath(converter, geometry.clientRectangle);
    EXPECT_LE(path.elementCount(), 4 * 101 + 2);
}

TEST_F(QuantityTimeChartTest, AnUpdateTakesItsRangesFromTheVisibleLines) {
    using Check = std::function<void(const SimpleQtyTimeFrame&)>;
    struct Case {
        const char* name;
        std::vector<Points> lines;
        std::optional<std::int64_t> alternativeMaxDate;
        Check check;
    } cases[] = {
        {"all positive: the axis starts at 0",
         {{1, {{1000, 50}, {2000, 30}}}},
         std::nullopt,
         [](const SimpleQtyTimeFrame& f) {
             // The levels are 50 and 80, so 0 comes from the rule and not from the data, and the
             // top leaves room above 80.
             EXPECT_EQ(f.geometry.fMinFloatY, 0);
             EXPECT_GT(f.geometry.fMaxFloatY, 80);
         }},
        {"all negative: the top stays below 0",
         {{1, {{1000, -500}, {2000, 100}}}},
         std::nullopt,
         [](const SimpleQtyTimeFrame& f) {
             // The levels are -500 and -400. Both ends get room, but the room at the top must not
             // reach 0.
             EXPECT_LT(f.geometry.fMaxFloatY, 0);
             EXPECT_LT(f.geometry.fMinFloatY, -500);
         }},
        {"a 1 % margin at each end of the time span",
         {{1, {{1000, 1}, {2000, 1}}}},
         std::nullopt,
         [](const SimpleQtyTimeFrame& f) {
             // The span is 1000, so 1 % is 10 ms: 1000 - 10 and 2000 + 10.
             EXPECT_EQ(f.geometry.minDate, 990);
             EXPECT_EQ(f.geometry.maxDate, 2010);
         }},
        {"a span below 100 ms has no margin",
         {{1, {{1000, 1}, {1099, 1}}}},
         std::nullopt,
         [](const SimpleQtyTimeFrame& f) {
             // 1 % of 99 ms is less than a whole millisecond, and the range stays exactly as the
             // points give it.
             EXPECT_EQ(f.geometry.minDate, 1000);
             EXPECT_EQ(f.geometry.maxDate, 1099);
         }},
        {"one instant ends at the alternative end",
         {{1, {{1000, 1}}}, {2, {{1000, 3}}}},
         5000,
         [](const SimpleQtyTimeFrame& f) {
             // Both lines have their one point at 1000, which would leave an empty span. The
             // borrowed end gets no margin, and neither does the start.
             EXPECT_EQ(f.geometry.minDate, 1000);
             EXPECT_EQ(f.geometry.maxDate, 5000);
         }},
        {"one instant ends now without one",
         {{1, {{1000, 1}}}},
         std::nullopt,
         [](const SimpleQtyTimeFrame& f) { EXPECT_EQ(f.geometry.maxDate, kNow); }},
        {"hidden lines count for nothing",
         {{1, {{1000, 1}, {2000, 2}}}, {2, {{500, -9000}, {9000, 9000}}, false}},
         std::nullopt,
         [](const SimpleQtyTimeFrame& f) {
             EXPECT_EQ(f.geometry.minDate, 990);
             EXPECT_LT(f.geometry.fMaxFloatY, 100);
             ASSERT_EQ(f.lines.size(), 1u);
             EXPECT_EQ(f.lines[0].lineID, 1);
         }},
        {"every line hidden: no data",
         {{1, {{1000, 1}}, false}, {2, {{1000, 3}}, false}},
         std::nullopt,
         [](const SimpleQtyTimeFrame& f) {
             EXPECT_TRUE(f.noData());
             EXPECT_TRUE(f.lines.empty());
         }},
        {"a visible line without a colour is measured, not drawn",
         {{1, {{1000, 1}, {2000, 2}}, true, std::nullopt}},
         std::nullopt,
         [](const SimpleQtyTimeFrame& f) {
             // There is data although no line is drawn, so noData cannot be told from an empty
             // list of lines.
             EXPECT_FALSE(f.noData());
             EXPECT_TRUE(f.lines.empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new chart for each case, because a chart keeps the width of its quantity scale from
        // frame to frame and would carry it into the next case.
        chart = std::make_unique<SimpleQtyTimeChart>(calculation, nullptr, [] { return kNow; });
        layout(600, 300);
        const auto frame = update(c.lines, c.alternativeMaxDate);
        c.check(*frame);
        // The plot fills what the scales leave, the time scale along the bottom.
        const SimpleQtyTimeGeometry& g = frame->geometry;
        // Shared edges are compared, so there is neither gap nor overlap. QRectF's right and
        // bottom are the true edges, unlike those of QRect, which lie one pixel inside.
        EXPECT_EQ(g.clientRectangle.bottom(), g.timeScaleRectangle.top());
        EXPECT_EQ(g.timeScaleRectangle.bottom(), 300);
        EXPECT_EQ(g.clientRectangle.left(), g.qtyScaleRectangle.right());
        EXPECT_EQ(g.clientRectangle.right(), 600);
    }
}

TEST_F(QuantityTimeChartTest, TheQuantityScaleKeepsItsWidthUnlessItNarrowsByMoreThanTen) {
    // The pairs are changes, so the line goes to -99999 and back to 0.
    const auto wide = update({{1, {{1000, -99999}, {2000, 99999}}}});
    const double wideWidth = wide->geometry.qtyScaleRectangle.width();
    EXPECT_EQ(wideWidth,
              chart->qtyScaleRenderer().requiredWidth(wide->geometry.fMinFloatY, wide->geometry.fMaxFloatY));

    // One digit fewer at the bottom, a higher top: narrower by a digit, kept.
    const auto slightly = update({{1, {{1000, -9999}, {2000, 99999}, {3000, 40000}}}});
    const double slightlyWidth =
        chart->qtyScaleRenderer().requiredWidth(slightly->geometry.fMinFloatY, slightly->geometry.fMaxFloatY);
    // These two lines secure the premise: the needed width did fall, but by no more than 10 px.
    // With a larger difference the comparison after them would meet the other rule.
    ASSERT_LT(slightlyWidth, wideWidth);
    ASSERT_LE(wideWidth - slightlyWidth, 10);
    EXPECT_EQ(slightly->geometry.qtyScaleRectangle.width(), wideWidth);

    // A range that only shrinks keeps it.
    const auto shrunk = update({{1, {{1000, 1}, {2000, 5}}}});
    // Levels 1 and 6 lie inside the former range. Neither end moves outward, so the width stays
    // although the labels are now much shorter.
    EXPECT_EQ(shrunk->geometry.qtyScaleRectangle.width(), wideWidth);

    // Far below zero, then a top that rises over a small range: much narrower, taken.
    chart = std::make_unique<SimpleQtyTimeChart>(calculation, nullptr, [] { return kNow; });
    layout(600, 300);
    // Levels -999999 and -999990: a short range whose labels still have six digits and a minus
    // sign.
    const auto deep = update({{1, {{1000, -999999}, {2000, 9}}}});
    EXPECT_LT(deep->geometry.fMaxFloatY, 0);
    EXPECT_GT(deep->geometry.qtyScaleRectangle.width(), 40);
    // The top moves from below 0 to above 6, so the width is worked out anew. It falls from over
    // 40 to the minimum of 30, by more than 10.
    const auto narrow = update({{1, {{1000, 1}, {2000, 5}}}});
    EXPECT_EQ(narrow->geometry.qtyScaleRectangle.width(), 30);
}

TEST_F(QuantityTimeChartTest, ScaleRules) {
    const SimpleQtyTimeQtyScaleRenderer& quantity = chart->qtyScaleRenderer();
    const SimpleQtyTimeTimeScaleRenderer& time = chart->timeScaleRenderer();

    // Labels truncate toward zero.
    EXPECT_EQ(SimpleQtyTimeQtyScaleRenderer::labelText(-2.7), "-2");
    EXPECT_EQ(SimpleQtyTimeQtyScaleRenderer::labelText(2.7), "2");
    // Truncation leaves no minus sign behind: the text is "0", not "-0".
    EXPECT_EQ(SimpleQtyTimeQtyScaleRenderer::labelText(-0.4), "0");

    // Never narrower than 30; a wide label plus 10.
    EXPECT_EQ(quantity.requiredWidth(0, 9), 30);
    const double wide = quantity.requiredWidth(-123456789, 10);
    EXPECT_GT(wide, 30);
    // The wider of the two end labels decides. -123456789.9 truncates to the same text as before,
    // and the short label at the other end does not matter.
    EXPECT_EQ(wide, quantity.requiredWidth(-123456789.9, 3));

    // The step is never below 1, and a larger range gets a larger step.
    SimpleQtyTimeGeometry small;
    small.fMinFloatY = 0;
    small.fMaxFloatY = 2;
    small.qtyScaleRectangle = QRectF(0, 0, 30, 300);
    // 300 px would have room for finer steps over a range of 2, but labels are whole numbers and
    // would repeat.
    EXPECT_EQ(quantity.labelStep(small), 1);
    SimpleQtyTimeGeometry large = small;
    large.fMaxFloatY = 1e6;
    EXPECT_GT(quantity.labelStep(large), 1);

    // Time steps: the first covering more than 49 px, else the largest.
    struct Case {
        double xScale;
        std::int64_t minutes;
    } steps[] = {
        {600.0 / (30 * 60000), 5}, // 600 px for 30 minutes: 1 min is 20 px, 5 min 100 px
        {1.0 / 1000, 1},           // 1 px per second: 1 min is 60 px
        {1e-12, 432000},           // even 300 days cover no pixel
        {50.0 / (432000.0 * 60000), 432000},
    };
    // The last row gives the largest step 50 px, just over the limit, so there it covers enough by
    // itself, while at 1e-12 it is merely the fallback.
    for (const Case& c : steps) {
        EXPECT_EQ(SimpleQtyTimeTimeScaleRenderer::stepFor(c.xScale), c.minutes * 60000) << c.xScale;
    }
    EXPECT_GE(time.requiredHeight(), 18);
}

TEST_F(QuantityTimeChartTest, TheQuantityTicksAreClearOnTheFirstDrawOnly) {
    update({{1, {{1000, 10}, {2000, -10}}}});
    SimpleQtyTimeQtyScaleRenderer& quantity = chart->qtyScaleRenderer();
    EXPECT_EQ(quantity.makeNailImage(100)->pixelColor(0, 0).alpha(), 0);
    (void)chart->grab();
    const QColor axis = Colors::shared().color(ColorEntry::chart_ScaleAxisColor);
    EXPECT_EQ(quantity.settings->scaleAxisPen.color, axis);
    // rgb leaves out the alpha, so this compares the colour alone.
    EXPECT_EQ(quantity.makeNailImage(100)->pixelColor(0, 0).rgb(), axis.rgb());
}

TEST_F(QuantityTimeChartTest, UncheckingEveryBrokerShowsTheEmptyViewOnTheNextTick) {
    AggressorChartViewController host(calculation);
    host.resize(600, 300);
    // A child widget counts as visible only while its ancestors are shown, so the checks on
    // emptyView need a shown host.
    host.show();
    SimpleQtyTimeChart& shown = *host.simpleChart();
    // Both lines start hidden and without a colour, so whatever shows later was set by
    // updateLines.
    fill({{1, {{1000, 5}, {2000, 8}}, false, std::nullopt}, {2, {{1000, -3}}, false, std::nullopt}});
    // Stands in for a click in the table: writes the flag and the colour into the broker's object,
    // which is made on first use.
    const auto check = [&](std::int16_t id, bool checked, std::optional<QColor> color) {
        RecursiveMutexLock lock(calculation->lockObject);
        auto& object = calculation->aggressorObjects[id];
        if (!object) {
            object = std::make_shared<AggressorObject>();
            object->brokerID = id;
        }
        object->isChecked = checked;
        object->color = std::move(color);
    };
    check(1, true, QColor(Qt::red));
    check(2, true, std::nullopt); // checked without a colour: stays hidden
    host.updateLines();
    shown.updateNow();
    ASSERT_EQ(shown.frame()->lines.size(), 1u);
    EXPECT_EQ(shown.frame()->lines[0].color, QColor(Qt::red));
    EXPECT_FALSE(shown.emptyView->isVisible());

    // The object keeps its red; the flag alone takes the line away.
    check(1, false, QColor(Qt::red));
    host.updateLines();
    // updateLines marks the chart as due, and the frame itself comes with the next update, made by
    // hand below.
    EXPECT_TRUE(shown.needUpdate.load());
    shown.updateNow();
    EXPECT_TRUE(shown.frame()->noData());
    EXPECT_TRUE(shown.emptyView->isVisible());
    {
        RecursiveMutexLock lock(calculation->lockObject);
        // The store's line loses its red although the broker's object still has it.
        EXPECT_EQ(calculation->chart().dataStore.at(1)->color, QColor(Qt::transparent));
    }
}

TEST_F(QuantityTimeChartTest, TheTimerUpdatesOnlyWhatChanged) {
    // What the layout made due is drawn first, on the timer's own queue; then
    // the store's change is the one thing due: one frame comes for it, and no
    // other after it. (A second flag set beside the store's could be taken by
    // a later tick than the store's, and draw a second frame.)
    chart->updateNow();
    // Holding the old frame keeps its address in use, so a new frame cannot compare equal by
    // chance.
    const auto before = chart->frame();
    fill({{1, {{1000, 5}, {2000, 8}}}});
    // Waits up to 40 times 50 ms, 2 s in all, and stops at the first new frame. Events are
    // processed so that work handed to the main queue can run.
    for (int i = 0; i < 40 && chart->frame() == before; ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const auto ticked = chart->frame();
    ASSERT_NE(ticked, before);
    EXPECT_EQ(ticked->lines.size(), 1u);
    // Nothing changes in the store during this pause, so a needless frame would show as another
    // pointer.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(chart->frame(), ticked);
}

TEST_F(QuantityTimeChartTest, PicturesInBothThemes) {
    const auto folder = test::artefactFolder("aggressor");
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        // The theme is captured by value, because the reader stays installed after this round of
        // the loop has ended.
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        AggressorChartViewController host(calculation);
        host.resize(600, 260);
        host.show();
        std::vector<std::pair<std::int64_t, double>> up;
        std::vector<std::pair<std::int64_t, double>> down;
        const std::int64_t start = 1'767'000'000'000;
        for (int i = 0; i < 400; ++i) {
            // The changes add up to 2.5 over five points, so this line climbs by saw teeth to 200
            // after 400 points.
            up.emplace_back(start + i * 9000, (i % 5) - 1.5);
            // 4 - 3 - 3 loses 2 over three points, so this line falls below zero and the picture
            // shows both sides of the axis.
            down.emplace_back(start + i * 9000 + 4000, (i % 3) == 0 ? 4 : -3);
        }
        fill({{1, up, true, QColor(0x2e, 0x86, 0xde)}, {2, down, true, QColor(0xe6, 0x7e, 0x22)}});
        host.simpleChart()->updateNow();
        ASSERT_EQ(host.simpleChart()->frame()->lines.size(), 2u);
        const std::string name =
            std::string("quantity-time-chart") + (theme == ColorTheme::dark ? "-dark.png" : "-light.png");
        EXPECT_TRUE(host.grab().save(QString::fromStdString((folder / name).string())));
    }
    // The reader and the theme outlast this test, so both are put back for the tests that follow.
    installColorThemeReader({});
    ColorManager::applyTheme(ColorTheme::light);
}

} // namespace
} // namespace quantelo
