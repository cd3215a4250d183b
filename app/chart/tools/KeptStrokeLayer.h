#pragma once

#include <QImage>
#include <QLineF>
#include <QPen>
#include <QSize>
#include <QTransform>

#include <vector>

class QPainter;

namespace quantelo {

// Lines stroked once into an image of the painter's device and kept, for
// the frames that stroke the same lines the same way again: a chart redraws
// on every quote while its tools stay where they are, and a wide
// antialiased translucent stroke of many long lines costs far more than
// laying one image over the device. The image is made on the second call in
// a row with the same lines, pen and transform (a tool being dragged or a
// chart being scrolled strokes directly and keeps nothing), and is laid over
// the device under the painter's own clip, which gives the picture of the
// direct strokes (source-over is associative: a channel may differ by one
// step of rounding). Painters on other than an image, or drawing with
// another composition mode or opacity, always stroke directly.
class KeptStrokeLayer {
public:
    // Strokes `lines` (in the painter's logical coordinates) with `pen`,
    // under the painter's current render hints and clip.
    void strokeLines(QPainter& painter, const std::vector<QLineF>& lines, const QPen& pen);
    // Drops the kept image and what it was made of.
    void clear();

private:
    struct Key {
        std::vector<QLineF> lines;
        QPen pen;
        // Logical to device pixels, and the device's size in pixels.
        QTransform transform;
        QSize deviceSize;
        bool antialiased = false;
        bool operator==(const Key& other) const;
    };

    Key last_;
    bool haveLast_ = false;
    // Made of last_ when not null.
    QImage image_;
};

} // namespace quantelo
