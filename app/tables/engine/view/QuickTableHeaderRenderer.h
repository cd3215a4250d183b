#pragma once

#include "tables/engine/view/QuickTableBaseRenderer.h"

namespace quantelo {

// The column header: a press in it, and the release and drags that follow
// it, belong to the header and reach no renderer after it. Main thread only.
class QuickTableHeaderRenderer : public QuickTableBaseRenderer {
public:
    using QuickTableBaseRenderer::QuickTableBaseRenderer;

    // The header is painted by the table.
    void draw(QPainter& painter) override;
    bool processMouseDown(ChartMouseEvent& event) override;
    bool processRightMouseDown(ChartMouseEvent& event) override;
    bool processMouseUp(ChartMouseEvent& event) override;
    bool processMouseDragged(ChartMouseEvent& event) override;

private:
    bool contains(const ChartMouseEvent& event) const;
    bool pressed_ = false;
};

} // namespace quantelo
