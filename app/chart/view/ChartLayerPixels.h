#pragma once

#include "chart/view/ChartLayer.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class QPainter;

namespace quantelo {

// The pixel work under a chart's layer images: memory the images lie over,
// clearing, finding where a pass put ink and composing the lower layers row
// by row. Any thread; an image is worked on by one thread at a time.
class ChartLayerPixels {
public:
    // An image of the size over `buffer`, which it holds a share of. The buffer
    // is used again when it is large enough and no image but `image` (released
    // first) still shows it; otherwise a new one is made. True when the image's
    // memory is new, and so (when zeroed) all zero: transparent.
    static bool makeImageOver(QImage& image, std::shared_ptr<ChartPixelBuffer>& buffer, QSize pixels,
                              QImage::Format format, double scale, bool zeroed = true);
    // Clears the pixels of the rectangle to transparent.
    static void clearPixels(QImage& image, const QRect& pixels);
    // Clears the pixels of the runs (those inside the image) to transparent.
    static void clearRuns(QImage& image, const std::vector<PixelRun>& runs);
    // The rows [top, bottom + 1) of the column of pixels at x that the parts
    // cover, top first, into `rows` (cleared first).
    static void rowsCovered(const std::vector<QRect>& parts, int x, std::vector<std::pair<int, int>>& rows);
    // The runs as columns one pixel wide: runs one after another in a column
    // join over the rows between them unless a rectangle of `parts` lies
    // there (its pixels would be drawn twice). For drawing them as images.
    static std::vector<QRect> runColumns(const std::vector<PixelRun>& runs, const std::vector<QRect>& parts);
    // The smallest rectangle of an ARGB32 premultiplied image outside which every
    // pixel is transparent (all bits 0); empty when all are.
    static QRect paintedPixels(const QImage& image);
    // Rectangles of an ARGB32 premultiplied image outside which every pixel is
    // transparent (all bits 0), top to bottom; none when all are. Each row's
    // painted span joins the rectangle above it unless that takes in much more
    // than the span itself: a grid row across the pane stays apart from the
    // labels in a narrow strip.
    static void findPaintedAreas(const QImage& image, std::vector<QRect>& areas);
    // The background and the lower layers written row by row into `into`;
    // false, with nothing done, where that could give other pixels than
    // composing them with QPainter (a format it does not write, a background
    // that is not opaque).
    static bool composeLowerLayersByRows(const std::array<ChartLayer, 5>& layers, const QColor& ground,
                                         QImage& into);
    // Whether the painter paints straight into an image the row composer
    // writes, one layer pixel a target pixel (a whole-number scale, equal to
    // `scale`, at a whole pixel offset), with no clip, opacity or mode of its
    // own, over the opaque `ground`.
    static bool writesByRows(QPainter& painter, const QColor& ground, double scale);
    // The same straight into the image the painter paints on; false also for
    // another device, a painter clip, opacity or mode, a scale that is not a
    // whole number or a view that does not lie on whole pixels.
    static bool composeLowerLayersByRows(const std::array<ChartLayer, 5>& layers, const QColor& ground,
                                         double scale, QPainter& painter);
    // The parts of `region` (view points) of the opaque 32-bit `from`, one
    // pixel a view pixel at `scale`, copied row by row straight into the
    // image the painter paints on: the pixels drawing them with the painter
    // gives, without a clip and a blit per part. False, with nothing done,
    // where writesByRows does not hold, `from` is of another format or the
    // painter's image shares its memory.
    static bool copyByRows(const QImage& from, const QRegion& region, const QColor& ground, double scale,
                           QPainter& painter);
};

} // namespace quantelo
