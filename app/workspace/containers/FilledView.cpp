/*
 * Paints a preview of the area a docked panel would take, working out both rectangles from type
 * and the current size at each paint. Nothing is cached, so whoever sets type has only to call
 * update() afterwards.
 */
#include "workspace/containers/FilledView.h"

#include "theme/Colors.h"

#include <QPainter>

namespace quantelo {

FilledView::FilledView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

QRect FilledView::filledRect() const {
    const QRect all = rect();
    switch (type) {
    case WindowEdge::fullScreen: return all;
    case WindowEdge::up: return QRect(all.left(), all.top(), all.width(), all.height() / 2);
    // Halves round down and are measured from the far edge: at a width of 101 the right half
    // starts at 51 and is 50 wide, so it still ends flush with the pane.
    case WindowEdge::right:
        return QRect(all.left() + all.width() - all.width() / 2, all.top(), all.width() / 2, all.height());
    case WindowEdge::bottom:
        return QRect(all.left(), all.top() + all.height() - all.height() / 2, all.width(), all.height() / 2);
    case WindowEdge::left: return QRect(all.left(), all.top(), all.width() / 2, all.height());
    case WindowEdge::exit: break;
    }
    return {};
}

QRect FilledView::lineRect() const {
    const QRect area = filledRect();
    switch (type) {
    // QRect::bottom() is the last row inside the rectangle, so the line covers the area's own edge
    // and doesn't stick out.
    case WindowEdge::up: return QRect(area.left(), area.bottom(), area.width(), 1);
    case WindowEdge::right: return QRect(area.left(), area.top(), 1, area.height());
    case WindowEdge::bottom: return QRect(area.left(), area.top(), area.width(), 1);
    case WindowEdge::left: return QRect(area.right(), area.top(), 1, area.height());
    case WindowEdge::fullScreen:
    case WindowEdge::exit: break;
    }
    return {};
}

void FilledView::paintEvent(QPaintEvent* /*event*/) {
    const QRect area = filledRect();
    // True for exit, and also for a pane too small to halve.
    if (area.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(area, Colors::shared().splitViewBlurColor());
    if (const QRect line = lineRect(); !line.isEmpty()) {
        painter.fillRect(line, Colors::shared().dividerColor());
    }
}

} // namespace quantelo
