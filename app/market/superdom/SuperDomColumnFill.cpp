/*
 * Blends one colour straight into the pixels of a raster image, over a set of column rectangles,
 * with the rounding of a source-over fill. It first checks that the engine, image format,
 * transform and painter state are the simple ones it can reproduce, and returns false before
 * touching a pixel if they are not, so the caller can still draw another way. Past the checks it
 * works in whole device pixels and cuts each column to the clip.
 */
#include "market/superdom/SuperDomColumnFill.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QRgba64>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quantelo {

namespace {

// x · a / 255 for each of the four channels, rounded as the raster
// engine's source-over rounds it.
std::uint32_t channelsTimes(std::uint32_t x, std::uint32_t a) {
    // Two channels are multiplied at once, each in its own 16 bits, so no product spills into its
    // neighbour. For 200 times 128 the product is 25600, and (25600 + 100 + 128) >> 8 gives 100.
    std::uint32_t low = (x & 0xff00ffU) * a;
    low = ((low + ((low >> 8) & 0xff00ffU) + 0x800080U) >> 8) & 0xff00ffU;
    std::uint32_t high = ((x >> 8) & 0xff00ffU) * a;
    high = (high + ((high >> 8) & 0xff00ffU) + 0x800080U) & 0xff00ff00U;
    return high | low;
}

// The pixels a rectangle covers on the device as the engine counts them
// for a fill or a clip: its corners moved onto the device and each rounded
// to the nearest pixel edge.
QRect devicePixels(const QRectF& rect, const QTransform& transform) {
    const QPoint first = transform.map(rect.topLeft()).toPoint();
    const QPoint second = transform.map(rect.bottomRight()).toPoint();
    if (first.x() == second.x() || first.y() == second.y()) {
        return QRect();
    }
    // QRect includes its last pixel, hence the minus one: edges at 10 and 20 cover pixels 10 to
    // 19.
    return QRect(QPoint(std::min(first.x(), second.x()), std::min(first.y(), second.y())),
                 QPoint(std::max(first.x(), second.x()) - 1, std::max(first.y(), second.y()) - 1));
}

// A clip set as a rectangle reaches the engine by its corners.
QRectF byCorners(const QRectF& rect) {
    const double right = rect.x() + rect.width();
    const double bottom = rect.y() + rect.height();
    return QRectF(rect.x(), rect.y(), right - rect.x(), bottom - rect.y());
}

} // namespace

bool fillColumnsStraight(QPainter& painter, const QRectF& clip, std::span<const QRectF> columns,
                         const QColor& colour) {
    QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || engine->paintDevice() == nullptr ||
        engine->paintDevice()->devType() != QInternal::Image) {
        return false;
    }
    // If the image were shared, bits() below would detach it, and the pixels would land in a copy
    // the engine does not draw on.
    auto* image = static_cast<QImage*>(engine->paintDevice());
    if ((image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied) ||
        !image->isDetached()) {
        return false;
    }
    const QTransform& transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx()) ||
        transform.dy() != std::floor(transform.dy()) || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.testRenderHint(QPainter::Antialiasing)) {
        return false;
    }
    QRect bounds = devicePixels(byCorners(clip), transform) & image->rect();
    const QRegion system = engine->systemClip();
    if (system.rectCount() > 1) {
        return false;
    }
    // An empty system clip means none is set, so it must not empty the bounds.
    if (!system.isEmpty()) {
        bounds &= system.boundingRect();
    }
    const std::uint32_t pixel = qPremultiply(colour.rgba64()).toArgb32();
    const std::uint32_t alpha = pixel >> 24;
    if (alpha == 0 || bounds.isEmpty()) {
        return true;
    }
    const std::uint32_t keep = 255 - alpha;
    const qsizetype stride = image->bytesPerLine();
    uchar* const bits = image->bits();
    for (const QRectF& column : columns) {
        const QRect area = devicePixels(column, transform) & bounds;
        if (area.isEmpty()) {
            continue;
        }
        for (int y = area.top(); y <= area.bottom(); ++y) {
            auto* line = reinterpret_cast<std::uint32_t*>(bits + y * stride);
            for (int x = area.left(); x <= area.right(); ++x) {
                // No premultiplied channel exceeds alpha and the scaled old one is at most 255 -
                // alpha, so the sum stays within its byte.
                line[x] = alpha == 255 ? pixel : pixel + channelsTimes(line[x], keep);
            }
        }
    }
    return true;
}

} // namespace quantelo
