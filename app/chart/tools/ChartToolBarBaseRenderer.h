#pragma once

#include "chart/renderers/ChartBaseRenderer.h"
#include "theme/Pen.h"

#include <QColor>
#include <QCursor>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quantelo {

class ChartToolBarItem;
class IChartActionProcessor;

// The side of the chart a chart toolbar sits on; `no` while it floats.
enum class ToolBarDirection { no = 0, top = 1, bottom = 2, left = 3, right = 4 };
std::optional<ToolBarDirection> toolBarDirectionFromRaw(long long raw);

// A strip of toolbar items docked to one side of the chart's container, 30
// points thick, that the user drags by its move handle to another side: dock
// frames, item layout, dragging and docking, drawing and the pointer.
// Subclasses supply the items. View coordinates (y grows downwards). Main
// thread only.
class ChartToolBarBaseRenderer : public ChartBaseRenderer {
public:
    // What the toolbar reads of its chart; each part may be empty.
    struct ChartLink {
        std::function<IChartActionProcessor*()> processor;
        // Lays the chart's container out again.
        std::function<void()> layoutContainer;
        // The border's pen (the time scale's axis pen).
        std::function<std::optional<Pen>()> borderPen;
        // The chart's cursor kind is move / moveActive.
        std::function<bool()> cursorIsMove;
        std::function<bool()> cursorIsMoveActive;
    };

    static constexpr double barThickness = 30;
    static constexpr double edgePadding = 4;
    static constexpr double itemSpacing = 9;
    // The toolbar's thickness in points.
    static constexpr double thickness = barThickness;

    ChartToolBarBaseRenderer();

    double buttonSize = 26;
    QRectF bottomRectange;
    QRectF leftRectange;
    QRectF rightRectange;
    QRectF topRectange;
    ToolBarDirection direction = ToolBarDirection::left;
    std::vector<std::shared_ptr<ChartToolBarItem>> items;
    bool moveMode = false;
    QRectF lastBounds;
    ToolBarDirection lastDirection = ToolBarDirection::left;
    ChartLink chart;
    QColor backgroundColor;
    // Made when asked (a cursor needs the application).
    static QCursor cursorCloseHand() { return QCursor(Qt::ClosedHandCursor); }
    static QCursor cursorMove() { return QCursor(Qt::SizeAllCursor); }
    // The chart's container the strips dock to; set by the container.
    QRectF containerRectangle;

    // Starts or ends a move (the last docked side comes back at the end).
    virtual void setMoveMode(bool moving);
    virtual void createItems() {}
    // Dock frames, then the frame of the side and the items.
    virtual void updateLayout();
    // The container calls this before it lays itself out.
    virtual void updateRectangles() { updateLayout(); }
    virtual void layoutItems();
    virtual void updateDockRectangles();
    // Docks or floats the toolbar during a drag.
    virtual void moveTo(double x, double y);

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
    // Its rectangle while it shows.
    bool addTopInk(std::vector<QRectF>& areas, ChartWindow* window, const ChartWindowContainerBase& container,
                   const ChartRendererDrawingAdvancedParams* params) const override;
    bool processMouseDown(ChartMouseEvent& event) override;
    bool processMouseUp(ChartMouseEvent& event) override;
    bool processMouseMove(ChartMouseEvent& event) override;
    bool processMouseDragged(ChartMouseEvent& event) override;
    std::optional<QCursor> getCursor(ChartMouseEvent& event) override;
    std::unique_ptr<QMenu> fillContextMenu(ChartMouseEvent& event) override;

    // The square at an item's lower right corner, under its triangle, where a
    // left press lists the group's tools (points).
    static constexpr double kAlternativesCorner = 9;
    static bool inAlternativesCorner(const ChartToolBarItem& item, const QPointF& at);

protected:
    void layoutContainer();
    void refreshItems();

private:
    // The palette's colour the strip last took; while backgroundColor is it,
    // the strip follows the palette.
    QColor paletteBackground_;
};

} // namespace quantelo
