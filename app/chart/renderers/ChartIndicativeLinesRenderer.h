#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

namespace quantelo {

// Previous close, day high and low and settlement lines of the main pane. This
// least form draws nothing.
class ChartIndicativeLinesRenderer : public ChartBaseRenderer {};

} // namespace quantelo
