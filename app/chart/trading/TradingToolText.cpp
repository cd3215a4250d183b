#include "chart/trading/TradingToolText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>

#include <utility>

namespace quantelo {

TradingToolText::TradingToolText(QString text, QFont font, QColor color)
    : text_(std::move(text)), font_(std::move(font)), color_(std::move(color)) {
    const QFontMetricsF metrics(font_);
    size_ = QSizeF(metrics.horizontalAdvance(text_), metrics.height());
}

void TradingToolText::draw(QPainter& painter, const QRectF& rect) const {
    const QFontMetricsF metrics(font_);
    const QString shown =
        size_.width() > rect.width() ? metrics.elidedText(text_, Qt::ElideRight, rect.width()) : text_;
    painter.save();
    painter.setFont(font_);
    painter.setPen(color_);
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, shown);
    painter.restore();
}

} // namespace quantelo
