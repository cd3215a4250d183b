#include "chart/indicators/ChartIndicatorStorageRenderer.h"

#include "chart/core/ChartToolRendererDrawingType.h"
#include "chart/indicators/BaseIndicator.h"
#include "chart/indicators/ChartIndicatorRenderer.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"

namespace quantelo {

void ChartIndicatorStorageRenderer::draw(QPainter& painter, ChartWindow* window,
                                         ChartWindowContainerBase& container,
                                         ChartRendererDrawingAdvancedParams* params) {
    bool foreground = false;
    if (params != nullptr) {
        const auto tag = params->tag.find(ChartRendererDrawingAdvancedParamsEnum::currentDrawingType);
        if (tag != params->tag.end()) {
            const auto* type = std::any_cast<ChartToolRendererDrawingType>(&tag->second);
            foreground = type != nullptr && *type == ChartToolRendererDrawingType::foreground;
        }
    }
    for (const auto& renderer : indicators) {
        if (!renderer || !renderer->indicator) {
            continue;
        }
        if (isMainWindow && renderer->indicator->onTop != foreground) {
            continue;
        }
        renderer->draw(painter, window, container, params);
    }
}

} // namespace quantelo
