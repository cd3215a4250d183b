// The scroller strip: knob size and place, the overlay fade over an injected
// clock, track clicks, knob drags and trackpad gestures, and what it does
// when there is nothing to scroll.
#include "ChartTestApplication.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartScrollerRenderer.h"
#include "chart/renderers/ChartWindowContainerBase.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace quantelo {
namespace {

class ChartScrollerRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::chartApplication();
        window.rectangle = QRectF(0, 0, 400, 300);
        window.paddingRight = 0;
        window.xScale = 4; // 100 bars visible
        window.i1 = 100;
        ChartScrollerRenderer::ChartLink link;
        link.mainWindow = [this]() -> ChartWindow* { return hasPane ? &window : nullptr; };
        link.barCount = [this] { return bars; };
        link.barsToRight = [this] { return right; };
        link.moveTo = [this](bool userDrag, double i1) {
            moves.push_back({userDrag, i1});
            return true;
        };
        link.overlayStyle = [this] { return overlay; };
        link.now = [this] { return now; };
        scroller = std::make_unique<ChartScrollerRenderer>(std::move(link));
        scroller->rectangle = QRectF(0, 300, 400, 16);
    }

    void draw() {
        QImage image(420, 320, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        scroller->draw(painter, &window, container, nullptr);
    }

    ChartMouseEvent at(double x, double y = 308) {
        ChartMouseEvent event;
        event.location = QPointF(x, y);
        return event;
    }

    bool wheel(Qt::ScrollPhase phase, QPoint pixels) {
        QWheelEvent base(QPointF(10, 10), QPointF(10, 10), pixels, QPoint(), Qt::NoButton, Qt::NoModifier,
                         phase, false);
        ChartMouseEvent event = at(10, 10);
        event.baseEvent = &base;
        return scroller->processScrollWheel(event);
    }

    struct Move {
        bool userDrag;
        double i1;
    };
    ChartWindow window;
    ChartWindowContainerBase container;
    bool hasPane = true;
    std::optional<std::int64_t> bars = 400;
    std::int64_t right = 0;
    bool overlay = false;
    double now = 1000;
    std::vector<Move> moves;
    std::unique_ptr<ChartScrollerRenderer> scroller;
};

