#include "market/depth/DepthText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <utility>

namespace quantelo {

DepthText::DepthText(QString text, const QFont& font, QColor color, Qt::Alignment alignment)
    : text_(std::move(text)), font_(font), color_(std::move(color)), alignment_(alignment) {}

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
    if (width() > box.width()) {
        // Too wide: cut at the tail, laid out afresh for this box.
        const QString shown = QFontMetricsF(font_).elidedText(text_, Qt::ElideRight, box.width());
        const Qt::Alignment horizontal = alignment_ & Qt::AlignHorizontal_Mask;
        painter.drawText(box, static_cast<int>(horizontal | Qt::AlignTop | Qt::TextSingleLine), shown);
        painter.restore();
        return;
    }
    if (!staticText_) {
        staticText_.emplace(text_);
        staticText_->setTextFormat(Qt::PlainText);
        staticText_->setPerformanceHint(QStaticText::AggressiveCaching);
        staticText_->prepare(QTransform(), font_);
    }
    double x = box.left();
    if ((alignment_ & Qt::AlignRight) != 0) {
        x = box.right() - width();
    } else if ((alignment_ & Qt::AlignHCenter) != 0) {
        x = box.left() + (box.width() - width()) / 2;
    }
    painter.drawStaticText(QPointF(x, box.top()), *staticText_);
    painter.restore();
}

} // namespace quantelo
