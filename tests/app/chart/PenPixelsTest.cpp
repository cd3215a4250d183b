// Rectangles on whole pixels filled straight into the painter's image: the
// engine's own pixels wherever it says it filled, and nothing touched where
// it says it cannot.
#include "ChartTestApplication.h"

#include "chart/renderers/PenPixels.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace quantelo {
namespace {

// Varied colours and alphas, so that a blend where a copy belongs shows.
QImage background(QImage::Format format) {
    // Painted in one fixed 32-bit format so that each pixel can be written as a QRgb, and
    // converted to the format asked for at the end.
    QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Alpha runs from 40 at the top left to 238 at the bottom right (40 + 119 + 79), so no
            // pixel is fully opaque before the conversion. Pixel (1, 1), for example, gets red 37,
            // green 53, blue 1 and alpha 42 before premultiplying.
            line[x] = qPremultiply(qRgba((x * 37) % 256, (y * 53) % 256, (x * y) % 256, 40 + (x + y) % 216));
        }
    }
    return image.convertToFormat(format);
}

struct Fill {
    const char* name;
    QImage::Format format;
    QRectF rect;
    QColor colour;
    bool antialiased = false;
    QPoint moved{};
    std::optional<QRegion> systemClip{};
    // Set on the painter: a clip, a scale.
    std::function<void(QPainter&)> prepare{};
    // The answer expected from fillWholePixels: true if it fills the rectangle itself, false if it
    // must decline and leave the image alone.
    bool straight = true;
};

// `fill` on a painter over `image`, set up as the case says.
void paint(QImage& image, const Fill& each, const std::function<void(QPainter&)>& fill) {
    // The clip is set on the image's paint engine before the painter opens and is taken off after
    // it ends, so it covers just this one painting.
    if (each.systemClip) {
        image.paintEngine()->setSystemClip(*each.systemClip);
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, each.antialiased);
    painter.translate(each.moved);
    // Applied after the move, so a scale acts inside the moved coordinates.
    if (each.prepare) {
        each.prepare(painter);
    }
    fill(painter);
    painter.end();
    image.paintEngine()->setSystemClip(QRegion());
}

TEST(PenPixelsTest, AFillOnWholePixelsIsTheEnginesOrIsLeftToIt) {
    test::chartApplication();
    const QColor opaque(30, 140, 220);
    // A union of a horizontal band, a vertical band and a block, so the clip is not a single
    // rectangle and the fill has to respect several pieces.
    const QRegion bands = QRegion(0, 10, 120, 12) + QRegion(30, 0, 8, 80) + QRegion(60, 40, 30, 30);
    const auto argb = QImage::Format_ARGB32_Premultiplied;
    const auto rgb = QImage::Format_RGB32;
    // In "over the edges" the rectangle lies at x -3 to 137 and y 71 to 91 after its move, so only
    // the 9 rows from 71 to 79 are on the image.
    const std::vector<Fill> cases{
        {"plain", argb, QRectF(10, 5, 40, 16), opaque},
        {"antialiased", argb, QRectF(10, 5, 40, 16), opaque, true},
        {"window format", rgb, QRectF(10, 5, 40, 16), opaque, true},
        {"moved by whole pixels", argb, QRectF(10, 5, 40, 16), opaque, true, QPoint(7, 3)},
        {"over the edges", rgb, QRectF(-5, 70, 140, 20), opaque, false, QPoint(2, 1)},
        {"under a system clip", rgb, QRectF(20, 4, 60, 50), opaque, true, QPoint(3, 2), bands},
        {"fractional", argb, QRectF(10.5, 5, 40, 16), opaque, true, {}, {}, {}, false},
        {"translucent", argb, QRectF(10, 5, 40, 16), QColor(30, 140, 220, 128), true, {}, {}, {}, false},
        {"a clip of its own",
         argb,
         QRectF(10, 5, 40, 16),
         opaque,
         true,
         {},
         {},
         [](QPainter& painter) { painter.setClipRect(QRect(12, 6, 10, 10)); },
         false},
        {"scaled",
         argb,
         QRectF(10, 5, 40, 16),
         opaque,
         true,
         {},
         {},
         [](QPainter& painter) { painter.scale(2, 2); },
         false},
        {"half opacity",
         argb,
         QRectF(10, 5, 40, 16),
         opaque,
         true,
         {},
         {},
         [](QPainter& painter) { painter.setOpacity(0.5); },
         false},
    };
    for (const Fill& each : cases) {
        SCOPED_TRACE(each.name);
        QImage engine = background(each.format);
        paint(engine, each, [&](QPainter& painter) { painter.fillRect(each.rect, each.colour); });
        QImage straight = background(each.format);
        bool filled = false;
        paint(straight, each, [&](QPainter& painter) {
            filled = penpixels::fillWholePixels(painter, each.rect, each.colour);
        });
        EXPECT_EQ(filled, each.straight);
        // The outcome chooses the reference: the engine's picture after a fill, a newly made
        // background after a refusal. A refusal that had already written some pixels would fail.
        EXPECT_TRUE(straight == (filled ? engine : background(each.format)));
    }
}

} // namespace
} // namespace quantelo
