/*
 * Builds short texts with their look, measures them and paints them on one line, centred
 * vertically in a cell.
 */
#include "trading/AttributedText.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace quantelo {

QSizeF AttributedText::size() const {
    const QFontMetricsF metrics(font.value_or(QApplication::font()));
    return {metrics.horizontalAdvance(text), metrics.height()};
}

AttributedText makeAttributedString(const QString& text, const QColor& color,
                                    const std::optional<QFont>& font) {
    AttributedText result;
    result.text = text;
    result.color = color;
    result.font = font;
    return result;
}

AttributedText makeAttributedStringAligned(const QString& text, const QColor& color,
                                           const std::optional<QFont>& font, Qt::Alignment alignment) {
    AttributedText result = makeAttributedString(text, color, font);
    result.alignment = alignment;
    result.truncatesTail = true;
    return result;
}

QRectF drawVerticallyCentered(QPainter& painter, const AttributedText& text, const QRectF& rect) {
    const QSizeF size = text.size();
    // A text 12 high in a cell 20 high starts 4 below the top; one 26 high would start 3 above it,
    // which the maximum turns into 0.
    const QRectF target(rect.left(), rect.top() + std::max(0.0, (rect.height() - size.height()) * 0.5),
                        rect.width(), size.height());
    // Saved so that the caller gets its own font and pen back at restore().
    painter.save();
    if (text.font) {
        painter.setFont(*text.font);
    }
    painter.setPen(text.color);
    QString shown = text.text;
    if (text.truncatesTail) {
        // Measured after the font is set, so the cut fits the font that is drawn. The stored text
        // stays whole.
        shown = QFontMetricsF(painter.font()).elidedText(text.text, Qt::ElideRight, target.width());
    }
    painter.drawText(target, static_cast<int>(text.alignment.value_or(Qt::AlignLeft) | Qt::AlignVCenter),
                     shown);
    painter.restore();
    return target;
}

} // namespace quantelo
