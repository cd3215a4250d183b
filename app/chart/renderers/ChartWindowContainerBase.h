#pragma once

#include "chart/core/ChartWindow.h"
#include "controls/views/ChartMouseEvent.h"
#include "theme/Pen.h"

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QPainter;

namespace quantelo {

class ChartBaseRenderer;
struct ChartRendererDrawingAdvancedParams;

// The panes of one chart, the main price pane first and indicator panes below
// it, with two renderer lists of the chart as a whole. It lays the panes out
// in its rectangle, draws their renderers and price labels, routes every mouse
// event to the renderers in a fixed order (stopping at the first that takes
// it) and lets the user collapse a pane from its header or drag the border
// above a pane. Coordinates are the chart view's (y grows downwards). The
// chart view owns it and changes the lists only between events and passes.
// Main thread only.
class ChartWindowContainerBase {
public:
    using RendererList = ChartWindow::RendererList;

    // A pane's height coefficient never goes below this while a border moves.
    static constexpr double minimumHeightCoeff = 10;
    // How far below a header's lower edge a press still grabs the border.
    static constexpr double borderGrabDistance = 4;

    ChartWindowContainerBase() = default;
    virtual ~ChartWindowContainerBase() = default;
    ChartWindowContainerBase(const ChartWindowContainerBase&) = delete;
    ChartWindowContainerBase& operator=(const ChartWindowContainerBase&) = delete;

    QRectF rectangle;
    // Above all panes; asked first for mouse events, drawn by the chart view's
    // top layer, not by draw.
    RendererList topRenderers;
    // Of the chart as a whole; drawn first, with the main pane as their window.
    RendererList renderers;
    // Top to bottom; the first is the main price pane.
    std::vector<std::shared_ptr<ChartWindow>> windows;
    std::shared_ptr<ChartWindow> mainWindow;

    // The height shared out at the last layout (less the shown headers) and
    // the coefficients of the open panes then.
    double lastTotalH = 0;
    double lastTotalKoef = 0;
    // A border drag is under way, grabbed at the header of pane resizeWinNumber.
    bool resizeWindows = false;
    QPointF lastMouseMoveLocation;
    std::int64_t resizeWinNumber = -1;

    // The main chart layer's pass: `renderers`, then pane by pane its scale,
    // layout, renderers (only the price scales while collapsed) and, with
    // params, its price labels sorted by kind (higher first) and price.
    virtual void draw(QPainter& painter, ChartRendererDrawingAdvancedParams* params);
    // Lays the panes out over the whole rectangle.
    virtual void layoutWindows();
    // Stacks the panes from the top edge y down: each open pane gets its
    // share of the height its coefficient gives, a collapsed one only its
    // header.
    virtual void layoutWindows(double x, double y, double height, double width);

    virtual bool processMouseDown(ChartMouseEvent& event);
    virtual bool processScrollWheel(ChartMouseEvent& event);
    virtual bool processMouseUp(ChartMouseEvent& event);
    virtual bool processDoubleClick(ChartMouseEvent& event);
    virtual bool processMouseMove(ChartMouseEvent& event);
    virtual bool processRightMouseDragged(ChartMouseEvent& event);
    virtual bool processMouseDragged(ChartMouseEvent& event);
    virtual std::optional<QCursor> getCursor(ChartMouseEvent& event);
    virtual std::unique_ptr<QMenu> fillContextMenu(ChartMouseEvent& event);

    // Enter and exit tracking: `renderers`, `topRenderers`, then each pane's
    // `renderers`; a renderer hears processMouseEnter or processMouseExit
    // when the event's location moved into or out of its rectangle, and then
    // its `mouseIn` changes.
    void trackMouseInRenderers(ChartMouseEvent& event);

    // One price label on the pane's price scale (its right one, else its
    // left one; none: nothing drawn), at y or else at the price, inside the
    // client area's height, pinned with a notch where it would cross the
    // scale's top (below the auto-scale band) or bottom. Without a font the
    // scale's, without a text colour white.
    static void drawPricePointer(QPainter& painter, const ChartWindow& window, const QColor& fill,
                                 const QString& text, const std::optional<QFont>& font,
                                 const std::optional<Pen>& borderPen, double price, std::optional<double> y,
                                 const std::optional<QColor>& textColor);

private:
    // One step of a border drag; true when it took the event at once.
    bool resizeStep(ChartMouseEvent& event);
    // Renews a pane's header layout and places its price scale.
    static void layOutPane(ChartWindow& window, const ChartPriceScaleLayoutInfo* layoutInfo);
};

} // namespace quantelo
