/*
 * Makes the price channel model and lists its settings: the base tool's rows, then the two ray
 * switches.
 */
#include "chart/tools/library/PriceChannelDataCacheTool.h"

#include "properties/model/BoolDynProperty.h"

namespace quantelo {

std::shared_ptr<DataCacheTool> PriceChannelDataCacheTool::make(const Environment& environment) {
    return made<PriceChannelDataCacheTool>(DataCacheToolToolType::priceChanel, 3, environment);
}

DynPropertyList PriceChannelDataCacheTool::properties() {
    DynPropertyList list = DataCacheTool::properties();
    // A missing ray property is skipped, so the list may end with two, one or no ray rows.
    if (leftRayProperty) {
        leftRayProperty->priority = 1002;
        list.push_back(leftRayProperty);
    }
    if (rightRayProperty) {
        rightRayProperty->priority = 1001;
        list.push_back(rightRayProperty);
    }
    return list;
}

} // namespace quantelo
