/*
 * Holds fillLinesStraight to the pixels QPainter::fillRect gives for the same lines. Two copies of
 * one patterned picture are painted, one each way, under the same clip and with antialiasing off,
 * and must come out equal. Where the function declines, it must return false and leave the picture
 * untouched, because the caller then paints the lines with the painter. The widget test runs that
 * whole path, fallback included, through QWidget::render.
 */
#include "market/superdom/SuperDomGridFill.h"

#include "../MarketTestApplication.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace quantelo {
namespace {

// A picture whose every pixel differs from its neighbours, so that a
// blend's rounding shows wherever it lands.
QImage patterned(QSize size, QImage::Format format) {
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // RGB32 stores no alpha, so it gets 255. Other formats get 40 to 255, the remainder
            // being at most 215: at x 10, y 5 it is 40 + 135 = 175.
            const int alpha = format == QImage::Format_RGB32 ? 255 : 40 + (x * 7 + y * 13) % 216;
            const QColor colour((x * 37 + y * 11) % 256, (x * 5 + y * 29) % 256, (x * 17 + y * 3) % 256,
                                alpha);
            image.setPixelColor(x, y, colour);
        }
    }
    return image;
}

// The painter's own fills, as the grid paints them when it cannot go
// straight.
void paintLines(QPainter& painter, const QRectF& clip, const std::vector<QRectF>& lines,
                const QColor& colour) {
    // Saved and restored so that the clip and the hint do not stay on the caller's painter.
    painter.save();
    painter.setClipRect(clip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const QRectF& line : lines) {
        painter.fillRect(line, colour);
    }
    painter.restore();
}

