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
    case WindowEdge::right:
        return QRect(all.left() + all.width() - all.width() / 2, all.top(), all.width() / 2, all.height());
    case WindowEdge::bottom:
        return QRect(all.left(), all.top() + all.height() - all.height() / 2, all.width(), all.height() / 2);
    case WindowEdge::left: return QRect(all.left(), all.top(), all.width() / 2, all.height());
    case WindowEdge::exit: break;
    }
    return {};
}

void FilledView::paintEvent(QPaintEvent* /*event*/) {
    const QRect area = filledRect();
    if (area.isEmpty()) {
        return;
    }
    QPainter painter(this);
    QColor fill = Colors::shared().activeTabBackgroundColor();
    fill.setAlpha(110);
    painter.fillRect(area, fill);
    QColor edge = Colors::shared().tabLabelFocusColor();
    edge.setAlpha(200);
    painter.setPen(QPen(edge, 2));
    painter.drawRect(area.adjusted(1, 1, -1, -1));
}

} // namespace quantelo
