#pragma once

#include "chart/renderers/ChartBaseRenderer.h"
#include "chart/tools/ToolChartFacts.h"

#include <nlohmann/json.hpp>

#include <QPointF>

#include <functional>
#include <memory>

class QWidget;

namespace quantelo {

class ChartCashItemSeries;
class ChartWindow;
class IScreenPointsConverter;
class INewToolStrategy;
class ToolView;

// Makes drawings click by click on the chart's panes: the points not yet
// placed follow the mouse, left releases place points (snapped to the bars
// when the chart snaps), a right release finishes, and the drawing being made
// is drawn before the pane's drawings. One per chart; every pane refers to
// it. Main thread only.
class ChartNewToolRenderer : public ChartBaseRenderer {
public:
    struct ChartLink {
        std::function<bool()> alive;
        std::function<ChartCashItemSeries*()> mainSeries;
        // What the tools may read of the chart (isAvailable).
        std::function<ToolChartFacts()> facts;
    };

    // A release this close (Manhattan) to the last placed point places nothing.
    static constexpr double NEW_POINT_DX = 2.0;

    ChartNewToolRenderer(ChartLink link, std::shared_ptr<INewToolStrategy> strategy);

    std::shared_ptr<ToolView> toolView;
    std::shared_ptr<INewToolStrategy> newToolStrategy;
    QPointF lastAddedPoint{0, 0};
    std::shared_ptr<IScreenPointsConverter> screenPointsConverter;
    std::weak_ptr<ChartWindow> windowUnderCursor;
    bool stayInDrawingMode = false;
    ChartLink chart;

    // {"stayInDrawingMode": Bool}.
    nlohmann::ordered_json encode() const;
    // The switch of a stored form; none when the form lacks it.
    static std::optional<bool> decodeStayInDrawingMode(const nlohmann::ordered_json& json);

    bool acceptsPoint(const ChartWindow* window, const QPointF& point) const;
    bool isCreatingAt(const ChartWindow* window, const QPointF& point) const;

    // The drawing being made, in the pane.
    void drawNewTool(QPainter& painter, ChartWindow* window, ChartRendererDrawingAdvancedParams* params);

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
    bool processMouseDown(ChartMouseEvent& event) override;
    bool processMouseUp(ChartMouseEvent& event) override;
    bool processMouseMove(ChartMouseEvent& event) override;
    bool processMouseDragged(ChartMouseEvent& event) override { return processMouseMove(event); }
    bool processDoubleClick(ChartMouseEvent& event) override { return processMouseUp(event); }

private:
    const ChartWindow* creationWindow() const;
    ChartCashItemSeries* mainSeries() const;
};

} // namespace quantelo
