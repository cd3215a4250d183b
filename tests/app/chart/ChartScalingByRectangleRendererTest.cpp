// Zooming to a dragged rectangle: which presses start one, what a release
// zooms, and the mode that ends with it.
#include "ChartTestApplication.h"
#include "ChartWithBars.h"
#include "support/ManualMainQueue.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartScalingByRectangleRenderer.h"
#include "chart/view/ChartWindowContainer.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace quantelo {
namespace {

class ChartScalingByRectangleRendererTest : public ::testing::Test {
protected:
    void SetUp() override { test::chartApplication(); }

    // 300 bars; the main pane's client area is 400 × 300 at 4 points a
    // slot, its values 400 at the top down to 100 at the bottom.
    static std::unique_ptr<Chart> chartOf() {
        auto chart = std::make_unique<Chart>();
        test::showBars(*chart, 300);
        ChartWindow& main = *chart->mainWindow;
        main.rectangle = QRectF(0, 0, 440, 300);
        main.paddingRight = 40;
        main.xScale = 4;
        main.i1 = 250;
        main.fMaxFloatY = 400;
        main.fMinFloatY = 100;
        main.yScale = 1;
        chart->barsToRight_Percent = 10;
        chart->updateBarsToRight();
        chart->chartScalingByRectangleRenderer->active = true;
        return chart;
    }

    static ChartMouseEvent event(const Chart& chart, QPointF where, Qt::MouseButton button = Qt::LeftButton) {
        ChartMouseEvent out;
        out.location = where;
        out.button = button;
        out.chartWindow = chart.mainWindow.get();
        return out;
    }

    // Press, drag and release; whether the release was taken.
    static bool drag(Chart& chart, QPointF from, QPointF to, QPointF release) {
        ChartScalingByRectangleRenderer& scaling = *chart.chartScalingByRectangleRenderer;
        ChartMouseEvent down = event(chart, from);
        EXPECT_TRUE(scaling.processMouseDown(down));
        ChartMouseEvent moved = event(chart, to);
        EXPECT_TRUE(scaling.processMouseDragged(moved));
        EXPECT_TRUE(moved.needRedraw);
        ChartMouseEvent up = event(chart, release);
        return scaling.processMouseUp(up);
    }

    test::ScopedManualMainQueue mainQueue_;
};

TEST_F(ChartScalingByRectangleRendererTest, AReleaseInsideZoomsOnceLargeEnoughAndEndsTheMode) {
    struct Case {
        const char* name;
        QPointF from, to, release;
        bool taken;
        bool zooms;
        bool activeAfter;
    };
    const Case cases[] = {
        {"a click", {100, 100}, {100, 100}, {100, 100}, true, false, false},
        {"one point high", {200, 100}, {360, 101}, {360, 101}, true, false, false},
        {"one point wide", {200, 50}, {201, 150}, {201, 150}, true, false, false},
        {"a rectangle", {200, 50}, {360, 150}, {360, 150}, true, true, false},
        {"released outside the client area", {200, 50}, {360, 150}, {420, 150}, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto chart = chartOf();
        ChartScalingByRectangleRenderer& scaling = *chart->chartScalingByRectangleRenderer;
        EXPECT_EQ(drag(*chart, c.from, c.to, c.release), c.taken);
        EXPECT_EQ(chart->mainWindow->xScale != 4, c.zooms);
        EXPECT_EQ(scaling.active, c.activeAfter);
        // Every release drops the rectangle.
        EXPECT_TRUE(scaling.lastMouseDown.isNull());
        EXPECT_TRUE(scaling.lastMouseMove.isNull());
    }
}

TEST_F(ChartScalingByRectangleRendererTest, TheStartPaneKeepsTheChosenPricesWhicheverWayTheDragWent) {
    const QPointF corners[][2] = {
        {{200, 50}, {360, 150}}, {{360, 150}, {200, 50}}, {{360, 50}, {200, 150}}, {{200, 150}, {360, 50}}};
    for (const auto& corner : corners) {
        SCOPED_TRACE(corner[0].x() * 1000 + corner[0].y());
        const auto chart = chartOf();
        ChartWindow& main = *chart->mainWindow;
        EXPECT_TRUE(drag(*chart, corner[0], corner[1], corner[1]));
        // 40 slots of the 160-point width fill the 400-point pane.
        EXPECT_EQ(main.xScale, 10);
        EXPECT_FALSE(main.autoScale);
        // The rectangle's top is its highest price (y grows downwards).
        EXPECT_DOUBLE_EQ(main.fMaxFloatY, 350);
        EXPECT_DOUBLE_EQ(main.fMinFloatY, 250);
    }
    // The slot width stays within 2 to 200.
    struct Width {
        QPointF from, to;
        double xScale;
    };
    const Width widths[] = {{{100, 50}, {103, 150}, 200}, {{1, 50}, {399, 150}, 2}};
    for (const Width& w : widths) {
        const auto chart = chartOf();
        chart->mainWindow->xScale = 2;
        drag(*chart, w.from, w.to, w.to);
        EXPECT_EQ(chart->mainWindow->xScale, w.xScale);
    }
}

TEST_F(ChartScalingByRectangleRendererTest, OnlyALeftPressWhileTheModeIsOnStartsARectangle) {
    const auto chart = chartOf();
    ChartScalingByRectangleRenderer& scaling = *chart->chartScalingByRectangleRenderer;
    ChartMouseEvent right = event(*chart, {100, 100}, Qt::RightButton);
    EXPECT_FALSE(scaling.processMouseDown(right));
    EXPECT_TRUE(scaling.lastMouseDown.isNull());
    // Outside the client area (the price-scale band): recorded, not taken.
    ChartMouseEvent band = event(*chart, {420, 100});
    EXPECT_FALSE(scaling.processMouseDown(band));
    EXPECT_EQ(scaling.lastMouseDown, QPointF(420, 100));

    // With the mode off a press is recorded but declined, a drag declined
    // and nothing drawn; the cursor is no concern of the renderer.
    scaling.active = false;
    ChartMouseEvent down = event(*chart, {200, 50});
    EXPECT_FALSE(scaling.processMouseDown(down));
    EXPECT_EQ(scaling.lastMouseDown, QPointF(200, 50));
    ChartMouseEvent moved = event(*chart, {300, 120});
    EXPECT_FALSE(scaling.processMouseDragged(moved));
    EXPECT_FALSE(scaling.getCursor(moved));
    QImage image(440, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        scaling.draw(painter, chart->mainWindow.get(), *chart->windowContainer, nullptr);
    }
    EXPECT_EQ(image.pixelColor(250, 80), QColor(Qt::white));

    // With it on: the crosshair over a client area, the rectangle drawn.
    scaling.active = true;
    EXPECT_TRUE(scaling.processMouseDragged(moved));
    const std::optional<QCursor> cursor = scaling.getCursor(moved);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->shape(), Qt::CrossCursor);
    {
        QPainter painter(&image);
        scaling.draw(painter, chart->mainWindow.get(), *chart->windowContainer, nullptr);
    }
    EXPECT_NE(image.pixelColor(250, 80), QColor(Qt::white));
    EXPECT_EQ(scaling.selectionRectangle(), QRectF(200, 50, 100, 70));
    // A drag that leaves the client area keeps the last corner inside it.
    ChartMouseEvent outside = event(*chart, {430, 200});
    EXPECT_FALSE(scaling.processMouseDragged(outside));
    EXPECT_EQ(scaling.lastMouseMove, QPointF(300, 120));
}

} // namespace
} // namespace quantelo
