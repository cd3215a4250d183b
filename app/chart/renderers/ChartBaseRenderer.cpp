/*
 * Supplies the neutral behaviour a renderer has for whatever it doesn't override: no drawing, no
 * value range, no mouse event taken. Four of these defaults also learn from being run: reaching
 * the base's draw, move, cursor or tooltip code sets a flag that nothing here clears, so a single
 * call marks the object for its lifetime.
 */
#include "chart/renderers/ChartBaseRenderer.h"

#include <QMenu>

#include <limits>

namespace quantelo {

void ChartBaseRenderer::draw(QPainter&, ChartWindow*, ChartWindowContainerBase&,
                             ChartRendererDrawingAdvancedParams*) {
    // An override of draw that inks something must not call this version: addTopInk would then
    // report no ink.
    drawsNothing_ = true;
}

// Before the first draw the flag is still false, so the answer is "not told"; afterwards true with
// `areas` left untouched means no ink.
bool ChartBaseRenderer::addTopInk(std::vector<QRectF>& /*areas*/, ChartWindow* /*window*/,
                                  const ChartWindowContainerBase& /*container*/,
                                  const ChartRendererDrawingAdvancedParams* /*params*/) const {
    return drawsNothing_;
}

bool ChartBaseRenderer::addTopInkState(std::vector<double>& /*state*/, ChartWindow* /*window*/,
                                       const ChartWindowContainerBase& /*container*/,
                                       const ChartRendererDrawingAdvancedParams* /*params*/) const {
    return false;
}

bool ChartBaseRenderer::findMinMax(double& min, double& max, std::map<double, double>&,
                                   std::map<double, double>&, ChartWindow*) {
    // The range is inverted so that merging it by minimum and maximum changes nothing: the smaller
    // of this and 3.5 is 3.5.
    min = std::numeric_limits<double>::max();
    // Negated max, since numeric_limits<double>::min() is the smallest positive normal value, not
    // the lowest.
    max = -std::numeric_limits<double>::max();
    return false;
}

void ChartBaseRenderer::updatePens(bool) {}

void ChartBaseRenderer::rebuild() {}

void ChartBaseRenderer::updateTexts() {}

bool ChartBaseRenderer::processMouseDown(ChartMouseEvent&) { return false; }

bool ChartBaseRenderer::processScrollWheel(ChartMouseEvent&) { return false; }

bool ChartBaseRenderer::processMouseUp(ChartMouseEvent&) { return false; }

bool ChartBaseRenderer::processMouseMove(ChartMouseEvent&) {
    baseMove_ = true;
    return false;
}

bool ChartBaseRenderer::processMouseDragged(ChartMouseEvent&) { return false; }

bool ChartBaseRenderer::processRightMouseDragged(ChartMouseEvent&) { return false; }

bool ChartBaseRenderer::processDoubleClick(ChartMouseEvent&) { return false; }

void ChartBaseRenderer::processMouseEnter(ChartMouseEvent&) {}

void ChartBaseRenderer::processMouseExit(ChartMouseEvent&) {}

std::optional<QCursor> ChartBaseRenderer::getCursor(ChartMouseEvent&) {
    // An override with a cursor for some positions only must return nullopt itself elsewhere.
    baseCursor_ = true;
    return std::nullopt;
}

std::optional<QString> ChartBaseRenderer::getTooltip(ChartMouseEvent&) {
    baseTooltip_ = true;
    return std::nullopt;
}

std::unique_ptr<QMenu> ChartBaseRenderer::fillContextMenu(ChartMouseEvent&) { return nullptr; }

DynPropertyList ChartBaseRenderer::properties() { return {}; }

} // namespace quantelo
