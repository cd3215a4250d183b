#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

namespace quantelo {

// The bell button that creates a price alert at the pointer. This least form
// draws nothing.
class ChartCreateAlertRenderer : public ChartBaseRenderer {};

} // namespace quantelo
