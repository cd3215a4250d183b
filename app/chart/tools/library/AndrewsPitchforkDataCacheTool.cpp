/*
 * Makes the three-point pitchfork tool and sets its pens on top of the base defaults.
 */
#include "chart/tools/library/AndrewsPitchforkDataCacheTool.h"

namespace quantelo {

std::shared_ptr<DataCacheTool> AndrewsPitchforkDataCacheTool::make(const Environment& environment) {
    return made<AndrewsPitchforkDataCacheTool>(DataCacheToolToolType::andrewsPitchFork, 3, environment);
}

void AndrewsPitchforkDataCacheTool::updatePens() {
    // The base goes first, as the lines after it override its defaults and each dash pattern is
    // worked out from the pen's width.
    DataCacheTool::updatePens();
    toolType = DataCacheToolToolType::andrewsPitchFork;
    rayType = DataCacheToolRayType::ray;
    for (Pen* each : {&penGeneratix, &penRay}) {
        each->dashStyle = DashStyle::dot;
        each->linePattern = dashPattern(each->dashStyle, each->lineWidth);
    }
}

} // namespace quantelo
