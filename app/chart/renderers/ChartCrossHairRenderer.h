#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

namespace quantelo {

// The crosshair over the chart. This least form draws nothing.
class ChartCrossHairRenderer : public ChartBaseRenderer {};

} // namespace quantelo
