#pragma once

#include "history/VolumeMode.h"

#include <optional>
#include <string_view>
#include <vector>

namespace quantelo {

// The cluster mode of a chart: the volume kinds its clusters show. It has no
// base class and the library makes none; the chart keeps its own.
class TFAgregationModeCluster {
public:
    static constexpr std::string_view NAME = "Cluster";

    std::optional<std::vector<VolumeMode>> dataTypes;
};

} // namespace quantelo
