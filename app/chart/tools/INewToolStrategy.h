#pragma once

#include "chart/tools/DataCacheTool.h"

#include <QPointF>

#include <memory>

namespace quantelo {

class ChartWindow;
struct ChartMouseEvent;

// How a chart makes a new drawing from the user's clicks: the kind chosen on
// the toolbar, the drawing being made, the pane of its first click, and the
// placing of its points. The chart's new-tool renderer and action processor
// reach the making only through it. Main thread only.
class INewToolStrategy {
public:
    virtual ~INewToolStrategy() = default;

    // The kind chosen last.
    DataCacheToolToolType currentType = DataCacheToolToolType::none;
    // The drawing being made; none while no tool is chosen.
    std::shared_ptr<DataCacheTool> currentTool;
    // The pane of the first placed point; none before it.
    std::weak_ptr<ChartWindow> toolWindow;

    // A new drawing model of the kind.
    virtual std::shared_ptr<DataCacheTool> toolBuilder(DataCacheToolToolType type) = 0;
    // Starts making a drawing of the kind; a half-placed one is dropped.
    virtual void startTool(DataCacheToolToolType type) {
        currentType = type;
        currentTool = toolBuilder(type);
        toolWindow.reset();
    }
    // Ends the making of the current drawing: completed when enough of its
    // points are placed, dropped otherwise; true when there was one.
    virtual bool finishTool() = 0;
    // Places a point at the event's location in its pane; true when placed.
    virtual bool placePoint(ChartMouseEvent& /*event*/, bool /*stayInDrawingMode*/) { return false; }
    // Moves points n to the last to the screen position.
    virtual void updateFloatingPoints(ChartWindow* /*window*/, int /*n*/, double /*x*/, double /*y*/) {}
    // The number of points placed so far.
    virtual int placedCount() const { return 0; }
};

} // namespace quantelo