TEST_F(ChartScrollerRendererTest, TheKnobShowsTheVisibleShareAndPlace) {
    struct Case {
        const char* name;
        bool pane;
        std::optional<std::int64_t> bars;
        std::int64_t right;
        double xScale, i1, width, x;
    };
    const Case cases[] = {
        {"no pane", false, 400, 0, 4, 100, 25, 25},
        {"no series", true, std::nullopt, 0, 4, 100, 25, 25},
        {"no bars: the whole strip", true, 0, 0, 4, 100, 400, 0},
        {"a quarter, at the start", true, 400, 0, 4, 100, 100, 0},
        {"a quarter, at the end", true, 400, 0, 4, 400, 100, 300},
        {"empty slots count", true, 300, 100, 4, 400, 100, 300},
        {"halfway", true, 400, 0, 4, 250, 100, 150},
        {"at least 25", true, 10000, 0, 4, 100, 25, 0},
        {"every bar visible", true, 50, 0, 4, 50, 400 * 400 / 200.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hasPane = c.pane;
        bars = c.bars;
        right = c.right;
        window.xScale = c.xScale;
        window.i1 = c.i1;
        EXPECT_DOUBLE_EQ(scroller->knobWidth(), c.width);
        EXPECT_DOUBLE_EQ(scroller->knobX(), c.x);
    }
}

TEST_F(ChartScrollerRendererTest, AKnobWiderThanTheStripIsNotDrawnAndCannotBeCaught) {
    draw();
    EXPECT_EQ(scroller->scrollRect, QRectF(0, 300, 100, 16));
    scroller->rectangle = QRectF(0, 300, 20, 16); // the knob is 25
    draw();
    EXPECT_TRUE(scroller->scrollRect.isEmpty());
    ChartMouseEvent press = at(10);
    scroller->processMouseDown(press);
    EXPECT_FALSE(scroller->knobCaptured);
}

TEST_F(ChartScrollerRendererTest, TheOverlayKnobFadesAfterTheScrollAndAHiddenKnobIsNotCaught) {
    overlay = true;
    now += 1; // past the showing that follows the construction
    ChartMouseEvent press = at(50);
    draw();
    scroller->processMouseDown(press);
    EXPECT_FALSE(scroller->knobCaptured) << "never shown yet";

    scroller->isScrolling = true; // a gesture shows it
    draw();
    EXPECT_TRUE(scroller->realShowKnobAfterScroll);
    ChartMouseEvent release = at(50);
    scroller->processMouseUp(release);
    EXPECT_FALSE(scroller->isScrolling);

    now += 0.7;
    EXPECT_TRUE(scroller->showsKnob());
    now += 0.2;
    EXPECT_FALSE(scroller->showsKnob()) << "0.8 s without activity";

    // Pointer moves keep a shown knob, but at most 3 s after the scroll.
    now = 2000;
    scroller->processMouseUp(release);
    ChartMouseEvent move = at(200, 100);
    for (int i = 0; i < 5; ++i) {
        now += 0.5;
        scroller->processMouseMove(move);
        EXPECT_TRUE(scroller->showsKnob()) << i;
    }
    now += 0.5;
    scroller->processMouseMove(move);
    EXPECT_FALSE(scroller->showsKnob()) << "3 s after the end";
    draw();
    EXPECT_FALSE(scroller->realShowKnobAfterScroll);
    scroller->processMouseDown(press);
    EXPECT_FALSE(scroller->knobCaptured);

    overlay = false; // the style is read again: the legacy knob is always usable
    scroller->processMouseDown(press);
    EXPECT_TRUE(scroller->knobCaptured);
}

TEST_F(ChartScrollerRendererTest, ATrackClickMovesTheRightEdgeAndAKnobDragFollowsThePointer) {
    draw(); // knob 0..100
    ChartMouseEvent click = at(250);
    EXPECT_FALSE(scroller->processMouseDown(click));
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_FALSE(moves[0].userDrag);
    EXPECT_DOUBLE_EQ(moves[0].i1, 400 * (50 + 250) / 400.0);
    EXPECT_TRUE(click.needRedraw);
    EXPECT_FALSE(scroller->knobCaptured);

    moves.clear();
    overlay = true;
    ChartMouseEvent outside = at(250);
    scroller->processMouseDown(outside);
    EXPECT_TRUE(moves.empty()) << "no track clicks in the overlay style";
    overlay = false;

    ChartMouseEvent press = at(50);
    scroller->processMouseDown(press);
    EXPECT_TRUE(scroller->knobCaptured);
    EXPECT_TRUE(scroller->isScrolling);
    ChartMouseEvent drag = at(80);
    EXPECT_TRUE(scroller->processMouseDragged(drag));
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_TRUE(moves[0].userDrag);
    EXPECT_DOUBLE_EQ(moves[0].i1, 100 + 30 * 300 / 300.0);
    ChartMouseEvent release = at(80);
    scroller->processMouseUp(release);
    EXPECT_FALSE(scroller->knobCaptured);
    EXPECT_FALSE(scroller->processMouseDragged(drag));
}

TEST_F(ChartScrollerRendererTest, WithNothingToScrollDragsAndClicksNeverMoveTheChart) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> bars;
        std::int64_t right;
        double paddingRight;
    };
    const Case cases[] = {
        {"no bars", 0, 0, 0},
        {"fewer bars than the pane holds", 60, 0, 0},
        {"exactly the pane", 100, 0, 0},
        {"empty slots fill the rest", 80, 20, 0},
        // 90 bars visible of 95, yet the strip is wider than the client.
        {"a knob filling the strip", 95, 0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bars = c.bars;
        right = c.right;
        window.paddingRight = c.paddingRight;
        window.i1 = 50;
        moves.clear();
        draw();
        EXPECT_DOUBLE_EQ(scroller->knobX(), 0);
        EXPECT_TRUE(std::isfinite(scroller->knobX()));
        ChartMouseEvent press = at(scroller->scrollRect.center().x());
        scroller->processMouseDown(press);
        ChartMouseEvent drag = at(press.location.x() + 40);
        if (scroller->knobCaptured) {
            EXPECT_TRUE(scroller->processMouseDragged(drag));
        }
        ChartMouseEvent release = at(0);
        scroller->processMouseUp(release);
        scroller->knobCaptured = false;
        ChartMouseEvent track = at(399);
        scroller->processMouseDown(track); // past the knob when it is narrower
        EXPECT_TRUE(moves.empty());
        EXPECT_FALSE(drag.needRedraw);
    }
}

