#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

namespace quantelo {

// The countdown to the next bar. This least form draws nothing.
class ChartTimeToNextBarRenderer : public ChartBaseRenderer {};

} // namespace quantelo
