#include "market/level2/MarketDepthScrollRenderer.h"

#include "../MarketTestApplication.h"
#include "DepthTableFixture.h"
#include "market/level2/MarketDepthRow.h"
#include "market/level2/MarketDepthSeries.h"
#include "market/level2/MarketDepthTableRenderer.h"
#include "market/level2/MarketDepthView.h"
#include "market/level2/MarketDepthViewDelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

// Legacy or overlay scroll bars as the test says.
class ScrollerStyle : public QProxyStyle {
public:
    bool overlay = false;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        return hint == SH_ScrollBar_Transient ? (overlay ? 1 : 0)
                                              : QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

class PriceSink : public QObject, public MarketDepthViewDelegate {
public:
    std::vector<double> prices;
    void didSelectPrice(double price) override { prices.push_back(price); }
};

// A 400 x 220 view (a track of 200 under a 20 high header, rows of 20) on a
// clock and a timer queue the test drives.
struct ScrollFixture {
    ScrollerStyle style;
    test::DepthTableFixture table;
    MarketDepthView& view;
    MarketDepthScrollRenderer& scroller;
    double clock = 100;
    std::vector<std::pair<double, std::function<void()>>> timers;

    explicit ScrollFixture(bool overlay, int rows)
        : view(*table.view), scroller(*table.view->scrollRenderer) {
        style.overlay = overlay;
        view.setStyle(&style);
        view.setClock([this] { return clock; });
        scroller.delayedRunner = [this](int milliseconds, std::function<void()> block) {
            timers.emplace_back(clock + milliseconds / 1000.0, std::move(block));
        };
        std::vector<test::DepthLevel> levels;
        for (int i = 0; i < rows; ++i) {
            levels.push_back(test::DepthLevel(100 - i * 0.25));
        }
        table.setLevels(levels, {});
        layOut();
        scroller.lastTime = scroller.lastScrollTime = 0;
    }
    ~ScrollFixture() { view.setStyle(nullptr); }

    void layOut() {
        table.rebuild();
        scroller.rectangle = QRectF(387, 20, 13, 200);
        scroller.paddingRect = scroller.rectangle.adjusted(3, 3, -3, -3);
    }

    QImage draw() {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        scroller.draw(painter);
        return image;
    }

    // Runs the timers due by the clock, in order.
    void advanceTo(double time) {
        while (true) {
            auto due =
                std::find_if(timers.begin(), timers.end(), [&](const auto& t) { return t.first <= time; });
            if (due == timers.end()) {
                break;
            }
            clock = due->first;
            auto block = std::move(due->second);
            timers.erase(due);
            block();
        }
        clock = time;
    }

    bool knobShown() {
        draw();
        return scroller.realShowKnobAfterScroll;
    }

