#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

#include <QRectF>
#include <QString>

#include <vector>

namespace quantelo {

// The info plates of a pane's header: one per indicator and per overlay
// shown in the pane. Its `rectangle` is the header band (moved 1 point left),
// `colloapserRectangle` the collapse button. This least form keeps the
// plates' titles only and draws nothing.
class ChartPlateRenderer : public ChartBaseRenderer {
public:
    std::vector<QString> platesIndicator;
    std::vector<QString> platesOverlay;
    QRectF colloapserRectangle;

    bool hasPlates() const { return !platesIndicator.empty() || !platesOverlay.empty(); }
};

} // namespace quantelo
