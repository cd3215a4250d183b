#pragma once

#include "market/depth/DepthBaseRenderer.h"

#include <QRectF>

#include <optional>

namespace quantelo {

class SuperDomRow;

// The ladder's size column on the l2 layer: its background, one bar per row
// as long as the row's depth size against the largest size shown (or the
// view's fixed maximum volume) and the size text. The series computes the
// sizes, colours and alignments; this lays them out. Main thread only.
class SuperDOMDepthRenderer : public DepthBaseRenderer {
public:
    using DepthBaseRenderer::DepthBaseRenderer;

    // The bar height when bars do not fill their cells.
    static constexpr double thinBarHeight = 4;

    double textPadding = 3;

    void draw(QPainter& painter) override;

    // The size a full-width bar stands for: the largest size shown, or the
    // view's maximum volume in lots of the instrument.
    double fullBarVolume() const;
    // Where the row's bar goes for that volume; none for a row without a size
    // text.
    std::optional<QRectF> barRect(const SuperDomRow& row, double fullVolume) const;
};

} // namespace quantelo
