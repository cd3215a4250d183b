#pragma once

#include "chart/tools/INewToolStrategy.h"

#include <QPointF>

#include <functional>
#include <vector>

namespace quantelo {

class ChartCashItemSeriesSettings;

// The click sequence of the drawing being made: each placed point fixes one
// model point (time and price, read back from the pane's screen position),
// the points not yet placed follow the mouse, and the drawing goes, selected,
// to the tool renderer of the pane of its first click when its last point is
// placed or when it is finished with enough points. Main thread only.
class NewToolClickStrategy : public INewToolStrategy {
public:
    // What the strategy reads of its chart.
    struct ChartLink {
        std::function<bool()> alive;
        std::function<std::shared_ptr<DataCacheTool>(DataCacheToolToolType)> buildTool;
        std::function<const ChartCashItemSeriesSettings*()> seriesSettings;
        // The chart's cancel action (ends the chart's modes, refreshes the toolbar).
        std::function<void()> cancel;
        std::function<void()> refreshToolBar;
    };

    explicit NewToolClickStrategy(ChartLink link);

    ChartLink chart;
    std::vector<QPointF> points;

    std::shared_ptr<DataCacheTool> toolBuilder(DataCacheToolToolType type) override;
    void startTool(DataCacheToolToolType type) override;
    bool finishTool() override;
    bool placePoint(ChartMouseEvent& event, bool stayInDrawingMode) override;
    void updateFloatingPoints(ChartWindow* window, int n, double x, double y) override;
    int placedCount() const override { return static_cast<int>(points.size()); }

    // Hands the drawing to its pane's tool renderer; always true.
    bool commitTool();
    // Grows a tool of many points by one following point after a placed one.
    void ensureFloatingPoint(int n);

private:
    void drop();
};

} // namespace quantelo
