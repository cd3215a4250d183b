/*
 * Builds a retracement with two points by handing its type and point count to the shared
 * madeAdjusted helper.
 */
#include "chart/tools/library/FibonacciRetracementDataCacheTool.h"

namespace quantelo {

std::shared_ptr<DataCacheTool> FibonacciRetracementDataCacheTool::make(const Environment& environment) {
    return madeAdjusted<FibonacciRetracementDataCacheTool>(DataCacheToolToolType::fibonacciRetracement, 2,
                                                           environment);
}

} // namespace quantelo
