#pragma once

#include "chart/renderers/ChartBaseScaleRendererSettings.h"

namespace quantelo {

// The settings of a chart's number scales. This least form adds nothing to
// the base's defaults.
class ChartNumberScaleRendererSettings : public ChartBaseScaleRendererSettings {};

// The settings object one chart shares between its time scale and every
// price scale of its panes. This least form adds nothing to the number
// scales' settings.
class ChartTimeScaleRendererSettings : public ChartNumberScaleRendererSettings {};

} // namespace quantelo
