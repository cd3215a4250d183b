/*
 * Makes the triangle model, constructed here because its constructor is protected, with
 * initFillable setting it up before it is returned.
 */
#include "chart/tools/library/TriangleDataCacheTool.h"

namespace quantelo {

std::shared_ptr<DataCacheTool> TriangleDataCacheTool::make(const Environment& environment) {
    std::shared_ptr<TriangleDataCacheTool> tool(new TriangleDataCacheTool());
    tool->initFillable(DataCacheToolToolType::triangle, 3, environment);
    return tool;
}

} // namespace quantelo
