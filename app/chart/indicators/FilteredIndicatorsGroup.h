#pragma once

#include "chart/indicators/EIndicatorType.h"

#include <memory>
#include <optional>
#include <vector>

namespace quantelo {

class BaseIndicator;

// One group of the indicator lookup: the group and its indicators that
// pass the filter, in catalogue order.
struct FilteredIndicatorsGroup {
    std::optional<EIndicatorType> indicatorType;
    std::vector<std::shared_ptr<BaseIndicator>> indicators;
};

} // namespace quantelo
