#include "chart/tools/library/FibonacciPhiChannelDataCacheTool.h"

#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/PopUpDynProperty.h"

namespace quantelo {

std::shared_ptr<DataCacheTool> FibonacciPhiChannelDataCacheTool::make(const Environment& environment) {
    return madeAdjusted<FibonacciPhiChannelDataCacheTool>(DataCacheToolToolType::fibonacciPhiChannel, 3,
                                                          environment);
}

void FibonacciPhiChannelDataCacheTool::adjustProperties() {
    // Only none and percent are offered. A stored choice of the two stays
    // (forcing percent would undo the user's none at every reading).
    if (dataFormat != FibonacciDataFormat::none) {
        dataFormat = FibonacciDataFormat::percent;
    }
    if (percentPriceProperty) {
        percentPriceProperty->hiddenItems = {static_cast<int>(FibonacciDataFormat::price),
                                             static_cast<int>(FibonacciDataFormat::pricePercent)};
        percentPriceProperty->setValue(static_cast<int>(dataFormat));
    }
}

} // namespace quantelo
