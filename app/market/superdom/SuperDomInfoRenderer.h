#pragma once

#include "market/depth/DepthBaseRenderer.h"

namespace quantelo {

// The info list of a ladder marker on the cursor layer. Main thread only.
class SuperDomInfoRenderer : public DepthBaseRenderer {
public:
    using DepthBaseRenderer::DepthBaseRenderer;
};

} // namespace quantelo
