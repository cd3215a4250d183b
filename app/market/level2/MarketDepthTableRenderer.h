#pragma once

#include "market/depth/DepthBaseRenderer.h"

#include <cstdint>
#include <limits>

namespace quantelo {

// The row renderer of the Level 2 view: the laid-out rows of the series,
// each cell's text in its rectangle. The book's refresh hands it the largest
// sizes and the time span of each side, which the colouring reads. Main
// thread only.
class MarketDepthTableRenderer : public DepthBaseRenderer {
public:
    using DepthBaseRenderer::DepthBaseRenderer;

    double maxSizeBid = 0;
    double maxSizeAsk = 0;
    std::int64_t minTimeBid = std::numeric_limits<std::int64_t>::max();
    std::int64_t minTimeAsk = std::numeric_limits<std::int64_t>::max();
    std::int64_t maxTimeBid = 0;
    std::int64_t maxTimeAsk = 0;
    // The size that fills a size bar.
    double maxSizeProperty = 0;

    void draw(QPainter& painter) override;
};

} // namespace quantelo
