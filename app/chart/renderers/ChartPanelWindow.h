#pragma once

#include "chart/core/ChartWindow.h"

#include <memory>
#include <vector>

namespace quantelo {

class ChartPlateRenderer;

// The chart's own pane: its header shows while its plate renderer has
// plates (or the pane is an overlay), and the plate renderer is laid over
// the header band with the collapse button beside it.
class ChartPanelWindow : public ChartWindow {
public:
    // The first plate renderer of mainThreadBottomRenderers, else of
    // mainThreadTopRenderers; null without one.
    ChartPlateRenderer* plateRenderer() const;

    void layoutHeader(const ChartPriceScaleLayoutInfo* layoutInfo) override;

private:
    // The renderers of both lists at the last look-up and its answer: the
    // lists seldom change, and the look-up runs at every layout. Held weakly,
    // so a renderer that went cannot be mistaken for a new one at its place.
    mutable std::vector<std::weak_ptr<ChartBaseRenderer>> lookedAt_;
    mutable ChartPlateRenderer* found_ = nullptr;
};

} // namespace quantelo
