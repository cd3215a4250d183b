/*
 * Builds the expansion's model through madeAdjusted with three anchors, the same count that
 * pointsCount and minPointsCount report.
 */
#include "chart/tools/library/FibonacciExpansionDataCacheTool.h"

namespace quantelo {

std::shared_ptr<DataCacheTool> FibonacciExpansionDataCacheTool::make(const Environment& environment) {
    return madeAdjusted<FibonacciExpansionDataCacheTool>(DataCacheToolToolType::fibonacciExpansion, 3,
                                                         environment);
}

} // namespace quantelo
