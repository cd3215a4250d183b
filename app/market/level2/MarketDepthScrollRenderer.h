#pragma once

#include "market/depth/DepthBaseRenderer.h"

#include <QRectF>

namespace quantelo {

// The vertical scroll bar of the Level 2 view; it draws nothing yet. The
// view's layout gives it its track and the track inset by `scrollPadding`.
// Main thread only.
class MarketDepthScrollRenderer : public DepthBaseRenderer {
public:
    using DepthBaseRenderer::DepthBaseRenderer;

    QRectF paddingRect;
    double scrollPadding = 3;
};

} // namespace quantelo
