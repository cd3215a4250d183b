#include "market/depth/DepthHeaderRenderer.h"

namespace quantelo {

DepthHeaderRenderer::DepthHeaderRenderer(DepthView* depthView, DepthColumnType columnType)
    : DepthBaseRenderer(depthView), columnType(columnType) {}

} // namespace quantelo
