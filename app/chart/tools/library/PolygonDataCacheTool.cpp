/*
 * Creates polygon tools, running the fillable set-up with the polygon type and 3 before handing
 * them out.
 */
#include "chart/tools/library/PolygonDataCacheTool.h"

namespace quantelo {

std::shared_ptr<DataCacheTool> PolygonDataCacheTool::make(const Environment& environment) {
    std::shared_ptr<PolygonDataCacheTool> tool(new PolygonDataCacheTool());
    tool->initFillable(DataCacheToolToolType::polygon, 3, environment);
    return tool;
}

} // namespace quantelo
