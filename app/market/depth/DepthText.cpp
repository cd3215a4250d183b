#include "market/depth/DepthText.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <utility>

namespace quantelo {

DepthText::DepthText(QString text, const QFont& font, QColor color, Qt::Alignment alignment)
    : text_(std::move(text)), font_(font), color_(std::move(color)), alignment_(alignment) {}

std::size_t DepthText::Layouts::KeyHash::operator()(const QString& text) const noexcept {
    return qHash(text);
}

void DepthText::Layouts::share(DepthText& text) {
    if (text.text_.isEmpty()) {
        return;
    }
    const auto find = [&text](Generation& generation) -> const std::shared_ptr<Layout>* {
        const auto found = generation.find(text.text_);
        if (found == generation.end()) {
            return nullptr;
        }
        for (const Made& made : found->second) {
            if (made.font == text.font_) {
                return &made.layout;
            }
        }
        return nullptr;
    };
    if (const std::shared_ptr<Layout>* layout = find(newer_)) {
        text.layout_ = *layout;
        return;
    }
    if (const std::shared_ptr<Layout>* layout = find(older_)) {
        text.layout_ = *layout;
    } else {
        text.layout();
    }
    if (newer_.size() >= generationSize) {
        older_ = std::move(newer_);
        newer_.clear();
    }
    newer_[text.text_].push_back({text.font_, text.layout_});
}

DepthText::Layout& DepthText::layout() const {
    if (!layout_) {
        layout_ = std::make_shared<Layout>();
    }
    return *layout_;
}

QSizeF DepthText::size() const {
    Layout& laid = layout();
    if (laid.size.width() < 0) {
        const QFontMetricsF metrics(font_);
        laid.size = QSizeF(metrics.horizontalAdvance(text_), metrics.height());
    }
    return laid.size;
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
        // Too wide: cut at the tail, drawn into this box.
        Layout& made = layout();
        if (made.elidedFor != box.width()) {
            made.elided = QFontMetricsF(font_).elidedText(text_, Qt::ElideRight, box.width());
            made.elidedFor = box.width();
        }
        const Qt::Alignment horizontal = alignment_ & Qt::AlignHorizontal_Mask;
        painter.drawText(box, static_cast<int>(horizontal | Qt::AlignTop | Qt::TextSingleLine), made.elided);
        painter.restore();
        return;
    }
    std::optional<QStaticText>& staticText = layout().staticText;
    if (!staticText) {
        staticText.emplace(text_);
        staticText->setTextFormat(Qt::PlainText);
        staticText->setPerformanceHint(QStaticText::AggressiveCaching);
        staticText->prepare(QTransform(), font_);
    }
    double x = box.left();
    if ((alignment_ & Qt::AlignRight) != 0) {
        x = box.right() - width();
    } else if ((alignment_ & Qt::AlignHCenter) != 0) {
        x = box.left() + (box.width() - width()) / 2;
    }
    painter.drawStaticText(QPointF(x, box.top()), *staticText);
    painter.restore();
}

} // namespace quantelo
