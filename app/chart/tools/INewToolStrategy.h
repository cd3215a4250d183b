#pragma once

#include "chart/tools/DataCacheTool.h"

#include <memory>

namespace quantelo {

// How a chart makes a new drawing from the user's clicks: the kind chosen on
// the toolbar, the drawing being made, and the end of its making. The chart
// holds none until drawings can be made; the action processor asks it when
// one is there. Main thread only.
class INewToolStrategy {
public:
    virtual ~INewToolStrategy() = default;

    // The kind being made; none while no tool is chosen.
    DataCacheToolToolType currentType = DataCacheToolToolType::none;
    // The drawing being made; none while no tool is chosen.
    std::shared_ptr<DataCacheTool> currentTool;

    // A new drawing model of the kind.
    virtual std::shared_ptr<DataCacheTool> toolBuilder(DataCacheToolToolType type) = 0;
    // Ends the making of the current drawing: completed when all its points
    // are placed, dropped otherwise; true when there was one.
    virtual bool finishTool() = 0;
};

} // namespace quantelo
