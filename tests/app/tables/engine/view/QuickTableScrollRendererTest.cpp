/*
 * Checks the table's scroll bar renderer: where the knob lies, how clicks, drags and the wheel
 * move the table's start point, and when the overlay knob hides. The fixture shows 1,000 rows and
 * puts a variable in place of the scroller's clock, so a test moves time by changing a number.
 * Drawing sets the knob rectangle and the flag that says the knob is shown, and the tests read
 * both, so a test draws after a change and before it aims at the knob. Mouse and wheel handlers
 * are called directly, and their answer says whether the scroller took the event.
 */
#include "../../TableTestSupport.h"

#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "tables/engine/view/QuickTableScrollRenderer.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>

namespace quantelo {
namespace {

class QuickTableScrollRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.setAdapter(adapter);
        table.setShowTotal(false);
        // A 220-point track and visible height under the 22-point header.
        table.resize(300, 242);
        // 1,000 rows of 22 points over 220 visible points make a page of 10 rows, so the largest
        // start point is 990.
        fill(1000);
        // Reads the member at each call, so adding to `now` ages the scroller's times without any
        // waiting.
        scroller().clock = [this] { return now; };
        // Made just now, as a new table's scroller is.
        scroller().lastTime = now;
        // With both times equal to `now` their age is 0, so the overlay knob starts out shown.
        scroller().lastScrollTime = now;
    }

    void fill(int count) {
        std::vector<RowItemPtr> rows;
        for (int at = 0; at < count; ++at) {
            rows.push_back(adapter->makeRow(at, "r" + std::to_string(at)));
        }
        table.setRows(rows, false);
        test::drainMainQueue();
    }
    // Paints the scroller alone to bring its knob rectangle up to date. The image is never read,
    // so it needs no fill.
    void draw() {
        table.layoutColumns();
        QImage image(table.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        scroller().draw(painter);
    }
    QuickTableScrollRenderer& scroller() { return table.scrollRenderer(); }
    static ChartMouseEvent at(double x, double y) {
        ChartMouseEvent event;
        event.location = QPointF(x, y);
        return event;
    }
    // The re-check runs on a real timer, not on the replaced clock, so the event loop has to turn
    // for its full period plus a margin of 150 ms. `now` stays as the test left it.
    void waitForRecheck() {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < QuickTableScrollRenderer::kHideRecheckMilliseconds + 150) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    // Members are built in the order they are declared: the application has to exist before the
    // table, which is a widget.
    QApplication& application = test::tablesApplication();
    test::LightPalette palette;
    std::shared_ptr<test::TestAdapter> adapter = test::makeTestAdapter();
    QuickTable table;
    double now = 1000;
};

TEST_F(QuickTableScrollRendererTest, TheKnobTakesItsShareOfTheTrackOrNothingWhenTheRowsFit) {
    draw();
    EXPECT_DOUBLE_EQ(scroller().visibleRowsHeight(), 220);
    // 220 × 220 / (22 × 1,000) is 2.2 points: raised to the smallest knob.
    EXPECT_DOUBLE_EQ(scroller().knobRect.height(), 24);
    EXPECT_DOUBLE_EQ(scroller().knobRect.top(), 22);
    table.setStartPoint(990);
    draw();
    // From 990 the last ten rows are shown, and the knob ends where the track does: 22 + 220 =
    // 242.
    EXPECT_DOUBLE_EQ(scroller().knobRect.bottom(), 242);

    // Ten rows are the edge case: 10 × 22 = 220 fills the height exactly and still counts as
    // fitting.
    for (const int count : {0, 10}) {
        SCOPED_TRACE(count);
        fill(count);
        draw();
        EXPECT_TRUE(scroller().knobRect.isNull());
    }
    // The legacy track and its border are drawn all the same.
    table.setUsesLegacyScrollers(true);
    scroller().scrollerBackgroundColor = QColor(1, 2, 3);
    const QImage picture = table.grab().toImage();
    EXPECT_TRUE(scroller().knobRect.isNull());
    const QRectF track = table.scrollRect();
    EXPECT_EQ(picture.pixelColor(static_cast<int>(track.center().x()), 120), QColor(1, 2, 3));
}

TEST_F(QuickTableScrollRendererTest, ALegacyTrackClickJumpsAndAHiddenOverlayKnobTakesNoClick) {
    table.setUsesLegacyScrollers(true);
    draw();
    const QRectF track = table.scrollRect();
    auto middle = at(track.center().x(), track.center().y());
    EXPECT_TRUE(scroller().processMouseDown(middle));
    // The click's share of the track is taken of all the rows, not of the free travel: half of
    // 1,000 is 500, where half of 990 would be 495.
    EXPECT_DOUBLE_EQ(table.startPoint(), 500);
    // The bottom of the track: clamped so that the last page is full.
    auto bottom = at(track.center().x(), track.bottom() - 1);
    EXPECT_TRUE(scroller().processMouseDown(bottom));
    // One point above the end of a 242-point track gives 241 / 242 × 1,000, about 996, which is
    // cut back to 990.
    EXPECT_DOUBLE_EQ(table.startPoint(), 990);

    table.setUsesLegacyScrollers(false);
    table.setStartPoint(0);
    // Ten seconds outlast both hiding times, so the next draw leaves the overlay knob out.
    now += 10;
    draw();
    EXPECT_FALSE(scroller().realShowKnobAfterScroll);
    auto onKnob = at(scroller().knobRect.center().x(), scroller().knobRect.center().y());
    EXPECT_FALSE(scroller().processMouseDown(onKnob));
    auto onTrack = at(scroller().knobRect.center().x(), 200);
    EXPECT_FALSE(scroller().processMouseDown(onTrack));
    EXPECT_DOUBLE_EQ(table.startPoint(), 0);
}

TEST_F(QuickTableScrollRendererTest, DraggingTheKnobOverTheFreeTrackScrollsEveryRow) {
    draw();
    ASSERT_TRUE(scroller().realShowKnobAfterScroll);
    const QRectF knob = scroller().knobRect;
    auto press = at(knob.center().x(), knob.center().y());
    ASSERT_TRUE(scroller().processMouseDown(press));
    EXPECT_TRUE(scroller().knobCaptured);
    // The knob can travel 220 - 24 = 196 points for 990 rows, so half of that, 98 points, gives
    // 495. The distance counts from the press, not from the top of the track.
    auto half = at(knob.center().x(), knob.center().y() + (220 - 24) / 2.0);
    EXPECT_TRUE(scroller().processMouseDragged(half));
    EXPECT_DOUBLE_EQ(table.startPoint(), 495);
    auto whole = at(knob.center().x(), knob.center().y() + 220 - 24);
    EXPECT_TRUE(scroller().processMouseDragged(whole));
    EXPECT_DOUBLE_EQ(table.startPoint(), 990);
    // The release ends the capture even though it is answered with false.
    EXPECT_FALSE(scroller().processMouseUp(whole));
    EXPECT_FALSE(scroller().knobCaptured);
    // Not captured, a drag is not the scroller's.
    EXPECT_FALSE(scroller().processMouseDragged(half));
}

TEST_F(QuickTableScrollRendererTest, AWheelDeltaOfThreeMovesTwentyOneOfTwentyTwoPoints) {
    table.setStartPoint(10);
    struct Case {
        QPoint angle;
        QPoint pixels;
        double expected;
    };
    // The cases share one table, so each starts where the one before it ended: up from 10, back to
    // 10, then down twice. An angle of 120 is a delta of 3, and 3 × 7 = 21 points of a 22-point
    // row. In the last case 22 pixels × 7 are 154 points, or 7 rows.
    const Case cases[] = {
        {QPoint(0, 120), QPoint(), 10 - 21.0 / 22},
        {QPoint(0, -120), QPoint(), 10},
        {QPoint(0, -120), QPoint(), 10 + 21.0 / 22},
        // A precise device gives points: 22 of them move 7 rows.
        {QPoint(0, -120), QPoint(0, -22), 10 + 21.0 / 22 + 7},
    };
    for (const auto& c : cases) {
        QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), c.pixels, c.angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        ChartMouseEvent event = at(50, 50);
        event.baseEvent = &wheel;
        EXPECT_TRUE(scroller().processScrollWheel(event));
        EXPECT_TRUE(event.needRedraw);
        // The steps add up fractions of a row, so rounding allows only a near match.
        EXPECT_NEAR(table.startPoint(), c.expected, 1e-9);
    }
    // A gesture that has not begun is not the scroller's.
    QWheelEvent update(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::ScrollUpdate, false);
    ChartMouseEvent event = at(50, 50);
    event.baseEvent = &update;
    EXPECT_FALSE(scroller().processScrollWheel(event));
}

