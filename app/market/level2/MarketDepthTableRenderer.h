#pragma once

#include "market/depth/DepthBaseRenderer.h"

namespace quantelo {

// The row renderer of the Level 2 view; it draws no rows yet. Main thread
// only.
class MarketDepthTableRenderer : public DepthBaseRenderer {
public:
    using DepthBaseRenderer::DepthBaseRenderer;
};

} // namespace quantelo
