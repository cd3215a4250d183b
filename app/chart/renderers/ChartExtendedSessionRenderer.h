#pragma once

#include "chart/renderers/ChartBaseRenderer.h"
#include "theme/KXColor.h"

#include <functional>
#include <memory>

namespace quantelo {

class ChartCashItemSeries;

// The shading of the bars outside the main session: the full height of the
// main pane behind each such bar, one slot wide, so that neighbouring bars
// form one band. Its switch also decides whether the chart loads those bars
// at all. Main thread only.
class ChartExtendedSessionRenderer : public ChartBaseRenderer {
public:
    // What the renderer reads of its chart, which it must not keep alive:
    // every closure may be empty and does nothing once the chart is gone.
    struct ChartLink {
        std::function<std::shared_ptr<ChartCashItemSeries>()> series;
        // Chart.loadHistory(false): the history is built again.
        std::function<void()> reloadHistory;
        // refresh(false, false) of the chart.
        std::function<void()> refresh;
    };

    explicit ChartExtendedSessionRenderer(ChartLink link = {});

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
    // A title, the switch and the shading colour, in the time scale's group.
    DynPropertyList properties() override;

    ChartLink chart;
    // Bars outside the main session are loaded and shaded.
    bool showExtendedSession = true;
    KXColor highlightExtendedSessions;
    // Whether the last draw shaded anything (the chart then knows its layer
    // is empty without reading it).
    bool shadedLastPass = false;

private:
    // Held weakly by the settings rows: a row does nothing once the renderer is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace quantelo
