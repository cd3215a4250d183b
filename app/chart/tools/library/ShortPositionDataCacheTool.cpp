/*
 * Makes the short position model; the rest of its behaviour comes from the base class.
 */
#include "chart/tools/library/ShortPositionDataCacheTool.h"

namespace quantelo {

std::shared_ptr<DataCacheTool> ShortPositionDataCacheTool::make(const Environment& environment) {
    return made<ShortPositionDataCacheTool>(DataCacheToolToolType::shortPosition, 4, environment);
}

} // namespace quantelo
