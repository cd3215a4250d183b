/*
 * Writes an opaque rectangle straight into the painter's image memory, after checks that each
 * return false before any pixel changes.
 */
#include "chart/renderers/PenPixels.h"

#include <algorithm>

namespace quantelo::penpixels {

bool fillWholePixels(QPainter& painter, const QRectF& rect, const QColor& colour) {
    if (painter.hasClipping() || !colour.isValid() || colour.alpha() != 255) {
        return false;
    }
    const QRect pixels = rect.toRect();
    // toRect rounds, so an edge at 2.5 becomes 3, the two rectangles differ and the fill is
    // refused.
    if (QRectF(pixels) != rect || rect.isEmpty()) {
        return false;
    }
    const std::optional<StraightImage> straight = straightTarget(painter);
    if (!straight) {
        return false;
    }
    QImage* image = straight->image;
    QRegion target(pixels.translated(straight->origin) & image->rect());
    if (!straight->systemClip.isEmpty()) {
        target &= straight->systemClip;
    }
    // Opaque: the same bits in either format.
    const QRgb value = colour.rgba();
    const qsizetype stride = image->bytesPerLine();
    uchar* bits = image->bits();
    for (const QRect& part : target) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
            // right() is the last pixel inside, hence the + 1: left 4 and width 3 give right 6 and
            // fill 4 to 6.
            std::fill(line + part.left(), line + part.right() + 1, value);
        }
    }
    return true;
}

} // namespace quantelo::penpixels
