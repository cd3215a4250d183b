#pragma once

#include "market/depth/DepthBaseRenderer.h"

namespace quantelo {

// The quote-dependent cells of the ladder (sizes and their bars) on the l2
// layer. Main thread only.
class SuperDOMDepthRenderer : public DepthBaseRenderer {
public:
    using DepthBaseRenderer::DepthBaseRenderer;

    double textPadding = 3;
};

} // namespace quantelo
