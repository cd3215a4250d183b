/*
 * Fills the panel behind the date editor in the palette's button colour. Each paint builds the
 * outline afresh from the widget's current size and notch fields. Those fields are plain members
 * that trigger no repaint, so a caller that changes them on a visible widget also has to call
 * update().
 */
#include "controls/views/DateEditorContentView.h"

#include <QPainter>
#include <QPalette>

namespace quantelo {

DateEditorContentView::DateEditorContentView(QWidget* parent) : QWidget(parent) {}

QPainterPath DateEditorContentView::contentPath() const {
    const double x0 = 0;
    const double y0 = 0;
    const double x1 = width();
    const double y1 = height();
    const double r = 5;
    // The cut begins at x = notchX, so this is the width of the part that keeps the full height.
    const double n = notchX;
    const double m = notchY;
    const double h = y1;
    // Bottom-up design points, flipped into the widget.
    const auto at = [h](double x, double y) { return QPointF(x, h - y); };
    QPainterPath path;
    path.moveTo(at(x0 + r, y1));
    path.lineTo(at(x0 + n - 17, y1));
    path.cubicTo(at(x0 + n, y1), at(x0 + n, y1), at(x0 + n, y1 - r));
    path.lineTo(at(x0 + n, y1 - m + r));
    path.cubicTo(at(x0 + n, y1 - m), at(x0 + n, y1 - m), at(x0 + n + r, y1 - m));
    // With height 200 and notchY 30, design y 170 lands on widget y 30, the floor of the cut.
    path.lineTo(at(x1 - r, y1 - m));
    path.cubicTo(at(x1, y1 - m), at(x1, y1 - m), at(x1, y1 - m - r));
    path.lineTo(at(x1, y0 + r));
    path.cubicTo(at(x1, y0), at(x1, y0), at(x1 - r, y0));
    path.lineTo(at(x0 + r, y0));
    path.cubicTo(at(x0, y0), at(x0, y0), at(x0, y0 + r));
    path.lineTo(at(x0, y1 - r));
    path.cubicTo(at(x0, y1), at(x0, y1), at(x0 + r, y1));
    path.closeSubpath();
    return path;
}

void DateEditorContentView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(contentPath(), palette().color(QPalette::Button));
}

} // namespace quantelo
