#pragma once

namespace quantelo {

// Whether the indicators of a pane take part in its auto-scale; every pane
// owns one (the name is spelled as the stored settings know it).
struct ChartIndicatorRenererSettings {
    bool useInAutoscale = true;
};

} // namespace quantelo
