#pragma once

#include "chart/core/ChartAction.h"
#include "chart/core/ChartActionState.h"

namespace quantelo {

// Carries chart actions out and says how a control shows each. Main thread.
class IChartActionProcessor {
public:
    virtual ~IChartActionProcessor() = default;

    // True when the action changed the view (the caller redraws); false when
    // nothing was done or the effect is reported otherwise.
    virtual bool execute(const ChartAction& action) = 0;
    // A new state object on every call.
    virtual ChartActionState getState(const ChartAction& action) = 0;
};

} // namespace quantelo
