/*
 * Paints one header cell in layers: background, then separator, then the title placed by
 * titleRect.
 */
#include "messages/news/RssPropertyHeaderCell.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <utility>

namespace quantelo {

RssPropertyHeaderCell::RssPropertyHeaderCell(QString title) : title(std::move(title)) {}

// A 60-wide title in a 100-wide frame starts 20 in; a 120-wide one starts 10 before the frame.
QRectF RssPropertyHeaderCell::titleRect(const QRectF& frame) const {
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(title), metrics.height());
    return {frame.left() + (frame.width() - size.width()) / 2,
            frame.top() + (frame.height() - size.height()) / 2, size.width(), size.height()};
}

void RssPropertyHeaderCell::draw(QPainter& painter, const QRectF& frame, double headerWidth) const {
    QBrush fill = painter.brush();
    if (backgroundColor) {
        fill = QBrush(*backgroundColor);
    }
    painter.fillRect(frame, fill);
    // The tolerance absorbs rounding in summed widths. In a 300-wide header, a cell from 200 to
    // 300 gets no separator, while one from 100 to 200 gets a strip at 199. Without a
    // separatorColor the strip takes the fill and doesn't show.
    if (std::abs(headerWidth - (frame.left() + frame.width())) > 1e-9) {
        const QBrush separator = separatorColor ? QBrush(*separatorColor) : fill;
        painter.fillRect(QRectF(frame.right() - 1, 0, 1, frame.height()), separator);
    }
    painter.save();
    painter.setFont(font);
    painter.setPen(textColor);
    painter.drawText(titleRect(frame), Qt::AlignCenter | Qt::TextDontClip, title);
    painter.restore();
}

} // namespace quantelo