bool fillStraight(QPainter& painter, const QRectF& clip, const std::vector<QRectF>& lines,
                  const QColor& colour) {
    // The same state as in paintLines, so the two pictures can differ only through the fill
    // itself. It is restored before returning, which lets a caller that gets false go on to
    // paintLines with the same painter.
    painter.save();
    painter.setClipRect(clip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The clip goes to the function as well as to the painter, and both must be the same
    // rectangle.
    const bool filled = fillLinesStraight(painter, clip, lines, colour);
    painter.restore();
    return filled;
}

// Clip and lines are in coordinates before the shift. Lines are painted in order, so where two
// translucent ones cross, the later blends over the earlier.
struct Case {
    const char* name;
    QImage::Format format;
    QPointF shift;
    QRectF clip;
    std::vector<QRectF> lines;
    QColor colour;
};

TEST(SuperDomGridFillTest, StraightFillsGiveThePaintersPixels) {
    test::marketApplication();
    // The edge cases depend on this size: pixel columns run from 0 to 63 and rows from 0 to 47. A
    // line at 64.5 starts outside the picture, and a clip from 30 with height 40 reaches 70, so
    // its fill must stop at row 47.
    const QSize size(64, 48);
    // Many lines start on a half: 15.5 with width 1 touches pixels 15 and 16, and without
    // antialiasing the painter's rounding decides which is filled. The straight fill must round
    // alike, also for clips with fractional edges. In the translucent crossing cases a shared
    // pixel has to be blended once for each line, as the painter does.
    const std::vector<Case> cases = {
        {"opaque",
         QImage::Format_RGB32,
         {},
         {0, 6, 64, 40},
         {{15.5, 6, 1, 40}, {31.5, 6, 1, 40}},
         QColor(30, 60, 90)},
        {"translucent",
         QImage::Format_RGB32,
         {},
         {0, 6, 64, 40},
         {{15.5, 6, 1, 40}},
         QColor(200, 10, 120, 77)},
        {"translucent over translucent pixels",
         QImage::Format_ARGB32_Premultiplied,
         {},
         {0, 0, 64, 48},
         {{9.5, 0, 1, 48}, {40.5, 3, 1, 20}},
         QColor(250, 250, 5, 131)},
        {"nearly clear",
         QImage::Format_ARGB32_Premultiplied,
         {},
         {0, 0, 64, 48},
         {{20.5, 0, 1, 48}},
         QColor(255, 255, 255, 1)},
        {"nearly opaque", QImage::Format_RGB32, {}, {0, 0, 64, 48}, {{20.5, 0, 1, 48}}, QColor(0, 0, 0, 254)},
        {"clear", QImage::Format_RGB32, {}, {0, 0, 64, 48}, {{20.5, 0, 1, 48}}, QColor(255, 0, 0, 0)},
        {"at the left edge", QImage::Format_RGB32, {}, {0, 0, 64, 48}, {{-0.5, 0, 1, 48}}, QColor(255, 0, 0)},
        {"at the right edge",
         QImage::Format_RGB32,
         {},
         {0, 0, 64, 48},
         {{63.5, 0, 1, 48}, {64.5, 0, 1, 48}},
         QColor(0, 128, 0, 100)},
        {"past the bottom",
         QImage::Format_RGB32,
         {},
         {0, 30, 64, 40},
         {{12.5, 30, 1, 40}},
         QColor(0, 0, 255)},
        {"a layer of no height",
         QImage::Format_RGB32,
         {},
         {0, 20, 64, 0},
         {{12.5, 20, 1, 0}},
         QColor(0, 0, 255)},
        {"uneven edges clipped",
         QImage::Format_RGB32,
         {},
         {0, 10, 64, 20},
         {{7.3, 4.6, 1, 30.2}, {8.7, 12.5, 1.4, 3}},
         QColor(90, 20, 200, 180)},
        {"a clip between pixels",
         QImage::Format_RGB32,
         {},
         {0.4, 6.96875, 63.2, 33.53125},
         {{0.5, 6.96875, 1, 33.53125}, {30.5, 6.96875, 1, 33.53125}, {62.5, 6.96875, 1, 33.53125}},
         QColor(10, 20, 30, 200)},
        {"a clip between pixels, rounded down",
         QImage::Format_RGB32,
         {},
         {1.5, 2.5, 60, 40.5},
         {{1.5, 0, 1, 48}, {60.5, 0, 1, 48}},
         QColor(250, 20, 30)},
        {"rows crossing columns, opaque",
         QImage::Format_RGB32,
         {},
         {0, 6, 64, 40},
         {{15.5, 6, 1, 40}, {0, 6, 64, 1}, {0, 23, 64, 1}, {0, 45, 64, 1}},
         QColor(30, 60, 90)},
        {"rows crossing columns, translucent",
         QImage::Format_ARGB32_Premultiplied,
         {},
         {0.4, 6.96875, 63.2, 33.53125},
         {{15.5, 6.96875, 1, 33.53125},
          {47.5, 6.96875, 1, 33.53125},
          {0, 7, 64, 1},
          {0, 21, 64, 1},
          {-3, 39.6, 70, 1}},
         QColor(120, 60, 250, 99)},
        {"more columns than are written together",
         QImage::Format_RGB32,
         {},
         {0, 0, 64, 48},
         {{1.5, 0, 1, 48},
          {5.5, 0, 1, 48},
          {9.5, 0, 1, 48},
          {13.5, 0, 1, 48},
          {17.5, 0, 1, 48},
          {21.5, 0, 1, 48},
          {25.5, 0, 1, 48},
          {29.5, 0, 1, 48},
          {33.5, 0, 1, 48},
          {37.5, 0, 1, 48},
          {0, 30, 64, 1}},
         QColor(0, 90, 0, 140)},
        {"moved by whole pixels",
         QImage::Format_ARGB32_Premultiplied,
         {5, -3},
         {0, 4, 50, 40},
         {{0, 4, 1, 40}, {44.5, 4, 1, 40}},
         QColor(10, 200, 30, 128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage byPainter = patterned(size, c.format);
        // A deep copy taken before either painter starts, so both begin from the same pixels.
        QImage straight = byPainter.copy();
        {
            QPainter painter(&byPainter);
            // The shift comes before the clip, which the painter reads in the coordinates current
            // when it is set.
            painter.translate(c.shift);
            paintLines(painter, c.clip, c.lines, c.colour);
        }
        {
            QPainter painter(&straight);
            painter.translate(c.shift);
            // The result matters as much as the pixels: a clear colour or a clip of no height
            // changes nothing, so equal pictures alone would not show that the fill was accepted.
            EXPECT_TRUE(fillStraight(painter, c.clip, c.lines, c.colour));
        }
        EXPECT_EQ(straight, byPainter);
    }
}

// Where the pixels could differ from the painter's, nothing is drawn and
// the painter is left to it.
TEST(SuperDomGridFillTest, OtherPaintersKeepTheirOwnFills) {
    test::marketApplication();
    const QRectF clip(0, 0, 32, 32);
    const std::vector<QRectF> columns = {{10.5, 0, 1, 32}};
    struct Refusal {
        const char* name;
        QImage::Format format;
        std::function<void(QPainter&)> setUp;
        QRectF clip;
    };
    // Each entry departs in one respect from a fill that would be accepted: the first four through
    // the painter's state, the last through the picture's format.
    const std::vector<Refusal> refusals = {
        {"scaled", QImage::Format_RGB32, [](QPainter& p) { p.scale(2, 2); }, clip},
        {"moved by part of a pixel", QImage::Format_RGB32, [](QPainter& p) { p.translate(0.5, 0); }, clip},
        {"half opaque", QImage::Format_RGB32, [](QPainter& p) { p.setOpacity(0.5); }, clip},
        {"another blend", QImage::Format_RGB32,
         [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }, clip},
        {"another format", QImage::Format_RGB888, [](QPainter&) {}, clip},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        QImage image = patterned(QSize(32, 32), r.format);
        const QImage before = image.copy();
        QPainter painter(&image);
        r.setUp(painter);
        painter.setClipRect(r.clip);
        EXPECT_FALSE(fillLinesStraight(painter, r.clip, columns, Qt::red));
        // Ends painting before the picture is compared.
        painter.end();
        // Untouched, not merely refused: a translucent line drawn partly here and again by the
        // fallback would be blended twice.
        EXPECT_EQ(image, before);
    }
}

// A widget painted into a picture at an offset and through a region: the
// redirection's move and the system clip.
class ColumnsWidget final : public QWidget {
public:
    // The test sets straight to ask for the direct fill; filledStraight reports whether the latest
    // paint used it.
    bool straight = false;
    bool filledStraight = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // At the test's height of 48 the clip spans 4 to 44. The line at 39.5 runs from 0 to 48
        // and relies on the clip to cut it, and it also lies on the widget's right edge.
        const QRectF clip(0, 4, width(), height() - 8);
        const std::vector<QRectF> lines = {
            {0.5, 4, 1, 40}, {20.5, 4, 1, 40}, {39.5, 0, 1, 48}, {0, 25, 40, 1}};
        const QColor colour(220, 40, 0, 150);
        // When straight is off the fill is not even tried, and the lines below come from the
        // painter.
        filledStraight = straight && fillStraight(painter, clip, lines, colour);
        if (!filledStraight) {
            paintLines(painter, clip, lines, colour);
        }
    }
};

TEST(SuperDomGridFillTest, AWidgetRenderedThroughARegionGetsThePaintersPixels) {
    test::marketApplication();
    ColumnsWidget widget;
    // These two attributes, with the empty render flags below, keep Qt from painting a background
    // first, so the translucent lines blend with the pattern.
    widget.setAttribute(Qt::WA_NoSystemBackground);
    widget.setAttribute(Qt::WA_OpaquePaintEvent);
    widget.resize(40, 48);
    const QRegion oneRect(QRect(0, 10, 40, 20));
    // The rectangles cover rows 0 to 7 and 20 to 29, so they do not touch and the region keeps
    // two.
    const QRegion twoRects = QRegion(QRect(0, 0, 30, 8)) + QRegion(QRect(10, 20, 30, 10));
    for (const QRegion& region : {QRegion(), oneRect, twoRects}) {
        SCOPED_TRACE(region.rectCount());
        QImage byPainter = patterned(QSize(64, 64), QImage::Format_ARGB32_Premultiplied);
        QImage straight = byPainter.copy();
        widget.straight = false;
        widget.render(&byPainter, QPoint(7, 5), region, QWidget::RenderFlags());
        widget.straight = true;
        widget.render(&straight, QPoint(7, 5), region, QWidget::RenderFlags());
        // Read after the second render, as each paint overwrites the flag. An empty region, which
        // renders the whole widget, counts 0 rectangles and oneRect counts 1, so both fill
        // straight; with two the widget must fall back and still match.
        EXPECT_EQ(widget.filledStraight, region.rectCount() <= 1);
        EXPECT_EQ(straight, byPainter);
    }
}

} // namespace
} // namespace quantelo
