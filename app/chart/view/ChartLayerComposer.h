#pragma once

#include "chart/renderers/PixelRun.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>

#include <span>
#include <vector>

namespace quantelo {

// One layer to compose: a premultiplied ARGB32 image and its painted
// rectangles (in its pixels), outside which it is transparent but for its
// runs of pixels (none when null), which lie outside the rectangles and are
// composed from their colours, the image not read.
struct ChartLayerPart {
    const QImage* image = nullptr;
    const std::vector<QRect>* painted = nullptr;
    const std::vector<PixelRun>* runs = nullptr;
};

// Composes a chart's layer images over an opaque background colour straight
// into 32-bit pixels, one row at a time: the background and every layer's
// part of a row are done while the row is in the cache, instead of a fill
// and a pass over the whole target per layer. The pixels are exactly those
// of filling the background and drawing each layer with QPainter's
// source-over at one image pixel a target pixel.
class ChartLayerComposer {
public:
    // Whether the composer can write into pixels of this format (32-bit
    // opaque or premultiplied).
    static bool composesInto(QImage::Format format);
    // Composes `area` (layer pixels) into `target`, layer pixel (x, y) at
    // target pixel `origin` + (x, y): the background where no layer has
    // ink. The part of the area outside `target` is left out, and each
    // layer's rectangles are cut to its image. `background` must be opaque;
    // the layer images are premultiplied ARGB32.
    static void compose(QImage& target, QPoint origin, const QRect& area, QRgb background,
                        std::span<const ChartLayerPart> layers);
    // The pixel a source-over of premultiplied `source` onto `destination`
    // gives, rounded as QPainter rounds.
    static QRgb sourceOver(QRgb source, QRgb destination);
    // The first and last of `count` pixels that are not transparent (not all
    // bits 0); false, with both left as they are, when all are. Each pixel is
    // read at most once: forward to the first, back from the end to the last.
    static bool inkedSpan(const quint32* row, int count, int& first, int& last);
};

} // namespace quantelo