    void wheel(Qt::ScrollPhase phase, int pixels) {
        QWheelEvent event(QPointF(100, 100), QPointF(100, 100), QPoint(0, pixels), QPoint(0, pixels * 3),
                          Qt::NoButton, Qt::NoModifier, phase, false);
        QApplication::sendEvent(&view, &event);
    }
};

ChartMouseEvent eventAt(QPointF at) {
    ChartMouseEvent event;
    event.location = at;
    return event;
}

TEST(MarketDepthScrollRendererTest, KnobSizeAndWhereClicksAndDragsTakeTheRows) {
    struct Case {
        const char* name;
        int rows;
        // Knob height and top; NaN: no knob.
        double knob;
        double top;
    };
    const Case cases[] = {
        {"no rows", 0, NAN, 0},
        {"400 rows of 20 in 200", 400, 24, 20},
        {"100 rows", 100, 24, 20},
        {"rows that fit", 6, 200, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollFixture f(false, c.rows);
        const QImage image = f.draw();
        // The legacy track is always drawn.
        EXPECT_TRUE(test::near(image.pixel(389, 215), f.scroller.scrollerBackgroundColor));
        if (std::isnan(c.knob)) {
            EXPECT_TRUE(f.scroller.knobRect.isNull());
            continue;
        }
        EXPECT_DOUBLE_EQ(f.scroller.knobRect.height(), c.knob);
        EXPECT_DOUBLE_EQ(f.scroller.knobRect.top(), c.top);
        EXPECT_TRUE(std::isfinite(f.scroller.knobRect.top()));
    }

    // Legacy: a click at the track's middle with 100 rows starts at row 50.
    ScrollFixture f(false, 100);
    f.draw();
    ChartMouseEvent middle = eventAt({393, 120});
    EXPECT_FALSE(f.scroller.processMouseDown(middle)) << "never handled";
    EXPECT_DOUBLE_EQ(f.view.series->startRowNum(), 50);
    // The jump redrew the view with the font's metrics; back to the test's.
    f.layOut();
    // The knob moved with it: drag it 18 points down (of 176 free, 100 rows).
    f.draw();
    ChartMouseEvent grab = eventAt(f.scroller.knobRect.center());
    f.scroller.processMouseDown(grab);
    EXPECT_TRUE(f.scroller.knobCaptured);
    ChartMouseEvent drag = eventAt(f.scroller.knobRect.center() + QPointF(0, 17.6));
    EXPECT_TRUE(f.scroller.processMouseDragged(drag));
    EXPECT_NEAR(f.view.series->startRowNum(), 60, 1e-9);
    ChartMouseEvent up = eventAt({});
    f.scroller.processMouseUp(up);
    EXPECT_FALSE(f.scroller.knobCaptured);

    // Rows that fit: the full knob, clicks and drags change nothing.
    ScrollFixture fits(false, 6);
    fits.draw();
    ChartMouseEvent low = eventAt({393, 200});
    fits.scroller.processMouseDown(low);
    ChartMouseEvent down = eventAt({393, 215});
    fits.scroller.processMouseDragged(down);
    EXPECT_EQ(fits.view.series->startRowNum(), 0);
}

// Past either end of the book the view stops at the first or the last rows:
// a wheel step up at the top, a knob dragged above or below its track.
TEST(MarketDepthScrollRendererTest, ScrollingPastEitherEndStopsAtTheBooksEnds) {
    ScrollFixture f(false, 100);
    f.wheel(Qt::NoScrollPhase, -20);
    ASSERT_DOUBLE_EQ(f.view.series->startRowNum(), 7);
    f.wheel(Qt::NoScrollPhase, 40);
    EXPECT_DOUBLE_EQ(f.view.series->startRowNum(), 0) << "above the top: the first row";
    f.wheel(Qt::NoScrollPhase, 20);
    EXPECT_DOUBLE_EQ(f.view.series->startRowNum(), 0);

    f.layOut();
    f.draw();
    const double lastStart = 100 - (f.view.layerFrame.height() - f.view.headerHeight) / f.view.rowHeight;
    for (const double by : {-150.0, 300.0}) {
        SCOPED_TRACE(by);
        f.view.series->setStartRowNum(50);
        f.layOut();
        f.draw();
        ChartMouseEvent grab = eventAt(f.scroller.knobRect.center());
        f.scroller.processMouseDown(grab);
        ASSERT_TRUE(f.scroller.knobCaptured);
        ChartMouseEvent drag = eventAt(f.scroller.knobRect.center() + QPointF(0, by));
        f.scroller.processMouseDragged(drag);
        EXPECT_DOUBLE_EQ(f.view.series->startRowNum(), by < 0 ? 0 : lastStart);
        ChartMouseEvent up = eventAt({});
        f.scroller.processMouseUp(up);
    }
}

TEST(MarketDepthScrollRendererTest, TheOverlayKnobShowsWhileScrollingAndFades) {
    // A click where an invisible knob lies: not captured, the table has it.
    {
        ScrollFixture f(true, 100);
        f.layOut();
        f.view.marketDepthTableRenderer->rectangle = QRectF(0, 20, 400, 200);
        f.view.series->buildRows();
        QImage body(f.view.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&body);
        f.view.marketDepthTableRenderer->draw(painter);
        painter.end();
        EXPECT_FALSE(f.knobShown());
        ASSERT_FALSE(f.scroller.knobRect.isNull());
        PriceSink sink;
        f.view.setMarketDepthViewDelegate(&sink, &sink);
        // A bid row under the knob's place: mirror the columns across the whole table.
        f.view.series->mdRowsBid.front()->rowRect = QRectF(0, 20, 400, 20);
        f.view.marketDepthTableRenderer->rectsBid.front().rect = QRectF(0, 20, 400, 20);
        ChartMouseEvent press = eventAt(f.scroller.knobRect.center());
        EXPECT_TRUE(f.view.dispatchMouseDown(press));
        EXPECT_FALSE(f.scroller.knobCaptured);
        EXPECT_EQ(sink.prices.size(), 1u);
    }
    // A trackpad gesture: shown while it lasts, gone between 3 and 4 s after.
    {
        ScrollFixture f(true, 100);
        f.wheel(Qt::ScrollBegin, 0);
        // The view lays itself out at each scroll: rows of its font's height.
        const double rowHeight = f.view.rowHeight;
        f.wheel(Qt::ScrollUpdate, -40);
        EXPECT_TRUE(f.scroller.isScrolling);
        EXPECT_DOUBLE_EQ(f.view.series->startRowNum(), 40 * 7.0 / rowHeight);
        EXPECT_TRUE(f.knobShown());
        f.clock = 101;
        f.wheel(Qt::ScrollEnd, 0);
        EXPECT_FALSE(f.scroller.isScrolling);
        f.advanceTo(103.9);
        EXPECT_TRUE(f.knobShown());
        double faded = 0;
        for (double t = 104.0; t <= 106 && faded == 0; t += 0.05) {
            f.advanceTo(t);
            if (f.timers.empty()) {
                faded = t;
            }
        }
        f.clock = faded;
        EXPECT_FALSE(f.knobShown());
        EXPECT_GE(faded, 104.0);
        EXPECT_LE(faded, 105.0);
        // A move after the fade brings no knob back.
        f.advanceTo(faded + 1);
        ChartMouseEvent move = eventAt({200, 100});
        f.scroller.processMouseMove(move);
        EXPECT_FALSE(f.knobShown());
        EXPECT_TRUE(f.timers.empty());
    }
    // A wheel step: gone at the check a second later.
    {
        ScrollFixture f(true, 100);
        f.clock = 200;
        f.wheel(Qt::NoScrollPhase, -20);
        EXPECT_DOUBLE_EQ(f.view.series->startRowNum(), 7) << "20 points of 7 over rows of 20";
        EXPECT_TRUE(f.knobShown());
        ASSERT_EQ(f.timers.size(), 1u);
        EXPECT_DOUBLE_EQ(f.timers.front().first, 201);
        f.advanceTo(201);
        EXPECT_TRUE(f.timers.empty());
        EXPECT_FALSE(f.knobShown());
    }
}

} // namespace
} // namespace quantelo
