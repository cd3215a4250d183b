#include "chart/renderers/ChartPanelWindow.h"

#include "chart/renderers/ChartPlateRenderer.h"

namespace quantelo {

ChartPlateRenderer* ChartPanelWindow::plateRenderer() const {
    for (const RendererList* list : {&mainThreadBottomRenderers, &mainThreadTopRenderers}) {
        for (const auto& renderer : *list) {
            if (auto* plates = dynamic_cast<ChartPlateRenderer*>(renderer.get())) {
                return plates;
            }
        }
    }
    return nullptr;
}

void ChartPanelWindow::layoutHeader(const ChartPriceScaleLayoutInfo* layoutInfo) {
    ChartPlateRenderer* plates = plateRenderer();
    const bool withPlates = plates != nullptr && plates->hasPlates();
    headerVisible = withPlates;
    ChartWindow::layoutHeader(layoutInfo);
    if (withPlates) {
        const HeaderRectangles header = headerRectangles();
        plates->rectangle = header.header.translated(-1, 0);
        plates->colloapserRectangle = header.collapser;
    }
}

} // namespace quantelo
