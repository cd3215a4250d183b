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
#include <limits>
#include <vector>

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

struct Areas {
    std::array<QRect, 8> upright;
    std::size_t uprightCount = 0;
    int top = std::numeric_limits<int>::max();
    int bottom = std::numeric_limits<int>::min();
    std::vector<QRect> flat;
};

struct Target {
    uchar* bits;
    qsizetype stride;
    std::uint32_t pixel;
    std::uint32_t keep;

    std::uint32_t* line(int y) const { return reinterpret_cast<std::uint32_t*>(bits + y * stride); }
};

// One colour over a run of pixels: stored when opaque, else blended as the
// engine's source-over blends it.
template <bool opaque>
void writeRun(const Target& target, std::uint32_t* from, int count) {
    if constexpr (opaque) {
        std::fill_n(from, count, target.pixel);
    } else {
        for (int i = 0; i < count; ++i) {
            from[i] = target.pixel + channelsTimes(from[i], target.keep);
        }
    }
}

// One colour blended twice over a pixel gives the same bytes in either
// order, so the lines need not keep the painter's order where they cross.
template <bool opaque>
void write(const Target& target, const Areas& areas) {
    for (const QRect& area : areas.flat) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            writeRun<opaque>(target, target.line(y) + area.left(), area.width());
        }
    }
    for (int y = areas.top; y <= areas.bottom; ++y) {
        std::uint32_t* const pixels = target.line(y);
        for (std::size_t index = 0; index < areas.uprightCount; ++index) {
            const QRect& area = areas.upright[index];
            if (y >= area.top() && y <= area.bottom()) {
                if (area.width() == 1) {
                    writeRun<opaque>(target, pixels + area.left(), 1);
                } else {
                    writeRun<opaque>(target, pixels + area.left(), area.width());
                }
            }
        }
    }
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
    // The areas on the device; the upright ones apart, to be written
    // together row by row: one after the other each would walk every row of
    // the picture.
    Areas areas;
    areas.flat.reserve(lines.size());
    for (const QRectF& rect : lines) {
        const QRect area = devicePixels(rect, transform) & bounds;
        if (area.isEmpty()) {
            continue;
        }
        if (area.height() > area.width() && areas.uprightCount < areas.upright.size()) {
            areas.upright[areas.uprightCount++] = area;
            areas.top = std::min(areas.top, area.top());
            areas.bottom = std::max(areas.bottom, area.bottom());
        } else {
            areas.flat.push_back(area);
        }
    }
    const Target target{image->bits(), image->bytesPerLine(), pixel, 255 - alpha};
    if (alpha == 255) {
        write<true>(target, areas);
    } else {
        write<false>(target, areas);
    }
    return true;
}

} // namespace quantelo
