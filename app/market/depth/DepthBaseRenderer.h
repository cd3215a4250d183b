#pragma once

#include "controls/views/ChartMouseEvent.h"
#include "tables/engine/view/QuickTable.h"

#include <QPointer>
#include <QRectF>

#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace quantelo {

class DepthView;

// The grid a stored raw value names: 0 to 3, none beyond.
std::optional<GridType> gridTypeFromRaw(int raw);

// Rectangles of a depth view with the cursor the pointer takes over them.
using DepthCursorRects = std::vector<std::pair<QRectF, Qt::CursorShape>>;

// The base of every renderer of a depth view (the Level 2 table and the price
// ladder): the area of the view it draws and answers for, and its view, held
// weakly so that a renderer never keeps its view alive. It draws nothing,
// claims no pointer event and adds no cursor rectangle; each renderer
// overrides what it needs. Main thread only.
class DepthBaseRenderer {
public:
    explicit DepthBaseRenderer(DepthView* depthView);
    virtual ~DepthBaseRenderer();
    DepthBaseRenderer(const DepthBaseRenderer&) = delete;
    DepthBaseRenderer& operator=(const DepthBaseRenderer&) = delete;

    // The area in the view's coordinates; empty until the view lays out.
    QRectF rectangle;

    // The owning view, or null once it is gone.
    DepthView* depthView() const { return depthView_.data(); }

    // Paints into the layer being drawn, inside `rectangle`.
    virtual void draw(QPainter& painter);
    // Each answers whether it handled the event: the view offers an event to
    // its renderers in order and stops at the first that does.
    virtual bool processMouseDown(ChartMouseEvent& event);
    virtual bool processRightMouseDown(ChartMouseEvent& event);
    virtual bool processScrollWheel(ChartMouseEvent& event);
    virtual bool processMouseUp(ChartMouseEvent& event);
    virtual bool processMouseMove(ChartMouseEvent& event);
    virtual bool processMouseDragged(ChartMouseEvent& event);
    virtual bool processDoubleClick(ChartMouseEvent& event);
    // The cursor rectangles it adds; the two halves of a Level 2 header hand
    // theirs in apart.
    virtual std::optional<DepthCursorRects> cursorRects() const;
    virtual std::optional<DepthCursorRects> cursorRectsBid() const;
    virtual std::optional<DepthCursorRects> cursorRectsAsk() const;
    // Whether it adds any: a renderer that overrides the lists above says so
    // (`setAddsCursorRects`), and only those are asked at each move.
    bool addsCursorRects() const { return addsCursorRects_; }
    // The cursor of the first rectangle of the three lists, in order, that
    // contains the point; none if no rectangle does. A renderer may answer
    // without making the lists.
    virtual std::optional<Qt::CursorShape> cursorAt(const QPointF& point) const;

protected:
    // The view counts the renderers that add rectangles, so that a move
    // over a view with none asks no renderer.
    void setAddsCursorRects(bool adds);

private:
    QPointer<DepthView> depthView_;
    bool addsCursorRects_ = false;
};

} // namespace quantelo
