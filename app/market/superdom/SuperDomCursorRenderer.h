#pragma once

#include "market/depth/DepthBaseRenderer.h"

namespace quantelo {

// The hover outline and the drag feedback of the ladder on the cursor
// layer. Main thread only.
class SuperDomCursorRenderer : public DepthBaseRenderer {
public:
    using DepthBaseRenderer::DepthBaseRenderer;
};

} // namespace quantelo
