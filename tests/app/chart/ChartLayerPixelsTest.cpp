// Copying the held composition into a repaint's parts row by row gives the
// pixels the chart's painter gives drawing them part by part.
#include "ChartTestApplication.h"

#include "chart/view/ChartLayerPixels.h"

#include <QPainter>
#include <QRegion>

#include <gtest/gtest.h>

#include <random>

namespace quantelo {
namespace {

TEST(ChartLayerPixelsTest, CopiesTheRegionsPartsAsThePainterDrawsThem) {
    test::chartApplication();
    const QSize points(120, 80);
    // The first two rectangles cross at columns 10 to 13, rows 30 to 32. The third reaches x 130
    // and y 90, past the 120 by 80 image, so the comparison also covers places in the region that
    // have no source pixel.
    const QRegion region = QRegion(10, 0, 4, 80) + QRegion(0, 30, 120, 3) + QRegion(100, 60, 30, 30);
    const struct {
        const char* what;
        QImage::Format format;
        double scale;
        // Counted in device pixels; the painter's translation divides it by the scale, so {4, 6}
        // at scale 2 becomes (2, 3).
        QPoint offset;
    } cases[] = {
        {"opaque target", QImage::Format_RGB32, 1, {0, 0}},
        {"premultiplied target", QImage::Format_ARGB32_Premultiplied, 1, {0, 0}},
        {"a view inside its window", QImage::Format_RGB32, 1, {7, 5}},
        {"twice the pixels", QImage::Format_RGB32, 2, {4, 6}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        QImage held(points * each.scale, QImage::Format_RGB32);
        // Random colours make a row or column copied from the wrong place show up in the
        // comparison.
        std::mt19937 random(3);
        for (int y = 0; y < held.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(held.scanLine(y));
            for (int x = 0; x < held.width(); ++x) {
                line[x] = 0xff000000U | (random() & 0xffffffU);
            }
        }
        held.setDevicePixelRatio(each.scale);
        const auto target = [&] {
            // The 3 spare pixels past the image keep the fill colour unless something writes
            // there, so a copy running over the edge is noticed.
            QImage image(points * each.scale + QSize(each.offset.x() + 3, each.offset.y() + 3), each.format);
            image.fill(QColor(20, 30, 40));
            image.setDevicePixelRatio(each.scale);
            return image;
        };
        const QPointF origin = QPointF(each.offset) / each.scale;
        QImage copied = target();
        {
            QPainter painter(&copied);
            painter.translate(origin);
            ASSERT_TRUE(ChartLayerPixels::copyByRows(held, region, Qt::black, each.scale, painter));
        }
        QImage drawn = target();
        {
            QPainter painter(&drawn);
            painter.translate(origin);
            for (const QRect& part : region) {
                const QRectF place(part);
                // The target rectangle is in the painter's units but the source is in image
                // pixels: at scale 2 the part (0, 30, 120, 3) reads (0, 60, 240, 6).
                painter.drawImage(
                    place, held,
                    QRectF(place.topLeft() * each.scale, place.size() * each.scale).toAlignedRect());
            }
        }
        EXPECT_TRUE(copied == drawn);
    }

    // A painter that clips, or an image of another format: nothing is done.
    QImage held(points, QImage::Format_RGB32);
    held.fill(Qt::red);
    QImage image(points, QImage::Format_RGB32);
    image.fill(Qt::blue);
    {
        QPainter painter(&image);
        painter.setClipRect(0, 0, 10, 10);
        EXPECT_FALSE(ChartLayerPixels::copyByRows(held, region, Qt::black, 1, painter));
    }
    {
        // No clip this time, so the held image's format alone must cause the refusal.
        QPainter painter(&image);
        EXPECT_FALSE(ChartLayerPixels::copyByRows(held.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                                                  region, Qt::black, 1, painter));
    }
    // This pixel lies in the region but outside the 10 by 10 clip, so red or black here would
    // reveal a write by either refused call.
    EXPECT_EQ(image.pixel(11, 31), QColor(Qt::blue).rgb());
}

} // namespace
} // namespace quantelo