TEST_F(ChartScrollerRendererTest, OnlyAHorizontalGestureScrolls) {
    window.i1 = 200;
    EXPECT_FALSE(wheel(Qt::NoScrollPhase, QPoint(40, 0))) << "a mouse wheel";
    EXPECT_FALSE(wheel(Qt::ScrollBegin, QPoint(2, 10))) << "vertical";
    EXPECT_FALSE(wheel(Qt::ScrollUpdate, QPoint(20, 0)));
    EXPECT_TRUE(moves.empty());

    EXPECT_TRUE(wheel(Qt::ScrollBegin, QPoint(8, 1)));
    EXPECT_TRUE(wheel(Qt::ScrollUpdate, QPoint(8, 0)));
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_TRUE(moves[1].userDrag);
    EXPECT_DOUBLE_EQ(moves[1].i1, 200 + 16 / 4.0);
    EXPECT_FALSE(wheel(Qt::ScrollEnd, QPoint(0, 0)));
    EXPECT_FALSE(scroller->isScrolling);

    window.i1 = 300; // the momentum starts afresh from where the chart is
    EXPECT_TRUE(wheel(Qt::ScrollMomentum, QPoint(-4, 0)));
    EXPECT_DOUBLE_EQ(moves.back().i1, 300 - 1);
}

// The legacy strip's border is filled as rows and columns of pixels where
// the painter draws raster pixels straight; it must light exactly the pixels
// a 1-wide pen stroking it lights, wherever the strip's edges fall within
// their pixels (an end rounded instead of cut to the stroker's 1/64 grid, or
// a side off by one, fails here).
TEST_F(ChartScrollerRendererTest, TheLegacyBorderIsThePixelsAOnePointPenDraws) {
    bars = 1; // a knob wider than the strip: the border alone is drawn
    const double fractions[] = {0, 0.25, 0.5, 0.51, 0.984375, 0.9921875, 0.0078125, 0.4921875};
    int compared = 0;
    for (const double fx : fractions) {
        for (const double fy : fractions) {
            for (const double fw : fractions) {
                for (const double size : {5.0, 16.0}) {
                    const QRectF strip(3 + fx, 2 + fy, 37 + fw, size + fw);
                    QImage drawn(48, 24, QImage::Format_ARGB32_Premultiplied);
                    drawn.fill(Qt::white);
                    QImage stroked = drawn;
                    scroller->rectangle = strip;
                    {
                        QPainter painter(&drawn);
                        scroller->draw(painter, &window, container, nullptr);
                    }
                    {
                        QPainter painter(&stroked);
                        painter.fillRect(strip, scroller->scrollerBackgroundColor);
                        QPainterPath border;
                        border.addRect(strip.adjusted(0.5, 0.5, -0.5, -0.5));
                        border.moveTo(strip.left(), strip.top() + 0.5);
                        border.lineTo(strip.right(), strip.top() + 0.5);
                        painter.setPen(QPen(scroller->scrollerBorderColor, 1));
                        painter.drawPath(border);
                    }
                    ASSERT_TRUE(scroller->scrollRect.isNull());
                    ASSERT_EQ(drawn, stroked) << strip.left() << ", " << strip.top() << ", " << strip.width()
                                              << " x " << strip.height();
                    ++compared;
                }
            }
        }
    }
    EXPECT_EQ(compared, 1024);
}

TEST_F(ChartScrollerRendererTest, LegacyAndOverlayPictures) {
    const ColorTheme themes[] = {ColorTheme::light, ColorTheme::dark};
    for (ColorTheme theme : themes) {
        ColorManager::applyTheme(theme);
        scroller->updatePens(true);
        for (bool overlayStyle : {false, true}) {
            overlay = overlayStyle;
            scroller->isScrolling = overlayStyle;
            scroller->mouseIn = false;
            window.i1 = 250;
            QImage image(420, 40, QImage::Format_ARGB32_Premultiplied);
            image.fill(theme == ColorTheme::dark ? QColor(30, 30, 30) : QColor(250, 250, 250));
            scroller->rectangle = QRectF(10, 12, 400, 16);
            {
                QPainter painter(&image);
                scroller->draw(painter, &window, container, nullptr);
            }
            const QPoint knob = scroller->scrollRect.center().toPoint();
            EXPECT_NE(image.pixelColor(knob), image.pixelColor(5, 5));
            const QString name = QString("scroller-%1-%2.png")
                                     .arg(overlayStyle ? "overlay" : "legacy")
                                     .arg(theme == ColorTheme::dark ? "dark" : "light");
            EXPECT_TRUE(test::keepChartPicture(image, name.toStdString()));
        }
    }
    ColorManager::applyTheme(ColorTheme::light);
}

} // namespace
} // namespace quantelo
