/*
 * Gives renderers neutral defaults: each mouse handler answers false, which leaves the event to
 * the next renderer, and no cursor areas are reported, so a subclass overrides just what it reacts
 * to.
 */
#include "tables/engine/view/QuickTableBaseRenderer.h"

#include "tables/engine/view/QuickTable.h"

namespace quantelo {

// The QPointer does not own the table, so subclasses test it before use.
QuickTableBaseRenderer::QuickTableBaseRenderer(QuickTable& table) : quickTable(&table) {}

QuickTableBaseRenderer::~QuickTableBaseRenderer() = default;

bool QuickTableBaseRenderer::processMouseDown(ChartMouseEvent& /*event*/) { return false; }

bool QuickTableBaseRenderer::processRightMouseDown(ChartMouseEvent& /*event*/) { return false; }

bool QuickTableBaseRenderer::processScrollWheel(ChartMouseEvent& /*event*/) { return false; }

bool QuickTableBaseRenderer::processMouseUp(ChartMouseEvent& /*event*/) { return false; }

bool QuickTableBaseRenderer::processMouseMove(ChartMouseEvent& /*event*/) { return false; }

bool QuickTableBaseRenderer::processMouseDragged(ChartMouseEvent& /*event*/) { return false; }

std::vector<std::pair<QRectF, QCursor>> QuickTableBaseRenderer::cursorRects() const { return {}; }

} // namespace quantelo
