/*
 * Gives the depth view's renderers their neutral defaults and keeps the view's count of those that
 * add cursor rectangles. The default cursor lookup goes through the virtual lists, so overriding a
 * list is enough to change its answer.
 */
#include "market/depth/DepthBaseRenderer.h"

#include "market/depth/DepthView.h"

namespace quantelo {

std::optional<GridType> gridTypeFromRaw(int raw) {
    // Checked first because the cast itself would let 4 or -1 through as a GridType.
    if (raw < 0 || raw > 3) {
        return std::nullopt;
    }
    return static_cast<GridType>(raw);
}

DepthBaseRenderer::DepthBaseRenderer(DepthView* depthView) : depthView_(depthView) {}

// Takes this renderer back out of the view's count; does nothing if the flag is off.
DepthBaseRenderer::~DepthBaseRenderer() { setAddsCursorRects(false); }

void DepthBaseRenderer::setAddsCursorRects(bool adds) {
    // Only a real change counts: true twice would add 2, and one false would leave 1 behind.
    if (adds == addsCursorRects_) {
        return;
    }
    addsCursorRects_ = adds;
    if (DepthView* view = depthView()) {
        view->cursorRectRenderers += adds ? 1 : -1;
    }
}

void DepthBaseRenderer::draw(QPainter& /*painter*/) {}

bool DepthBaseRenderer::processMouseDown(ChartMouseEvent& /*event*/) { return false; }

bool DepthBaseRenderer::processRightMouseDown(ChartMouseEvent& /*event*/) { return false; }

bool DepthBaseRenderer::processScrollWheel(ChartMouseEvent& /*event*/) { return false; }

bool DepthBaseRenderer::processMouseUp(ChartMouseEvent& /*event*/) { return false; }

bool DepthBaseRenderer::processMouseMove(ChartMouseEvent& /*event*/) { return false; }

bool DepthBaseRenderer::processMouseDragged(ChartMouseEvent& /*event*/) { return false; }

bool DepthBaseRenderer::processDoubleClick(ChartMouseEvent& /*event*/) { return false; }

std::optional<DepthCursorRects> DepthBaseRenderer::cursorRects() const { return std::nullopt; }

std::optional<DepthCursorRects> DepthBaseRenderer::cursorRectsBid() const { return std::nullopt; }

std::optional<DepthCursorRects> DepthBaseRenderer::cursorRectsAsk() const { return std::nullopt; }

std::optional<Qt::CursorShape> DepthBaseRenderer::cursorAt(const QPointF& point) const {
    // All three lists are built before the first is searched; where rectangles overlap, the
    // earlier one wins.
    for (const std::optional<DepthCursorRects>& list : {cursorRects(), cursorRectsBid(), cursorRectsAsk()}) {
        if (!list) {
            continue;
        }
        for (const auto& [rect, shape] : *list) {
            if (rect.contains(point)) {
                return shape;
            }
        }
    }
    return std::nullopt;
}

} // namespace quantelo
