#pragma once

#include <QColor>
#include <QRectF>

#include <span>

class QPainter;

namespace quantelo {

// Fills the ladder's grid lines (rectangles of one colour) as
// QPainter::fillRect would with the painter clipped to `clip` (set with
// Qt::ReplaceClip), aliased, but writes their pixels straight into the
// image the painter's raster engine paints on. A column line one pixel wide
// costs the engine a call per scanline, and each row line a pass through
// the painter and the engine's state; here the columns are written together
// row by row and each row line is one run of stores.
//
// Nothing is drawn and false is returned unless the picture would be the
// engine's to the byte: the painter must paint on a detached 32-bit RGB or
// premultiplied ARGB image, with a transform that moves by whole pixels
// only, full opacity, source-over, no antialiasing and a system clip of at
// most one rectangle. Otherwise the caller paints the rectangles itself (a
// printer, a scaled painter or a clip of several rectangles keep the
// ordinary path).
bool fillLinesStraight(QPainter& painter, const QRectF& clip, std::span<const QRectF> lines,
                       const QColor& colour);

} // namespace quantelo
