// The feed table's header cell: the separator at the right edge of every cell
// but one that ends at the header's edge, in the separator colour or else the
// fill, and the title centred even when it is wider than the cell.

#include "NewsTestSupport.h"

#include "messages/news/RssPropertyHeaderCell.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

QImage newsHeaderPicture(const RssPropertyHeaderCell& cell, const QRectF& frame, double headerWidth) {
    QImage picture(200, 20, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setBrush(QColor(Qt::green));
    cell.draw(painter, frame, headerWidth);
    return picture;
}

TEST(RssPropertyHeaderCellTest, TheSeparatorStandsAtTheRightEdgeUnlessTheCellEndsTheHeader) {
    test::NewsWorld world;
    RssPropertyHeaderCell cell(QString{});
    cell.backgroundColor = QColor(Qt::blue);
    cell.separatorColor = QColor(Qt::red);
    const QRectF frame(0, 0, 100, 20);
    EXPECT_EQ(newsHeaderPicture(cell, frame, 200).pixelColor(99, 10), QColor(Qt::red));
    EXPECT_EQ(newsHeaderPicture(cell, frame, 200).pixelColor(98, 10), QColor(Qt::blue));
    EXPECT_EQ(newsHeaderPicture(cell, frame, 100).pixelColor(99, 10), QColor(Qt::blue));
    // Without a separator colour: the fill; without a background: the painter's brush.
    cell.separatorColor.reset();
    EXPECT_EQ(newsHeaderPicture(cell, frame, 200).pixelColor(99, 10), QColor(Qt::blue));
    cell.backgroundColor.reset();
    EXPECT_EQ(newsHeaderPicture(cell, frame, 200).pixelColor(50, 10), QColor(Qt::green));
}

TEST(RssPropertyHeaderCellTest, AWideTitleIsCentredOverflowingBothSides) {
    test::NewsWorld world;
    RssPropertyHeaderCell cell(QStringLiteral("A title far wider than its little cell"));
    const QRectF frame(40, 0, 30, 20);
    const QRectF title = cell.titleRect(frame);
    EXPECT_GT(title.width(), frame.width());
    EXPECT_NEAR(title.center().x(), frame.center().x(), 1e-6);
    EXPECT_LT(title.left(), frame.left());
    EXPECT_GT(title.right(), frame.right());
}

} // namespace
} // namespace quantelo
