#include "market/superdom/SuperDomGridFill.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QRgba64>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace quantelo {

namespace {

// x · a / 255 for each of the four channels, rounded as the raster
// engine's source-over rounds it.
std::uint32_t channelsTimes(std::uint32_t x, std::uint32_t a) {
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

bool fillLinesStraight(QPainter& painter, const QRectF& clip, std::span<const QRectF> lines,
                       const QColor& colour) {
    QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || engine->paintDevice() == nullptr ||
        engine->paintDevice()->devType() != QInternal::Image) {
        return false;
    }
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
    if (!system.isEmpty()) {
        bounds &= system.boundingRect();
    }
    const std::uint32_t pixel = qPremultiply(colour.rgba64()).toArgb32();
    const std::uint32_t alpha = pixel >> 24;
    if (alpha == 0 || bounds.isEmpty()) {
        return true;
    }
    // One colour blended over the same pixel twice gives the same bytes in
    // either order, so the lines need not keep the painter's order.
    const std::uint32_t keep = 255 - alpha;
    const auto run = [pixel, keep, alpha](std::uint32_t* from, int count) {
        if (alpha == 255) {
            std::fill_n(from, count, pixel);
        } else {
            for (int i = 0; i < count; ++i) {
                from[i] = pixel + channelsTimes(from[i], keep);
            }
        }
    };
    const qsizetype stride = image->bytesPerLine();
    uchar* const bits = image->bits();
    const auto line = [bits, stride](int y) { return reinterpret_cast<std::uint32_t*>(bits + y * stride); };
    // The upright lines row by row, together: one after the other each would
    // walk every row of the picture.
    std::array<QRect, 8> upright;
    std::size_t uprightCount = 0;
    int top = bounds.bottom() + 1;
    int bottom = bounds.top() - 1;
    for (const QRectF& rect : lines) {
        const QRect area = devicePixels(rect, transform) & bounds;
        if (area.isEmpty()) {
            continue;
        }
        if (area.height() > area.width() && uprightCount < upright.size()) {
            upright[uprightCount++] = area;
            top = std::min(top, area.top());
            bottom = std::max(bottom, area.bottom());
            continue;
        }
        for (int y = area.top(); y <= area.bottom(); ++y) {
            run(line(y) + area.left(), area.width());
        }
    }
    for (int y = top; y <= bottom; ++y) {
        std::uint32_t* const pixels = line(y);
        for (std::size_t index = 0; index < uprightCount; ++index) {
            const QRect& area = upright[index];
            if (y >= area.top() && y <= area.bottom()) {
                run(pixels + area.left(), area.width());
            }
        }
    }
    return true;
}

} // namespace quantelo
