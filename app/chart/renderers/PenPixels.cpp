#include "chart/renderers/PenPixels.h"

#include <algorithm>

namespace quantelo::penpixels {

bool fillWholePixels(QPainter& painter, const QRectF& rect, const QColor& colour) {
    const QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || painter.hasClipping() ||
        painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        colour.alpha() != 255 || !colour.isValid()) {
        return false;
    }
    const QRect pixels = rect.toRect();
    if (QRectF(pixels) != rect || rect.isEmpty()) {
        return false;
    }
    const QTransform& transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::round(transform.dx()) ||
        transform.dy() != std::round(transform.dy())) {
        return false;
    }
    QPaintDevice* device = engine->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) {
        return false;
    }
    auto* image = static_cast<QImage*>(device);
    if ((image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32) ||
        !image->isDetached()) {
        return false;
    }
    const QPoint origin(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    QRegion target(pixels.translated(origin) & image->rect());
    if (const QRegion system = engine->systemClip(); !system.isEmpty()) {
        target &= system;
    }
    // Opaque: the same bits in either format.
    const QRgb value = colour.rgba();
    const qsizetype stride = image->bytesPerLine();
    uchar* bits = image->bits();
    for (const QRect& part : target) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
            std::fill(line + part.left(), line + part.right() + 1, value);
        }
    }
    return true;
}

} // namespace quantelo::penpixels
