/*
 * Makes the short position's view and picks the colours of its two zones: the stop's above, the
 * profit's below.
 */
#include "chart/tools/library/ShortPositionToolView.h"

#include "chart/tools/library/BasePositionDataCacheTool.h"

namespace quantelo {

std::shared_ptr<ToolView> ShortPositionToolView::make(const std::shared_ptr<DataCacheTool>& tool) {
    return std::make_shared<ShortPositionToolView>(tool);
}

QColor ShortPositionToolView::upperZoneColor() const {
    const BasePositionDataCacheTool* tool = model();
    // Without a position model the zone is drawn transparent.
    return tool != nullptr ? tool->stopLevelColor : QColor(Qt::transparent);
}

QColor ShortPositionToolView::lowerZoneColor() const {
    const BasePositionDataCacheTool* tool = model();
    return tool != nullptr ? tool->profitLevelColor : QColor(Qt::transparent);
}

} // namespace quantelo
