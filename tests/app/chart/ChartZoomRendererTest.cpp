// The zoom buttons: their actions through the chart's processor, the image
// each state picks, the wheel's zoom and the hover of the scaling button.
#include "ChartTestApplication.h"
#include "ChartWithBars.h"
#include "support/ManualMainQueue.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartScalingByRectangleRenderer.h"
#include "chart/renderers/ChartZoomRenderer.h"
#include "chart/view/ChartActionProcessor.h"
#include "chart/view/ChartWindowContainer.h"

#include <QImage>
#include <QPainter>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace quantelo {
namespace {

QImage solidImage(QColor colour) {
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

class ChartZoomRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::chartApplication();
        chart = std::make_unique<Chart>();
        test::showBars(*chart, 300);
        ChartWindow& main = *chart->mainWindow;
        main.rectangle = QRectF(0, 0, 440, 300);
        main.paddingRight = 40;
        main.xScale = 4;
        chart->barsToRight_Percent = 10;
        chart->updateBarsToRight();
        zoom = chart->windowContainer->zoomRenderer.get();
        zoom->rectangle = QRectF(396, 300, 44, 18);
        zoom->chart.mouseButtonsPressed = [this] { return pressed; };
        // Plain colours stand in for the artwork: the picked image is read back.
        zoom->zoomInDefaultImage = solidImage(Qt::blue);
        zoom->zoomInHoverImage = solidImage(Qt::green);
        zoom->zoomInClickImage = solidImage(Qt::red);
        zoom->zoomOutDefaultImage = solidImage(Qt::blue);
        zoom->zoomOutHoverImage = solidImage(Qt::green);
        zoom->zoomOutClickImage = solidImage(Qt::red);
        zoom->backToRightImage = solidImage(Qt::blue);
        zoom->backToRightInClickImage = solidImage(Qt::red);
        zoom->scalingByRectangleDefaultImage = solidImage(Qt::blue);
        zoom->scalingByRectangleHoverImage = solidImage(Qt::green);
        zoom->scalingByRectangleClickImage = solidImage(Qt::red);
        zoom->scalingByRectangleDisableImage = solidImage(Qt::red);
    }

