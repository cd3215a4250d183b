#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

namespace quantelo {

// The shading of the sessions outside the main one. This least form draws
// nothing; extended hours are shown.
class ChartExtendedSessionRenderer : public ChartBaseRenderer {
public:
    bool showExtendedSession = true;
};

} // namespace quantelo
