/*
 * Builds the one-point line tool and extends the base property list with the text back colour and
 * the left ray, each added only when it exists.
 */
#include "chart/tools/HorizontalLineDataCacheTool.h"

#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/model/BoolDynProperty.h"

namespace quantelo {

std::shared_ptr<DataCacheTool> HorizontalLineDataCacheTool::make(const Environment& environment) {
    return made<HorizontalLineDataCacheTool>(DataCacheToolToolType::horizontalLine, 1, environment);
}

DynPropertyList HorizontalLineDataCacheTool::properties() {
    DynPropertyList list = DataCacheTool::properties();
    if (textBackColorProperty) {
        list.push_back(textBackColorProperty);
    }
    if (leftRayProperty) {
        // The priority is written to the property object itself, so it outlasts this list.
        leftRayProperty->priority = 1001;
        list.push_back(leftRayProperty);
    }
    return list;
}

} // namespace quantelo
