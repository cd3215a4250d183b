/*
 * Builds a Gann grid with two points and passes it through the finishing step shared by new Gann
 * tools.
 */
#include "chart/tools/library/GannGridDataCacheTool.h"

#include "chart/tools/library/BaseGannDataCacheTool.h"

namespace quantelo {

std::shared_ptr<DataCacheTool> GannGridDataCacheTool::make(const Environment& environment) {
    std::shared_ptr<DataCacheTool> tool =
        made<GannGridDataCacheTool>(DataCacheToolToolType::gannGrid, 2, environment);
    BaseGannDataCacheTool::finishNewGann(*tool);
    return tool;
}

} // namespace quantelo
