/*
 * Makes the rectangle model, constructed here because its constructor is protected, and has
 * initFillable set it up before handing it out.
 */
#include "chart/tools/library/RectangleDataCacheTool.h"

namespace quantelo {

std::shared_ptr<DataCacheTool> RectangleDataCacheTool::make(const Environment& environment) {
    std::shared_ptr<RectangleDataCacheTool> tool(new RectangleDataCacheTool());
    tool->initFillable(DataCacheToolToolType::rectangle, 4, environment);
    return tool;
}

} // namespace quantelo
