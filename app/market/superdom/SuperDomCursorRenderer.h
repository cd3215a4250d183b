#pragma once

#include "market/depth/DepthBaseRenderer.h"
#include "market/depth/DepthText.h"

#include <QColor>

#include <functional>
#include <limits>

namespace quantelo {

class SuperDOMView;
class SuperDomRow;

// What follows the pointer on the ladder's cursor layer: while a marker is
// dragged, the dragged box at the pointer, a frame round the target cell
// and the marker's protective levels moved along, and the ladder scrolled
// while the pointer is beyond the table; otherwise, with mouse trading on,
// a frame round the hovered buy or sell cell and a label naming the order
// a click would place. It owns no trading state. Main thread only.
class SuperDomCursorRenderer : public DepthBaseRenderer {
public:
    explicit SuperDomCursorRenderer(DepthView* depthView);

    double movingObjectWidth = 150;
    DepthText stopString;
    DepthText stopLimitString;
    DepthText limitString;
    double movingObjectX = 0;
    double movingObjectY = 0;
    // Centres the dragged box in its cell.
    double movingObjectOffsetX = 0;
    // How far beyond the table the last drag event was (NaN: none yet in
    // this drag); the ladder scrolls only while the pointer goes farther.
    double lastDelta = std::numeric_limits<double>::quiet_NaN();
    // Whether Shift is held now; the system's modifiers unless a test gives
    // its own.
    std::function<bool()> shiftHeld;

    void draw(QPainter& painter) override;
    void drawHoverFrame(QPainter& painter, const SuperDomRow& row);
    void drawMovingBox(QPainter& painter);
    void drawCursorLabel(QPainter& painter, const DepthText& text, const QColor& background);
    // Scrolls while a dragged marker is beyond the table.
    bool processMouseDragged(ChartMouseEvent& event) override;
    void autoScroll(const ChartMouseEvent& event);
    // Moves the dragged markers to the hovered row and their protective
    // levels by as many ticks; refreshes the ladder when a level moved.
    void followDrag();

private:
    SuperDOMView* domView() const;
};

} // namespace quantelo
