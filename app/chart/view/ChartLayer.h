#pragma once

#include "chart/renderers/PixelRun.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <memory>
#include <vector>

namespace quantelo {

// The five drawing layers of a chart, bottom to top.
enum class ChartLayerKind : std::uint8_t { extendedSession = 0, priceScale, mainChart, tools, top };

// Memory that layer images lie over.
struct ChartPixelBuffer;

// One drawing layer: an image of the view's size at the screen's scale,
// repainted when marked. The top layer holds no image: it is painted over
// the composed lower ones at every paint of the view.
struct ChartLayer {
    // None for a layer made at its first draw until a pass draws anything
    // (transparent until then).
    QImage image;
    // The memory under the image, kept over a resize to a size it holds
    // (while no copy of the image is held elsewhere).
    std::shared_ptr<ChartPixelBuffer> pixelBuffer;
    bool needsDisplay = true;
    // The image's pixels (not points) that hold anything, as rectangles top
    // to bottom: outside them the image is transparent, so a repaint clears
    // and a composition blends these parts only. None for a layer that drew
    // nothing. A layer of scattered ink (the price scale: its strip and the
    // grid rows across the pane) keeps several instead of one over the pane.
    std::vector<QRect> painted;
    // Pixels set straight outside the painted parts, in runs down a column
    // of one colour each (a grid line's dots); the image is transparent
    // between them. A repaint clears only their rows and a composition
    // writes their colour without reading the image.
    std::vector<PixelRun> runs;
};

} // namespace quantelo
