#pragma once

#include "chart/core/ChartDrawingType.h"
#include "chart/renderers/ChartBaseRenderer.h"

namespace quantelo {

// The renderer of the main price series and its drawing style. This least
// form draws nothing.
class ChartMainPriceRenderer : public ChartBaseRenderer {
public:
    ChartDrawingType chartDrawingType = ChartDrawingType::candle;
};

} // namespace quantelo
