/*
 * Creates long position tools by passing their type and the value 4 to the `made` helper.
 */
#include "chart/tools/library/LongPositionDataCacheTool.h"

namespace quantelo {

std::shared_ptr<DataCacheTool> LongPositionDataCacheTool::make(const Environment& environment) {
    return made<LongPositionDataCacheTool>(DataCacheToolToolType::longPosition, 4, environment);
}

} // namespace quantelo
