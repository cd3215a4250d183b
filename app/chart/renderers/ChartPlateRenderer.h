#pragma once

#include "chart/renderers/ChartBaseRenderer.h"
#include "chart/renderers/PlateBase.h"

#include <QRectF>

#include <functional>
#include <memory>
#include <vector>

namespace quantelo {

class ChartCashItemSeries;

// The info plates of a pane's header: one per overlay and per indicator
// shown in the pane. Its `rectangle` is the header band (moved 1 point left),
// `colloapserRectangle` the collapse button. It paints its plates left to
// right in the band; clicks on them are not handled yet.
class ChartPlateRenderer : public ChartBaseRenderer {
public:
    using PlateList = std::vector<std::shared_ptr<PlateBase>>;

    PlateList platesIndicator;
    PlateList platesOverlay;
    // The overlays' plates, then the indicators'.
    PlateList plates;
    std::shared_ptr<PlateBase> selectedPlate;
    QRectF colloapserRectangle;
    // The series and the bar under the pointer the plates measure against;
    // none and -1 when not set.
    std::function<std::shared_ptr<ChartCashItemSeries>()> series;
    std::function<std::int64_t()> hoverBar;
    // Gap between plates and from the band's left edge.
    double plateSpacing = 4;

    bool hasPlates() const { return !platesIndicator.empty() || !platesOverlay.empty(); }

    // Rebuilds `plates`; the selected plate stays while listed, else the
    // first plate (none for an empty row) becomes selected.
    void updatePlates();

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
};

} // namespace quantelo
