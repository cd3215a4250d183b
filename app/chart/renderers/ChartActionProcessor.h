#pragma once

#include "chart/core/IChartActionProcessor.h"

namespace quantelo {

// Carries chart actions out on one chart. This least form carries none out
// and gives every action a plain state.
class ChartActionProcessor : public IChartActionProcessor {
public:
    bool execute(const ChartAction& /*action*/) override { return false; }
    ChartActionState getState(const ChartAction& /*action*/) override { return {}; }
};

} // namespace quantelo
