/*
 * Builds the fan's model with two anchors and hides the settings that a fan has no use for.
 */
#include "chart/tools/library/FibonacciFansDataCacheTool.h"

#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/PopUpDynProperty.h"

namespace quantelo {

std::shared_ptr<DataCacheTool> FibonacciFansDataCacheTool::make(const Environment& environment) {
    return madeAdjusted<FibonacciFansDataCacheTool>(DataCacheToolToolType::fibonacciFans, 2, environment);
}

void FibonacciFansDataCacheTool::adjustProperties() {
    // Rays and format do not apply: the settings hide them.
    hideProperty(leftRayProperty.get());
    // Hiding acts on the settings alone: the fan's view still reads the tool's rayType when it
    // draws and tests its rays.
    hideProperty(rightRayProperty.get());
    hideProperty(rayStyleProperty.get());
    hideProperty(percentPriceProperty.get());
}

} // namespace quantelo
