#pragma once

namespace quantelo {

// The price-scale layout one drawing pass shares between its panes: the
// widest width any pane's price scale asks for, so that all panes give their
// price scales the same width.
struct ChartPriceScaleLayoutInfo {
    double preferredWidthScales = 0;
};

} // namespace quantelo
