#include "chart/tools/library/FibonacciTimeGoalDataCacheTool.h"

#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/PopUpDynProperty.h"

namespace quantelo {

std::shared_ptr<DataCacheTool> FibonacciTimeGoalDataCacheTool::make(const Environment& environment) {
    return madeAdjusted<FibonacciTimeGoalDataCacheTool>(DataCacheToolToolType::fibonacciTimeGoal, 2,
                                                        environment);
}

void FibonacciTimeGoalDataCacheTool::adjustProperties() {
    // Rays and format do not apply: the settings hide them.
    hideProperty(leftRayProperty.get());
    hideProperty(rightRayProperty.get());
    hideProperty(rayStyleProperty.get());
    hideProperty(percentPriceProperty.get());
    // The labels are percentages, whatever was stored.
    dataFormat = FibonacciDataFormat::percent;
}

} // namespace quantelo
