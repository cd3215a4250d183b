#pragma once

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRegion>
#include <QTransform>

#include <cmath>
#include <cstdint>
#include <optional>

namespace quantelo {

// The pixels a pen of width 1 lights, for renderers that fill them as rows
// and columns instead of having the stroker walk them pixel by pixel. The
// stroker cuts (does not round) each coordinate to its 1/64 grid and lights
// the pixel the result falls in.
namespace penpixels {

// Whether the painter puts raster pixels straight: no antialiasing, no
// transform, the raster engine. Only then are the filled pixels the pen's.
inline bool paintsStraight(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    return !painter.testRenderHint(QPainter::Antialiasing) &&
           painter.deviceTransform().type() == QTransform::TxNone && engine != nullptr &&
           engine->type() == QPaintEngine::Raster;
}

// The image a painter puts a pen's pixels straight into: its own, or the one
// a widget's paint goes to (the window's backing store, a render's target),
// with the painter's origin a whole number of pixels into it and the system
// clip Qt set for the widget (image pixels; empty for an image's own
// painter). The stroker puts a line's pixels that many pixels away and cuts
// them to the clip, nothing else.
struct StraightImage {
    QImage* image = nullptr;
    QPoint origin;
    QRegion systemClip;
};

// The image a painter on the raster engine writes straight into at opacity
// 1, source-over, under a move by whole pixels alone: an ARGB32
// premultiplied or RGB32 image (a window's is often RGB32: the engine blends
// onto it as onto a premultiplied image whose pixels are all opaque) that
// shares no memory. None otherwise.
inline std::optional<StraightImage> straightTarget(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return std::nullopt;
    }
    const QTransform& transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::round(transform.dx()) ||
        transform.dy() != std::round(transform.dy())) {
        return std::nullopt;
    }
    QPaintDevice* device = engine->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) {
        return std::nullopt;
    }
    auto* image = static_cast<QImage*>(device);
    if ((image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32) ||
        !image->isDetached()) {
        return std::nullopt;
    }
    return StraightImage{image, QPoint(static_cast<int>(transform.dx()), static_cast<int>(transform.dy())),
                         engine->systemClip()};
}

// The straight image for a pen no wider than a pixel with a solid brush,
// without antialiasing. None otherwise.
inline std::optional<StraightImage> straightImage(const QPainter& painter, const QPen& pen) {
    if (painter.testRenderHint(QPainter::Antialiasing) || pen.widthF() > 1 || pen.style() == Qt::NoPen ||
        pen.brush().style() != Qt::SolidPattern) {
        return std::nullopt;
    }
    return straightTarget(painter);
}

// A coordinate on the stroker's 1/64 grid.
inline std::int64_t grid(double value) { return static_cast<std::int64_t>(value * 64); }

// The pixel a coordinate falls in.
inline std::int64_t pixel(double value) { return grid(value) >> 6; }

// One past the last pixel a square cap at `value` lights (half a pixel on).
inline std::int64_t cappedEnd(double value) { return (grid(value) + 64) >> 6; }

// Along a line with flat caps, the first pixel whose centre lies at or past
// `value`: a line from a to b (a < b) lights [flatEdge(a), flatEdge(b)).
inline std::int64_t flatEdge(double value) { return (grid(value) + 32) >> 6; }

// Fills `rect` (painter points on whole pixels) with an opaque colour
// straight into the image the painter paints on, cut to the system clip:
// the pixels the engine's fill of a rectangle on whole pixels gives,
// antialiased or not. False, with nothing done, when that does not hold: not
// the raster engine, a transform beyond a move by whole pixels, a clip of the
// painter's own, another opacity or composition, a colour not opaque, a
// rectangle off whole pixels.
bool fillWholePixels(QPainter& painter, const QRectF& rect, const QColor& colour);

} // namespace penpixels
} // namespace quantelo
