#include "tables/engine/view/QuickTableHeaderRenderer.h"

#include "tables/engine/view/QuickTable.h"

namespace quantelo {

void QuickTableHeaderRenderer::draw(QPainter& /*painter*/) {}

bool QuickTableHeaderRenderer::contains(const ChartMouseEvent& event) const {
    return !quickTable.isNull() && quickTable->showHeader() && rectangle.contains(event.location);
}

bool QuickTableHeaderRenderer::processMouseDown(ChartMouseEvent& event) {
    pressed_ = contains(event);
    return pressed_;
}

bool QuickTableHeaderRenderer::processRightMouseDown(ChartMouseEvent& event) { return contains(event); }

bool QuickTableHeaderRenderer::processMouseUp(ChartMouseEvent& /*event*/) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    return wasPressed;
}

bool QuickTableHeaderRenderer::processMouseDragged(ChartMouseEvent& /*event*/) { return pressed_; }

} // namespace quantelo
