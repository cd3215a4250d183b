/*
 * Supplies the zone colours of a long position, profit above and stop below, read from the model
 * at each call.
 */
#include "chart/tools/library/LongPositionToolView.h"

#include "chart/tools/library/BasePositionDataCacheTool.h"

namespace quantelo {

std::shared_ptr<ToolView> LongPositionToolView::make(const std::shared_ptr<DataCacheTool>& tool) {
    return std::make_shared<LongPositionToolView>(tool);
}

QColor LongPositionToolView::upperZoneColor() const {
    const BasePositionDataCacheTool* tool = model();
    // Without a position model the zone turns transparent instead of dereferencing null.
    return tool != nullptr ? tool->profitLevelColor : QColor(Qt::transparent);
}

QColor LongPositionToolView::lowerZoneColor() const {
    const BasePositionDataCacheTool* tool = model();
    return tool != nullptr ? tool->stopLevelColor : QColor(Qt::transparent);
}

} // namespace quantelo
