#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

namespace quantelo {

// Volume under the bars of the main pane. This least form draws nothing.
class ChartVolumeBarsRenderer : public ChartBaseRenderer {};

} // namespace quantelo
