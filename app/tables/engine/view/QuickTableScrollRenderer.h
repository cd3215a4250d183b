#pragma once

#include "tables/engine/view/QuickTableBaseRenderer.h"

namespace quantelo {

// The table's scroller: scroll-wheel events move the rows. Main thread only.
class QuickTableScrollRenderer : public QuickTableBaseRenderer {
public:
    using QuickTableBaseRenderer::QuickTableBaseRenderer;

    void draw(QPainter& painter) override;
    // Moves the rows one per 40 units of wheel turn (a notch is 120) and asks
    // for a redraw; answers false so that the rows still learn of the event.
    bool processScrollWheel(ChartMouseEvent& event) override;
};

} // namespace quantelo
