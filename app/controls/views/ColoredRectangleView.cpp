/*
 * Paints an ellipse that fills the widget, in a colour read from the theme at construction; color
 * is a plain field, so whoever changes it later must also call update().
 */
#include "controls/views/ColoredRectangleView.h"

#include "theme/Colors.h"

#include <QPainter>
#include <QPainterPath>

namespace quantelo {

ColoredRectangleView::ColoredRectangleView(QWidget* parent)
    : QWidget(parent), color(Colors::shared().windowsBackground()) {}

void ColoredRectangleView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath oval;
    oval.addEllipse(QRectF(rect()));
    painter.fillPath(oval, color);
    painter.strokePath(oval, QPen(color, 1));
}

} // namespace quantelo
