#pragma once

#include "chart/core/ChartWindow.h"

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
};

} // namespace quantelo
