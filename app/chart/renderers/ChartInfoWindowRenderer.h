#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

namespace quantelo {

// The information window over the main pane. This least form draws nothing.
class ChartInfoWindowRenderer : public ChartBaseRenderer {};

} // namespace quantelo
