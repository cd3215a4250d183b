#include "controls/views/StrangeProgress.h"

#include "theme/Colors.h"

#include <QPainter>

namespace quantelo {

void StrangeProgress::paintEvent(QPaintEvent* /*event*/) {
    if (pointsCount <= 0) {
        return;
    }
    const Colors& colors = Colors::shared();
    const QColor accent = colors.linkBlueColor();
    const QColor border = colors.borderColor();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double r = radius;
    const double span = width() - 2 * r - 2 * padding;
    const double step = pointsCount >= 2 ? span / (pointsCount - 1) : span;
    const double middle = height() / 2.0;
    double x = r + padding;
    for (int i = 0; i < pointsCount; ++i) {
        if (i != pointsCount - 1) {
            const double from = x + r;
            const double to = x + step - r;
            if (i < currentIndex) {
                painter.fillRect(QRectF(from, middle - 3, to - from, 4), accent);
            } else {
                painter.setPen(QPen(border, 1));
                painter.drawLine(QPointF(from, middle - 3), QPointF(to, middle - 3));
                painter.drawLine(QPointF(from, middle + 1), QPointF(to, middle + 1));
            }
        }
        const QRectF circle(x - r, middle - r, 2 * r, 2 * r);
        if (i < currentIndex) {
            painter.setPen(QPen(accent, 1));
            painter.setBrush(accent);
        } else {
            painter.setPen(QPen(i == currentIndex ? accent : border, 1));
            painter.setBrush(Qt::NoBrush);
        }
        painter.drawEllipse(circle);
        x += step;
    }
}

} // namespace quantelo
