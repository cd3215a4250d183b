#pragma once

#include "market/depth/DepthBaseRenderer.h"

#include <memory>

namespace quantelo {

class DomTradingObjectBase;
class DomTradingObjectsBox;
class SuperDomRow;

// The ladder's order and position markers on the trading layer, and the
// trading done by pointer over them. Main thread only.
class SuperDomTradingRenderer : public DepthBaseRenderer {
public:
    using DepthBaseRenderer::DepthBaseRenderer;

    // The box being dragged, and the box whose info list is open.
    std::shared_ptr<DomTradingObjectsBox> movingTradingBox;
    std::shared_ptr<DomTradingObjectsBox> infoTradingBox;
    // The row and the marker under the pointer.
    std::shared_ptr<SuperDomRow> hoveredRow;
    std::shared_ptr<DomTradingObjectBase> hoveredTradingBase;

    // Finds the row and marker under the pointer again.
    void updateHover() {}
};

} // namespace quantelo
