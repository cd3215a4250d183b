#pragma once

#include "chart/renderers/ChartWindowContainerBase.h"

#include <functional>
#include <memory>

namespace quantelo {

class ChartScrollerRenderer;
class ChartTimeScaleRenderer;
class ChartTimeScaleRendererSettings;
class ChartZoomRenderer;
class IChartActionProcessor;
class ToolSelectionToolBar;

// The window container of a chart: its panes with the chrome around them.
// From the bottom up: the scroller (under the time scale, or over it where
// scroll bars overlay the content), the time scale with the zoom buttons at
// its right end, then the panes; the drawing-tools toolbar takes a band on
// the side it names. Main thread only.
class ChartWindowContainer : public ChartWindowContainerBase {
public:
    // The chart's action processor and time-scale settings (shared, not
    // copied) and its main pane, which becomes the container's main window.
    ChartWindowContainer(IChartActionProcessor& processor,
                         std::shared_ptr<ChartTimeScaleRendererSettings> settings,
                         std::shared_ptr<ChartWindow> mainPane);
    ~ChartWindowContainer() override;

    // Width of the zoom buttons at the right end of the time-scale strip; the
    // scroller is as much shorter where scroll bars overlay.
    static constexpr double zoomStripWidth = 44;

    std::shared_ptr<ChartScrollerRenderer> scrollerRenderer;
    std::shared_ptr<ChartTimeScaleRenderer> timeScaleRenderer;
    std::shared_ptr<ChartZoomRenderer> zoomRenderer;
    std::shared_ptr<ToolSelectionToolBar> toolBarRenderer;

    // Whether scroll bars overlay the content (the style's transient scroll
    // bars), read at every layout.
    std::function<bool()> overlayScrollers;

    // Places the chrome and the panes in the rectangle.
    void layoutWindows() override;
    using ChartWindowContainerBase::layoutWindows;
};

} // namespace quantelo
