#include "ControlsTestSupport.h"

#include "controls/views/CircularButtonBlock.h"
#include "controls/views/StatusView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

class KitWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override { test::controlsApplication(); }
};

TEST_F(KitWidgetsTest, StatusLampFillsOnlyTheAskedRectangleRoundedAboveThreePoints) {
    EXPECT_EQ(StatusView::cornerRadius(QRectF(0, 0, 3, 10)), 0.0);
    EXPECT_EQ(StatusView::cornerRadius(QRectF(0, 0, 10, 3)), 0.0);
    EXPECT_EQ(StatusView::cornerRadius(QRectF(0, 0, 4, 4)), 1.5);

    StatusView lamp;
    EXPECT_EQ(lamp.currentColor(), QColor(65, 133, 222));
    lamp.style = StatusViewStyle::disconnected;
    QImage picture(10, 10, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        lamp.drawLamp(painter, QRectF(2, 2, 3, 6));
    }
    // Square corners: the corner pixel is filled; outside the rectangle nothing.
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(255, 3, 8));
    EXPECT_EQ(picture.pixelColor(4, 7), QColor(255, 3, 8));
    EXPECT_EQ(picture.pixelColor(5, 2).alpha(), 0);
    EXPECT_EQ(picture.pixelColor(2, 8).alpha(), 0);
}

TEST_F(KitWidgetsTest, RoundButtonRecordsItsSquareCentresItsIconAndHitTestsOnlyWhenDrawnAndVisible) {
    bool visible = true;
    int taps = 0;
    QImage icon(16, 12, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    CircularButtonBlock block(
        std::nullopt, std::nullopt, icon, [&] { return visible; },
        [&] {
            ++taps;
            return true;
        },
        20);
    EXPECT_FALSE(block.click(QPointF(100, 50)));
    QImage canvas(200, 100, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        EXPECT_EQ(block.draw(painter, QPointF(100, 50)), QRectF(90, 40, 20, 20));
    }
    EXPECT_EQ(block.rect, QRectF(90, 40, 20, 20));
    EXPECT_EQ(CircularButtonBlock::iconRect(icon.size(), QPointF(100, 50)), QRectF(92, 44, 16, 12));
    // No colours: the circle is invisible, the icon is drawn.
    EXPECT_EQ(canvas.pixelColor(92, 44), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(91, 50).alpha(), 0);
    EXPECT_EQ(canvas.pixelColor(91, 41).alpha(), 0);

    EXPECT_TRUE(block.click(QPointF(95, 45)));
    EXPECT_FALSE(block.click(QPointF(89, 45)));
    visible = false;
    EXPECT_FALSE(block.click(QPointF(95, 45)));
    EXPECT_EQ(taps, 1);
    block.tapAction = nullptr;
    visible = true;
    EXPECT_FALSE(block.click(QPointF(95, 45)));
}

} // namespace
} // namespace quantelo
