#include "chart/renderers/ChartPlateRenderer.h"

#include "chart/renderers/ChartCashItemSeries.h"

#include <QPainter>

#include <algorithm>

namespace quantelo {

void ChartPlateRenderer::updatePlates() {
    plates.clear();
    plates.insert(plates.end(), platesOverlay.begin(), platesOverlay.end());
    plates.insert(plates.end(), platesIndicator.begin(), platesIndicator.end());
    if (std::find(plates.begin(), plates.end(), selectedPlate) == plates.end()) {
        selectedPlate = plates.empty() ? nullptr : plates.front();
    }
    if (selectedPlate) {
        selectedPlate->selected = true;
    }
}

void ChartPlateRenderer::draw(QPainter& painter, ChartWindow*, ChartWindowContainerBase&,
                              ChartRendererDrawingAdvancedParams*) {
    if (!visible() || plates.empty() || rectangle.isEmpty()) {
        return;
    }
    const std::shared_ptr<ChartCashItemSeries> shown = series ? series() : nullptr;
    const std::int64_t bar = hoverBar ? hoverBar() : -1;
    const double height = painter.device() != nullptr ? painter.device()->height() : rectangle.height();
    painter.save();
    painter.setClipRect(rectangle);
    double x = rectangle.left() + plateSpacing;
    for (const auto& plate : plates) {
        if (!plate) {
            continue;
        }
        plate->calculateWidth(shown.get(), bar);
        plate->draw(painter, x, rectangle.top() + 1, rectangle.height() - 2, height);
        x += plate->clientRectangle.width() + plateSpacing;
    }
    painter.restore();
}

} // namespace quantelo
