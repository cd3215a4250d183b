#pragma once

#include "controls/views/ChartMouseEvent.h"

#include <QCursor>
#include <QPointer>
#include <QRectF>

#include <utility>
#include <vector>

class QPainter;

namespace quantelo {

class QuickTable;

// One of the parts a QuickTable draws itself with. The table offers every
// mouse event to its renderers in a fixed order and stops at the first that
// answers handled; a renderer that asks for a redraw sets `needRedraw` on the
// event. Main thread only.
class QuickTableBaseRenderer {
public:
    explicit QuickTableBaseRenderer(QuickTable& table);
    virtual ~QuickTableBaseRenderer();
    QuickTableBaseRenderer(const QuickTableBaseRenderer&) = delete;
    QuickTableBaseRenderer& operator=(const QuickTableBaseRenderer&) = delete;

    // Gone once the table is destroyed.
    QPointer<QuickTable> quickTable;
    // The area it works in, assigned by the table's layout.
    QRectF rectangle;
    QRectF layerFrame;

    virtual void draw(QPainter& painter) = 0;
    // Each answers whether the event was handled; by default none is.
    virtual bool processMouseDown(ChartMouseEvent& event);
    virtual bool processRightMouseDown(ChartMouseEvent& event);
    virtual bool processScrollWheel(ChartMouseEvent& event);
    virtual bool processMouseUp(ChartMouseEvent& event);
    virtual bool processMouseMove(ChartMouseEvent& event);
    virtual bool processMouseDragged(ChartMouseEvent& event);
    // Areas where the pointer takes another shape; none by default.
    virtual std::vector<std::pair<QRectF, QCursor>> cursorRects() const;
};

} // namespace quantelo
