#include "market/depth/DepthText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <utility>

namespace quantelo {

DepthText::DepthText(QString text, QFont font, QColor color, Qt::Alignment alignment)
    : text_(std::move(text)), font_(std::move(font)), color_(std::move(color)), alignment_(alignment) {}

QSizeF DepthText::size() const {
    if (size_.width() < 0) {
        const QFontMetricsF metrics(font_);
        size_ = QSizeF(metrics.horizontalAdvance(text_), metrics.height());
    }
    return size_;
}

void DepthText::draw(QPainter& painter, const QRectF& box) const {
    if (text_.isEmpty() || box.width() <= 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(font_);
    painter.setPen(color_);
    const QFontMetricsF metrics(font_);
    const QString shown =
        width() > box.width() ? metrics.elidedText(text_, Qt::ElideRight, box.width()) : text_;
    const Qt::Alignment horizontal = alignment_ & Qt::AlignHorizontal_Mask;
    painter.drawText(box, static_cast<int>(horizontal | Qt::AlignTop | Qt::TextSingleLine), shown);
    painter.restore();
}

} // namespace quantelo
