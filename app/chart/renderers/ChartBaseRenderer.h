#pragma once

#include "controls/views/ChartMouseEvent.h"
#include "properties/model/IProperty.h"

#include <QCursor>
#include <QRectF>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QPainter;

namespace quantelo {

class ChartWindow;
class ChartWindowContainerBase;
struct ChartRendererDrawingAdvancedParams;

// One layer of a chart: draws itself with a QPainter on its pane's layer
// image, gives its value range to its pane's auto-scale, answers mouse events
// and offers a cursor, a tool tip, a context menu and its settings. Every
// operation has a neutral default, so a renderer overrides only what it needs.
// A mouse operation returns true when the renderer took the event; callers
// stop at the first that does (the event's `handled` plays no part). A
// renderer that changed what the chart shows sets `needRedraw` on the event.
// Every operation accepts a null window, null params and an event without a
// window, and then does nothing that needs them. Main thread only.
class ChartBaseRenderer : public IProperty {
public:
    QUANTELO_PROPERTY_HOLDER(ChartBaseRenderer)

    ChartBaseRenderer() = default;
    ~ChartBaseRenderer() override = default;
    ChartBaseRenderer(const ChartBaseRenderer&) = delete;
    ChartBaseRenderer& operator=(const ChartBaseRenderer&) = delete;

    // `window` is the pane the renderer belongs to (the container's main pane
    // for the container's own renderers).
    virtual void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
                      ChartRendererDrawingAdvancedParams* params);
    // For a repaint of the chart's top layer alone: adds where the
    // renderer's drawing on that layer puts ink in its present state (view
    // points), with the arguments draw gets, and answers whether it told.
    // The chart asks after each pass (where it drew) and when a repaint is
    // asked (where it will draw): only the two are repainted. The base
    // tells "nowhere" for a renderer whose drawing is the base's (it draws
    // nothing) and does not tell for others, for which the whole view is
    // repainted.
    virtual bool addTopInk(std::vector<QRectF>& areas, ChartWindow* window,
                           const ChartWindowContainerBase& container,
                           const ChartRendererDrawingAdvancedParams* params) const;
    // Whether the areas addTopInk tells bound every pixel the drawing
    // touches, antialiased edges and glyphs included: the chart then adds no
    // pixel to spare round them. The base says no.
    virtual bool topInkInWholePixels() const { return false; }
    // With addTopInk: appends values that tell the renderer's drawing on the
    // top layer in its present state from any other it makes over the same
    // areas, and answers whether it can. A renderer whose areas and values
    // are those of the last pass is left out of a repaint of the top layer
    // alone (its pixels stay). The base cannot tell: the renderer's ink is
    // repainted at each such repaint.
    virtual bool addTopInkState(std::vector<double>& state, ChartWindow* window,
                                const ChartWindowContainerBase& container,
                                const ChartRendererDrawingAdvancedParams* params) const;
    // The range of the values shown in the pane's visible bars, true when
    // there is one; `topRoom`/`bottomRoom` map a value to the points a label
    // there needs above/below it. The default sets min to the greatest finite
    // double and max to its negative and returns false.
    virtual bool findMinMax(double& min, double& max, std::map<double, double>& topRoom,
                            std::map<double, double>& bottomRoom, ChartWindow* window);
    // Rebuilds the renderer's pens; true takes the colours afresh from the palette.
    virtual void updatePens(bool fromPalette);
    virtual void rebuild();
    virtual void updateTexts();

    virtual bool processMouseDown(ChartMouseEvent& event);
    virtual bool processScrollWheel(ChartMouseEvent& event);
    // Not for the release of a double click, which goes to processDoubleClick.
    virtual bool processMouseUp(ChartMouseEvent& event);
    virtual bool processMouseMove(ChartMouseEvent& event);
    virtual bool processMouseDragged(ChartMouseEvent& event);
    virtual bool processRightMouseDragged(ChartMouseEvent& event);
    virtual bool processDoubleClick(ChartMouseEvent& event);
    // The pointer came into / left `rectangle`.
    virtual void processMouseEnter(ChartMouseEvent& event);
    virtual void processMouseExit(ChartMouseEvent& event);
    // None for no opinion.
    virtual std::optional<QCursor> getCursor(ChartMouseEvent& event);
    virtual std::optional<QString> getTooltip(ChartMouseEvent& event);
    // Set once the base's own processMouseMove, getCursor or getTooltip ran:
    // the renderer never takes a move or answers that question, and the
    // pointer walks, which ask every renderer several times a move, pass it
    // by. So an override never calls the base's version of these three.
    bool takesNoMoves() const { return baseMove_; }
    bool givesNoCursor() const { return baseCursor_; }
    bool givesNoTooltip() const { return baseTooltip_; }
    // A menu the caller owns, or null.
    virtual std::unique_ptr<QMenu> fillContextMenu(ChartMouseEvent& event);
    // The settings shown in the chart's settings window.
    virtual DynPropertyList properties();

    virtual bool useInAutoScale() const { return useInAutoScale_; }
    virtual void setUseInAutoScale(bool value) { useInAutoScale_ = value; }
    // Each renderer tests it itself when it draws and hit-tests.
    virtual bool visible() const { return visible_; }
    virtual void setVisible(bool value) { visible_ = value; }

    // The settings are `properties`; stored under no key, and a change needs
    // nothing of the base.
    DynPropertyList getProperties() override { return properties(); }

    // The renderer's own area in view coordinates, set by whoever lays it out.
    QRectF rectangle;
    // Whether the pointer was inside `rectangle` at the last tracking update.
    bool mouseIn = false;

private:
    // Set by the base's draw: the renderer draws nothing.
    bool drawsNothing_ = false;
    bool baseMove_ = false;
    bool baseCursor_ = false;
    bool baseTooltip_ = false;
    bool useInAutoScale_ = true;
    bool visible_ = true;
};

} // namespace quantelo
