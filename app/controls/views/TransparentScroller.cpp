#include "controls/views/TransparentScroller.h"

#include "theme/Colors.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionSlider>

namespace quantelo {

TransparentScroller::TransparentScroller(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

QRectF TransparentScroller::knobRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect knob =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    return QRectF(knob).adjusted(3.0, 0.0, -3.0, 0.0);
}

void TransparentScroller::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(event->rect(), Colors::shared().windowsBackground());
    drawKnob(painter);
}

void TransparentScroller::drawKnob(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath knob;
    knob.addRoundedRect(knobRect(), 3.0, 3.0);
    painter.fillPath(knob, knobColour_);
}

} // namespace quantelo