TEST_F(QuickTableScrollRendererTest, TheOverlayKnobHidesOnceBothTimesHaveRunOut) {
    struct Case {
        double sinceActivity;
        double sinceGesture;
        bool shown;
    };
    // Either time alone keeps the knob: 0.7 s since activity is enough after a 10 s old gesture,
    // and 2.9 s since the gesture is enough once activity is 0.9 s old. Only 0.9 with 3.1 hides
    // it.
    const Case cases[] = {
        {0.7, 0.7, true}, {0.9, 0.9, true}, {0.9, 2.9, true}, {0.9, 3.1, false}, {0.7, 10, true},
    };
    for (const auto& c : cases) {
        scroller().lastTime = now - c.sinceActivity;
        scroller().lastScrollTime = now - c.sinceGesture;
        EXPECT_EQ(scroller().isKnobShownByTime(), c.shown) << c.sinceActivity << " " << c.sinceGesture;
    }
    // A click anywhere shows it again for 3 s.
    auto click = at(50, 100);
    // The click is not taken, yet it renews the time and starts the re-check timer.
    EXPECT_FALSE(scroller().processMouseUp(click));
    now += 2.9;
    EXPECT_TRUE(scroller().isKnobShownByTime());
    EXPECT_TRUE(scroller().timerStarted());
    // The re-check finds it still shown and looks again a second later...
    waitForRecheck();
    EXPECT_TRUE(scroller().timerStarted());
    // ...and once both times ran out it redraws without the knob and stops.
    now += 1;
    // The click is now 2.9 + 1 = 3.9 s old, past the 3 s.
    waitForRecheck();
    EXPECT_FALSE(scroller().timerStarted());
    draw();
    EXPECT_FALSE(scroller().realShowKnobAfterScroll);
    // The legacy track never hides.
    table.setUsesLegacyScrollers(true);
    EXPECT_FALSE(scroller().isKnobShownByTime());
}

TEST_F(QuickTableScrollRendererTest, PicturesOfLegacyAndOverlayScrollBars) {
    table.setStartPoint(400);
    for (const bool legacy : {true, false}) {
        table.setUsesLegacyScrollers(legacy);
        const QImage picture = table.grab().toImage();
        EXPECT_FALSE(scroller().knobRect.isNull());
        const std::string name = legacy ? "scroll-bar-legacy.png" : "scroll-bar-overlay.png";
        // The pictures are for looking at; the check is that 1,000 rows leave a knob in both kinds
        // of scroll bar.
        picture.save(QString::fromStdString((test::tablesArtefactFolder() / name).string()));
    }
}

} // namespace
} // namespace quantelo
