// The style menu's items: title keys, icons of the styles that have one,
// tinted to the text colour, and the action.
#include "ChartTestApplication.h"

#include "chart/DrawingTypeMenuItem.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace quantelo {
namespace {

TEST(DrawingTypeMenuItemTest, TitlesIconsAndTheAction) {
    test::chartApplication();
    // Parent of the items made below. Qt deletes children with their parent, so the raw pointers
    // from make need no delete here.
    QObject owner;
    struct Case {
        ChartDrawingType type;
        const char* title;
        // Whether the style has an icon; the styles without one must give a null icon, not a blank
        // picture.
        bool icon;
    };
    const Case cases[] = {
        {ChartDrawingType::line, "Line", true},
        {ChartDrawingType::bar, "Bar", true},
        {ChartDrawingType::candle, "Candle", true},
        {ChartDrawingType::dot, "Dots", true},
        {ChartDrawingType::dotLine, "Dotted line", true},
        {ChartDrawingType::forest, "Forest", true},
        {ChartDrawingType::solid, "Area", true},
        {ChartDrawingType::ticTac, "Tic-tac", false},
        {ChartDrawingType::kagi, "Kagi", false},
        {ChartDrawingType::linesBreak, "Three line break", false},
        {ChartDrawingType::cluster, "Cluster", false},
        {ChartDrawingType::profile, "Profile", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.title);
        DrawingTypeMenuItem* item = DrawingTypeMenuItem::make(each.type, &owner, {});
        EXPECT_EQ(item->drawingType(), each.type);
        EXPECT_EQ(item->text(), QString::fromUtf8(each.title));
        EXPECT_EQ(item->icon().isNull(), !each.icon);
        EXPECT_TRUE(item->shortcut().isEmpty());
        EXPECT_EQ(item->parent(), &owner);
    }
    // Matches the seven rows above marked as having an icon.
    EXPECT_EQ(DrawingTypeMenuItem::iconNames().size(), 7u);
    // Equal addresses show that the table is one shared object handed out by reference, not built
    // anew on each call.
    EXPECT_EQ(&DrawingTypeMenuItem::iconNames(), &DrawingTypeMenuItem::iconNames());

    // A template icon: only the given colour, on clear.
    const QImage tinted =
        DrawingTypeMenuItem::styleIcon(ChartDrawingType::candle, Qt::red).pixmap(16, 16).toImage();
    int red = 0;
    for (int y = 0; y < tinted.height(); ++y) {
        for (int x = 0; x < tinted.width(); ++x) {
            const QColor pixel = tinted.pixelColor(x, y);
            // Fully clear pixels show no colour, so whatever they carry is not compared.
            if (pixel.alpha() == 0) {
                continue;
            }
            // QColor::rgb() reports full opacity, so the half-transparent pixels of smoothed edges
            // are compared by colour alone.
            EXPECT_EQ(pixel.rgb(), QColor(Qt::red).rgb());
            ++red;
        }
    }
    // Without this an entirely clear image would pass, as the loop would have compared nothing.
    EXPECT_GT(red, 0);

    // Starts as a different style, so finding kagi afterwards proves that the action ran and
    // received its own item.
    ChartDrawingType picked = ChartDrawingType::line;
    DrawingTypeMenuItem* kagi =
        DrawingTypeMenuItem::make(ChartDrawingType::kagi, &owner,
                                  [&picked](DrawingTypeMenuItem& item) { picked = item.drawingType(); });
    kagi->trigger();
    EXPECT_EQ(picked, ChartDrawingType::kagi);
}

} // namespace
} // namespace quantelo
