#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

namespace quantelo {

// The side of the chart a chart toolbar sits on.
enum class ToolBarDirection { no, top, bottom, left, right };

// The drawing-tools toolbar on the chart. This least form is hidden and lays
// nothing out.
class ToolSelectionToolBar : public ChartBaseRenderer {
public:
    ToolSelectionToolBar() { setVisible(false); }

    // The toolbar's thickness in points.
    static constexpr double thickness = 30;

    ToolBarDirection direction = ToolBarDirection::left;
    // Places the toolbar's own buttons; the container reads `direction` after.
    virtual void updateRectangles() {}
};

} // namespace quantelo
