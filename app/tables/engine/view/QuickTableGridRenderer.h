#pragma once

#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableBaseRenderer.h"

#include <span>

namespace quantelo {

// Strokes the grid lines over the visible rows in the table's grid colour:
// column lines, row lines or both by `gridType`, and a line under every
// group header of a grouped table whatever the grid. Main thread only.
class QuickTableGridRenderer : public QuickTableBaseRenderer {
public:
    using QuickTableBaseRenderer::QuickTableBaseRenderer;

    double rowHeight = 22;
    GridType gridType = GridType::none;

    void draw(QPainter& painter) override;

private:
    struct Walk;
    void drawRows(QPainter& painter, Walk& walk, std::span<const RowItemPtr> rows) const;
};

} // namespace quantelo
