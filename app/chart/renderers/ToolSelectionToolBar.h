#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

#include <memory>
#include <vector>

namespace quantelo {

class ChartToolBarItem;

// The side of the chart a chart toolbar sits on.
enum class ToolBarDirection { no, top, bottom, left, right };

// The drawing-tools toolbar on the chart. This least form is hidden, lays
// nothing out and draws nothing: it holds its items, its side and whether it
// is being moved.
class ToolSelectionToolBar : public ChartBaseRenderer {
public:
    ToolSelectionToolBar() { setVisible(false); }

    // The toolbar's thickness in points.
    static constexpr double thickness = 30;

    ToolBarDirection direction = ToolBarDirection::left;
    std::vector<std::shared_ptr<ChartToolBarItem>> items;
    // The toolbar follows the pointer until it is put down.
    bool moveMode = false;

    // Places the toolbar's own buttons; the container reads `direction` after.
    virtual void updateRectangles() {}
    // Starts or ends a move.
    virtual void setMoveMode(bool moving) { moveMode = moving; }
};

} // namespace quantelo
