#pragma once

#include "market/depth/DepthBaseRenderer.h"

#include <QColor>
#include <QRectF>

namespace quantelo {

class SuperDOMView;

// The list of a grouped marker's orders or positions, opened by its info
// button, on the ladder's cursor layer beside the button with an arrow
// pointing at it: a press on a line starts a drag of that one marker, its
// close button closes, cancels or clears the level, its trailing button
// switches the stop loss. A press outside closes the list and goes on to
// the ladder. Main thread only.
class SuperDomInfoRenderer : public DepthBaseRenderer {
public:
    explicit SuperDomInfoRenderer(DepthView* depthView);

    double preferedWidth = 140;
    double arrowOffsetX = 20;
    double arrowOffsetY = 10;
    double arrowXSize = 6;
    double arrowYSize = 4;
    QColor buyDividerColor;
    QColor sellDividerColor;
    // A press inside the list with no move, drag or double click after it.
    bool mousePressed = false;
    // The list as last drawn; empty while none is open.
    QRectF superDomInfoRect;
    // The arrow's three corners as last drawn.
    QPointF arrow[3];

    void draw(QPainter& painter) override;
    bool processMouseDown(ChartMouseEvent& event) override;
    bool processMouseUp(ChartMouseEvent& event) override;
    bool processMouseMove(ChartMouseEvent& event) override;
    bool processMouseDragged(ChartMouseEvent& event) override;
    bool processDoubleClick(ChartMouseEvent& event) override;
    void resetPressed() { mousePressed = false; }

private:
    SuperDOMView* domView() const;
};

} // namespace quantelo
