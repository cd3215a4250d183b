#include "controls/views/UnderlinedColoredPoint.h"

#include <QPainter>

namespace quantelo {

UnderlinedColoredPoint::UnderlinedColoredPoint(QWidget* parent) : QWidget(parent) {}

QSizeF UnderlinedColoredPoint::radii() const { return QSizeF(width() / 2.0 - 0.1, height() / 2.0 - 0.1); }

QPainterPath UnderlinedColoredPoint::dotPath() const {
    QPainterPath path;
    const QSizeF r = radii();
    path.addRoundedRect(QRectF(rect()), r.width(), r.height());
    return path;
}

void UnderlinedColoredPoint::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(dotPath(), color);
}

} // namespace quantelo
