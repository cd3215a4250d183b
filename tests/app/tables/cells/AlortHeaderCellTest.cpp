/*
 * Paints header cells into transparent images and checks single pixels for the separator, the
 * background and the title's ink. One image holds three adjoining cells that fill a header, the
 * other a narrow cell with free space on both sides.
 */
#include "tables/cells/AlortHeaderCell.h"

#include "../TableTestSupport.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(AlortHeaderCellTest, EveryColumnButTheLastHasItsSeparatorAndTitlesAreCentred) {
    test::tablesApplication();
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    ColorManager::applyTheme(ColorTheme::light);
    const Colors& colors = Colors::shared();
    const QColor background = colors.color(ColorEntry::tableHeaderColor);
    const QColor grid = colors.color(ColorEntry::tableGridColor);
    // With equal colours the pixel checks below could not tell a separator from the background, so
    // the test stops here.
    ASSERT_NE(background, grid);

    const char* keys[] = {"alort.type.ask", "alort.type.bid", "alort.type.last"};
    const double width = 300;
    QImage row(static_cast<int>(width), 22, QImage::Format_ARGB32);
    row.fill(Qt::transparent);
    QPainter painter(&row);
    for (int column = 0; column < 3; ++column) {
        AlortHeaderCell cell(QString::fromStdString(localized(keys[column])));
        cell.backgroundColor = background;
        cell.textColor = colors.color(ColorEntry::alortHeaderText);
        // The frames cover 0 to 100, 100 to 200 and 200 to 300. Only the last one ends at the full
        // width, so pixels 99 and 199 must show the grid colour and 299 the background.
        cell.drawWithFrame(painter, QRectF(column * 100, 0, 100, 22), width, grid);
    }
    // A narrow column: its title overflows both sides, still centred.
    QImage narrow(60, 22, QImage::Format_ARGB32);
    narrow.fill(Qt::transparent);
    QPainter narrowPainter(&narrow);
    AlortHeaderCell wide(QStringLiteral("A title wider than its column"));
    // The frame spans 20 to 40 of a 60 pixel image, which leaves 20 transparent pixels on each
    // side to catch the overflow. A full width of 200 means this is not the last column, so a
    // separator is expected at 39.
    wide.drawWithFrame(narrowPainter, QRectF(20, 0, 20, 22), 200, std::nullopt);
    narrowPainter.end();
    painter.end();

    struct Case {
        int x;
        QColor expected;
    };
    for (const Case& c : {Case{99, grid}, Case{199, grid}, Case{299, background}, Case{98, background},
                          Case{0, background}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(row.pixelColor(c.x, 1), c.expected);
    }
    // Ink on both sides of the narrow column, and the separator in gray.
    const auto inkIn = [&](int from, int to) {
        for (int x = from; x < to; ++x) {
            for (int y = 0; y < narrow.height(); ++y) {
                // Ink is a pixel that is neither fully transparent nor exactly the separator's
                // gray, so the line itself cannot pass for title text.
                if (narrow.pixelColor(x, y).alpha() > 0 && narrow.pixelColor(x, y) != QColor(Qt::gray)) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(inkIn(0, 20));
    EXPECT_TRUE(inkIn(40, 60));
    EXPECT_EQ(narrow.pixelColor(39, 0), QColor(Qt::gray));

    row.save(QString::fromStdString((test::artefactFolder("tables") / "alert-header-row.png").string()));
}

} // namespace
} // namespace quantelo
