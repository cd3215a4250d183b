/*
 * Sets up trend line tools, whether new or decoded, and lists their editable properties. Each way
 * in turns the angle on before the shared initialisation runs.
 */
#include "chart/tools/library/LineDataCacheTool.h"

#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/model/BoolDynProperty.h"

namespace quantelo {

std::shared_ptr<DataCacheTool> LineDataCacheTool::make(const Environment& environment) {
    std::shared_ptr<LineDataCacheTool> tool(new LineDataCacheTool());
    tool->showAngle = true;
    tool->initDefaults(DataCacheToolToolType::line, 2, environment);
    return tool;
}

void LineDataCacheTool::initFromDecoder(const nlohmann::ordered_json& in, const Environment& environment) {
    // The flag is not part of the record, so a decoded line would otherwise keep the default false
    // and show no angle.
    showAngle = true;
    DataCacheTool::initFromDecoder(in, environment);
}

void LineDataCacheTool::initFromDecoder(const nlohmann::json& in, const Environment& environment) {
    showAngle = true;
    DataCacheTool::initFromDecoder(in, environment);
}

DynPropertyList LineDataCacheTool::properties() {
    DynPropertyList list = DataCacheTool::properties();
    if (textBackColorProperty) {
        list.push_back(textBackColorProperty);
    }
    if (leftRayProperty) {
        // The priority is written onto the property object itself, again at every call; properties
        // that are null are left out.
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
