#include "tables/cells/AlortHeaderCell.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quantelo {

void AlortHeaderCell::drawWithFrame(QPainter& painter, const QRectF& frame, double headerWidth,
                                    const std::optional<QColor>& gridColor) const {
    painter.save();
    if (backgroundColor) {
        painter.fillRect(frame, *backgroundColor);
    }
    if (headerWidth - frame.right() > 2) {
        painter.fillRect(QRectF(frame.right() - 1, 0, 1, frame.height()),
                         gridColor.value_or(QColor(Qt::gray)));
    }
    const QFontMetricsF metrics(font);
    const QSizeF natural(metrics.horizontalAdvance(title), metrics.height());
    const QRectF titleRect(frame.left() + (frame.width() - natural.width()) / 2,
                           (frame.height() - natural.height()) / 2, natural.width(), natural.height());
    painter.setFont(font);
    painter.setPen(textColor);
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, title);
    painter.restore();
}

} // namespace quantelo
