/*
 * Draws a small plate with two arrows and steps a number when its upper or lower half is pressed.
 * A press goes through stepUp or stepDown, which hold the value at the bounds or wrap it and emit
 * valueChanged; setValue limits the value too but emits nothing.
 */
#include "controls/inputs/CustomStepper.h"

#include "theme/Colors.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace quantelo {

CustomStepper::CustomStepper(QWidget* parent) : QWidget(parent) {}

void CustomStepper::setValue(double value) {
    // std::clamp needs a lower bound that is not above the upper one; with minValue 10 and
    // maxValue 5 the inner max makes both 10.
    value_ = std::clamp(value, minValue, std::max(minValue, maxValue));
}

QRectF CustomStepper::plateRect() const { return QRectF(3, 3, width() - 7, height() - 7); }

// Screen coordinates grow downward: the up arrow's point is above its ends.
QPainterPath CustomStepper::upArrowPath(const QRectF& rect) const {
    const QPointF start(rect.left() + 3.5, rect.center().y() - arrowPadding);
    QPainterPath path(start);
    path.lineTo(start.x() + arrowWidth / 2, start.y() - arrowHeight);
    path.lineTo(start.x() + arrowWidth, start.y());
    return path;
}

QPainterPath CustomStepper::downArrowPath(const QRectF& rect) const {
    const QPointF start(rect.left() + 3.5, rect.center().y() + arrowPadding);
    QPainterPath path(start);
    path.lineTo(start.x() + arrowWidth / 2, start.y() + arrowHeight);
    path.lineTo(start.x() + arrowWidth, start.y());
    return path;
}

void CustomStepper::stepUp() {
    double next = value_ + increment;
    // From 9 with increment 3 and maxValue 10, 12 becomes 10, or minValue when wrapping; the
    // excess is not carried over. Reaching 10 exactly does not wrap.
    if (next > maxValue) {
        next = valueWraps ? minValue : maxValue;
    }
    value_ = next;
    // Emitted even when the value was already at its bound and did not move.
    Q_EMIT valueChanged(value_);
}

void CustomStepper::stepDown() {
    double next = value_ - increment;
    if (next < minValue) {
        next = valueWraps ? maxValue : minValue;
    }
    value_ = next;
    Q_EMIT valueChanged(value_);
}

void CustomStepper::paintEvent(QPaintEvent*) {
    const Colors& colors = Colors::shared();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rect = plateRect();
    QPainterPath plate;
    plate.addRoundedRect(rect, 3, 3);
    painter.fillPath(plate, colors.ecBackgroundColor());
    painter.setPen(QPen(colors.ecArrowColor(), 1.5));
    painter.drawPath(upArrowPath(rect));
    painter.drawPath(downArrowPath(rect));
    painter.setPen(QPen(colors.ecStrokeDefaultColor(), 1));
    painter.drawPath(plate);
}

void CustomStepper::mousePressEvent(QMouseEvent* event) {
    if (!isEnabled() || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // In a height of 20, y 9.5 steps up and y 10 steps down.
    if (event->position().y() < height() / 2.0) {
        stepUp();
    } else {
        stepDown();
    }
    event->accept();
}

} // namespace quantelo