    // Draws the buttons; the colour at each button's centre.
    QImage drawn() {
        QImage image(460, 340, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        zoom->draw(painter, nullptr, *chart->windowContainer, nullptr);
        return image;
    }
    static QColor at(const QImage& image, const QRectF& place) {
        return image.pixelColor(place.center().toPoint());
    }

    ChartMouseEvent pointAt(QPointF where) {
        ChartMouseEvent event;
        event.location = where;
        event.button = Qt::LeftButton;
        return event;
    }

    bool wheel(Qt::ScrollPhase phase, QPoint pixels, QPoint angle) {
        QWheelEvent qt(QPointF(100, 100), QPointF(100, 100), pixels, angle, Qt::NoButton, Qt::NoModifier,
                       phase, false);
        ChartMouseEvent event;
        event.location = QPointF(100, 100);
        event.baseEvent = &qt;
        return zoom->processScrollWheel(event);
    }

    test::ScopedManualMainQueue mainQueue_;
    std::unique_ptr<Chart> chart;
    ChartZoomRenderer* zoom = nullptr;
    bool pressed = false;
};

TEST_F(ChartZoomRendererTest, ButtonsZoomByTwoWithinTheLimitsAndADisabledOneLetsTheClickThrough) {
    ChartWindow& main = *chart->mainWindow;
    drawn();
    // Zoom out left of zoom in, 2 points above the strip's bottom; the
    // scaling button right above zoom in; back-to-newest in the pane's corner.
    EXPECT_EQ(zoom->zoomOutRect, QRectF(399, 296, 20, 20));
    EXPECT_EQ(zoom->zoomInRect, QRectF(419, 296, 20, 20));
    EXPECT_EQ(zoom->scalingByRectRect, QRectF(419, 276, 20, 20));
    EXPECT_EQ(zoom->tobeginRect, QRectF(376, 279, 20, 20));

    struct Case {
        double xScale;
        QRectF button;
        bool taken;
        double after;
    };
    const Case cases[] = {
        {150, zoom->zoomInRect, true, 200},  {50, zoom->zoomInRect, true, 100},
        {200, zoom->zoomInRect, false, 200}, {3, zoom->zoomOutRect, true, 2},
        {8, zoom->zoomOutRect, true, 4},     {2, zoom->zoomOutRect, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xScale);
        main.xScale = c.xScale;
        ChartMouseEvent click = pointAt(c.button.center());
        EXPECT_EQ(zoom->processMouseDown(click), c.taken);
        EXPECT_EQ(main.xScale, c.after);
    }
    // A disabled button shows its pressed look; an enabled one its normal look.
    main.xScale = 200;
    QImage image = drawn();
    EXPECT_EQ(at(image, zoom->zoomInRect), QColor(Qt::red));
    EXPECT_EQ(at(image, zoom->zoomOutRect), QColor(Qt::blue));
    main.xScale = 2;
    image = drawn();
    EXPECT_EQ(at(image, zoom->zoomInRect), QColor(Qt::blue));
    EXPECT_EQ(at(image, zoom->zoomOutRect), QColor(Qt::red));
    // Off every button: not taken.
    ChartMouseEvent elsewhere = pointAt(QPointF(100, 100));
    EXPECT_FALSE(zoom->processMouseDown(elsewhere));
    // The shipped artwork of the disabled zoom in.
    const ChartZoomRenderer shipped(nullptr);
    EXPECT_FALSE(shipped.zoomInClickImage.isNull());
}

TEST_F(ChartZoomRendererTest, BackToTheNewestBarsSetsATenPercentMargin) {
    ChartWindow& main = *chart->mainWindow;
    drawn();
    main.i1 = 150;
    chart->barsToRight_Percent = 40;
    EXPECT_EQ(at(drawn(), zoom->tobeginRect), QColor(Qt::blue));
    ChartMouseEvent click = pointAt(zoom->tobeginRect.center());
    EXPECT_TRUE(zoom->processMouseDown(click));
    EXPECT_EQ(chart->barsToRight_Percent, 10);
    EXPECT_EQ(chart->barsToRight_Bars, 10);
    EXPECT_EQ(main.i1, 299 + 10);
    // At the newest bars the button is greyed and does nothing.
    EXPECT_EQ(at(drawn(), zoom->tobeginRect), QColor(Qt::red));
    EXPECT_FALSE(zoom->processMouseDown(click));
}

TEST_F(ChartZoomRendererTest, TheWheelZoomsByAFifthOfALineAndATrackpadOnlyWhenItBeganVertically) {
    ChartWindow& main = *chart->mainWindow;
    struct Case {
        const char* name;
        double xScale;
        Qt::ScrollPhase phase;
        QPoint pixels, angle;
        bool changingZoom;
        bool taken;
        double after;
    };
    const Case cases[] = {
        // A mouse wheel counts lines of 120: 30 lines are 6 points a slot.
        {"wheel up", 10, Qt::NoScrollPhase, {}, {0, 30 * 120}, false, true, 16},
        {"one notch", 10, Qt::NoScrollPhase, {}, {0, 120}, false, true, 10.2},
        {"up to the limit", 199, Qt::NoScrollPhase, {}, {0, 20 * 120}, false, true, 200},
        {"down to the limit", 3, Qt::NoScrollPhase, {}, {0, -20 * 120}, false, true, 2},
        {"trackpad zooming", 10, Qt::ScrollUpdate, {0, 30}, {}, true, true, 13},
        {"trackpad not zooming", 10, Qt::ScrollUpdate, {0, 30}, {}, false, false, 10},
        {"momentum", 10, Qt::ScrollMomentum, {0, 30}, {}, false, true, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main.xScale = c.xScale;
        zoom->changingZoom = c.changingZoom;
        EXPECT_EQ(wheel(c.phase, c.pixels, c.angle), c.taken);
        EXPECT_DOUBLE_EQ(main.xScale, c.after);
    }
    // A gesture that begins mostly vertical zooms until it ends; one that
    // begins mostly sideways is left to the renderers after this one.
    zoom->changingZoom = false;
    main.xScale = 10;
    EXPECT_TRUE(wheel(Qt::ScrollBegin, {1, 5}, {}));
    EXPECT_TRUE(zoom->changingZoom);
    EXPECT_TRUE(wheel(Qt::ScrollUpdate, {0, 30}, {}));
    EXPECT_FALSE(wheel(Qt::ScrollEnd, {0, 0}, {}));
    EXPECT_FALSE(zoom->changingZoom);
    EXPECT_FALSE(wheel(Qt::ScrollBegin, {5, 1}, {}));
    EXPECT_FALSE(wheel(Qt::ScrollUpdate, {0, 30}, {}));
    EXPECT_DOUBLE_EQ(main.xScale, 10.5 + 3);
}

TEST_F(ChartZoomRendererTest, TheScalingButtonShowsNearZoomInAndStaysWhileTheModeIsOn) {
    drawn();
    const auto move = [this](QPointF where) {
        ChartMouseEvent event = pointAt(where);
        const bool taken = zoom->processMouseMove(event);
        return std::make_pair(taken, event.needRedraw);
    };
    EXPECT_EQ(move(zoom->zoomInRect.center()), std::make_pair(true, true));
    EXPECT_EQ(zoom->scalingByRectValue, 1);
    // The same button again: taken, nothing to redraw.
    EXPECT_EQ(move(zoom->zoomInRect.center() + QPointF(2, 2)), std::make_pair(true, false));
    // Up onto the scaling button's place: it stays, zoom in shows greyed.
    EXPECT_EQ(move(zoom->scalingByRectRect.center()), std::make_pair(true, true));
    EXPECT_EQ(zoom->scalingByRectValue, 1);
    QImage image = drawn();
    EXPECT_EQ(at(image, zoom->scalingByRectRect), QColor(Qt::green));
    EXPECT_FALSE(zoom->zoomInDefaultImage.isNull());
    pressed = true;
    EXPECT_EQ(at(drawn(), zoom->scalingByRectRect), QColor(Qt::red));
    pressed = false;
    // Into the chart: hidden, and the move goes on.
    EXPECT_EQ(move(QPointF(100, 100)), std::make_pair(false, true));
    EXPECT_EQ(zoom->scalingByRectValue, 0);
    image = drawn();
    EXPECT_EQ(at(image, zoom->scalingByRectRect), QColor(Qt::white));

    // With the mode on it stays shown after the pointer leaves, in its
    // active look.
    ChartMouseEvent click = pointAt(zoom->scalingByRectRect.center());
    move(zoom->scalingByRectRect.center());
    EXPECT_TRUE(zoom->processMouseDown(click));
    EXPECT_TRUE(chart->chartScalingByRectangleRenderer->active);
    move(QPointF(100, 100));
    EXPECT_EQ(zoom->scalingByRectValue, 1);
    EXPECT_EQ(at(drawn(), zoom->scalingByRectRect), QColor(Qt::green));
}

TEST_F(ChartZoomRendererTest, AGoneChartDeclinesTheWheelAndPutsBackToNewestOutOfView) {
    ChartZoomRenderer lone(chart->chartActionProcessor.get());
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    lone.draw(painter, nullptr, *chart->windowContainer, nullptr);
    EXPECT_EQ(lone.tobeginRect.topLeft(), QPointF(-24, -21));
    QWheelEvent qt(QPointF(1, 1), QPointF(1, 1), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    ChartMouseEvent event;
    event.baseEvent = &qt;
    EXPECT_FALSE(lone.processScrollWheel(event));
    // The button types by raw value.
    for (const int raw : {0, 1, 2, 4, 8, 15}) {
        EXPECT_EQ(static_cast<int>(*chartZoomRendererButtonTypeFromRaw(raw)), raw);
    }
    EXPECT_FALSE(chartZoomRendererButtonTypeFromRaw(3));
    EXPECT_FALSE(chartZoomRendererButtonTypeFromRaw(16));
}

} // namespace
} // namespace quantelo
