/*
 * Checks that price_up_frame::flip measures y upwards from a rectangle's bottom edge, leaves x
 * alone and is its own inverse, for points and, by example, lines and lists.
 */
#include "chart/tools/PriceUpFrame.h"

#include <gtest/gtest.h>

TEST(PriceUpFrameTest, BottomIsZeroTopIsHeightAndTheMapUndoesItself) {
    const QRectF rect(10, 20, 300, 200); // bottom edge at y = 220
    EXPECT_EQ(price_up_frame::flip(QPointF(15, 220), rect), QPointF(15, 0));
    EXPECT_EQ(price_up_frame::flip(QPointF(15, 20), rect), QPointF(15, 200));
    const QPointF inside(42.5, 133.25);
    EXPECT_EQ(price_up_frame::flip(price_up_frame::flip(inside, rect), rect), inside);

    const auto line = price_up_frame::flip(QLineF(0, 220, 10, 120), rect);
    EXPECT_EQ(line.p1(), QPointF(0, 0));
    EXPECT_EQ(line.p2(), QPointF(10, 100));
    const auto points = price_up_frame::flip(std::vector<QPointF>{{1, 219}, {2, 21}}, rect);
    ASSERT_EQ(points.size(), 2u);
    // The height above the bottom edge is 220 - 21 = 199.
    EXPECT_EQ(points[1], QPointF(2, 199));
}
