#include "tables/engine/view/QuickTableButtonRenderer.h"

namespace quantelo {

void QuickTableButtonRenderer::draw(QPainter& /*painter*/) {}

} // namespace quantelo
