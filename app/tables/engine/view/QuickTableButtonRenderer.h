#pragma once

#include "tables/engine/view/QuickTableBaseRenderer.h"

namespace quantelo {

// The layer of the images and buttons drawn at the side of cells; the rows
// renderer answers clicks on cell buttons. Main thread only.
class QuickTableButtonRenderer : public QuickTableBaseRenderer {
public:
    using QuickTableBaseRenderer::QuickTableBaseRenderer;

    void draw(QPainter& painter) override;
};

} // namespace quantelo
