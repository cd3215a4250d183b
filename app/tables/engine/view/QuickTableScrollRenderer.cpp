#include "tables/engine/view/QuickTableScrollRenderer.h"

#include "tables/engine/view/QuickTable.h"

#include <QWheelEvent>

namespace quantelo {

void QuickTableScrollRenderer::draw(QPainter& /*painter*/) {}

bool QuickTableScrollRenderer::processScrollWheel(ChartMouseEvent& event) {
    const auto* wheel = dynamic_cast<const QWheelEvent*>(event.baseEvent);
    if (quickTable.isNull() || wheel == nullptr) {
        return false;
    }
    const int steps = wheel->angleDelta().y() / 40;
    if (steps != 0) {
        quickTable->setStartPoint(quickTable->startPoint() - steps);
        event.needRedraw = true;
    }
    return false;
}

} // namespace quantelo
