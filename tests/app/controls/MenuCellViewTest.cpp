/*
 * Checks the menu tile through its item: image and title are set on the item, viewDidLoad puts
 * them on the cell, and hover events sent to the cell recolour both. Values changed after loading
 * reach the cell at once. An item over another kind of view keeps its values and writes nothing
 * into that view.
 */
#include "controls/views/MenuCellView.h"
#include "ControlsTestSupport.h"
#include "controls/views/MenuCollectionViewItem.h"
#include "theme/Colors.h"

#include <QEnterEvent>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

QImage blackSquare() {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::black);
    return image;
}

QColor iconColour(const MenuCellView& cell) {
    // Pixel (4, 4) exists only if the pixmap is at least 5 by 5; a null pixmap gives an invalid
    // colour.
    return cell.itemImageView->pixmap().toImage().pixelColor(4, 4);
}

TEST(MenuCellViewTest, TheTileTurnsAccentWhileHoveredAndWhiteAgain) {
    test::controlsApplication();
    MenuCellView cell;
    MenuCollectionViewItem item;
    item.setView(&cell);
    item.setImageValue(blackSquare());
    item.setTitleValue(QStringLiteral("Chart"));
    item.viewDidLoad();
    EXPECT_EQ(iconColour(cell), QColor(Qt::white));
    EXPECT_EQ(cell.itemTitle->text(), QStringLiteral("Chart"));

    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&cell, &enter);
    const QColor accent = Colors::shared().color(ColorEntry::lightBlueColor);
    // Compared through rgb() because QColor's == also compares alpha and 16-bit channels, which a
    // pixel read back from an image need not reproduce.
    EXPECT_EQ(iconColour(cell).rgb(), accent.rgb());
    EXPECT_EQ(cell.itemTitle->palette().color(QPalette::WindowText), accent);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&cell, &leave);
    EXPECT_EQ(iconColour(cell), QColor(Qt::white));
    EXPECT_EQ(cell.itemTitle->palette().color(QPalette::WindowText), QColor(Qt::white));

    // No title shows an empty one, not the previous; no image shows none.
    item.setTitleValue(std::nullopt);
    EXPECT_TRUE(cell.itemTitle->text().isEmpty());
    item.setImageValue(std::nullopt);
    EXPECT_TRUE(cell.itemImageView->pixmap().isNull());
    // Highlighting recolours the image, so with none set it must leave the pixmap null.
    cell.highlight();
    EXPECT_TRUE(cell.itemImageView->pixmap().isNull());
}

TEST(MenuCellViewTest, AnItemOverAnotherViewKeepsItsValuesAndShowsNothing) {
    test::controlsApplication();
    QLabel other;
    MenuCollectionViewItem item;
    item.setView(&other);
    item.setImageValue(blackSquare());
    item.setTitleValue(QStringLiteral("Orders"));
    item.viewDidLoad();
    EXPECT_EQ(item.menuCellView(), nullptr);
    EXPECT_EQ(item.titleValue(), QStringLiteral("Orders"));
    EXPECT_TRUE(item.imageValue().has_value());
    EXPECT_TRUE(other.text().isEmpty());
}

} // namespace
} // namespace quantelo
