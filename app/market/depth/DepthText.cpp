#include "market/depth/DepthText.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <algorithm>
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
    painter.setRenderHint(QPainter::Antialiasing, true);
    paint(painter, box);
    painter.restore();
}

void DepthText::paint(QPainter& painter, const QRectF& box) const {
    if (text_.isEmpty() || box.width() <= 0) {
        return;
    }
    // Each change of a painter's state costs: a face is resolved for the
    // device anew, a hint renews the engine's state and its clip. The
    // glyphs come from the engine's cache whatever the antialiasing hint
    // says: only the text's own hint is set.
    if (!painter.testRenderHint(QPainter::TextAntialiasing)) {
        painter.setRenderHint(QPainter::TextAntialiasing, true);
    }
    if (painter.font() != font_) {
        painter.setFont(font_);
    }
    const QPen& pen = painter.pen();
    if (pen.style() != Qt::SolidLine || !pen.isSolid() || pen.color() != color_) {
        painter.setPen(color_);
    }
    // The words are laid out once (whole, or cut for the box's width) and
    // drawn from that layout: a string drawn as such is shaped anew at
    // every paint.
    const auto prepared = [this](std::optional<QStaticText>& text,
                                 const QString& words) -> const QStaticText& {
        if (!text) {
            text.emplace(words);
            text->setTextFormat(Qt::PlainText);
            text->setPerformanceHint(QStaticText::AggressiveCaching);
            text->prepare(QTransform(), font_);
        }
        return *text;
    };
    if (width() > box.width()) {
        // Too wide: cut at the tail, once for each width of box.
        Layout& laid = layout();
        auto cut = std::find_if(laid.cuts.begin(), laid.cuts.end(),
                                [&box](const Layout::Cut& kept) { return kept.boxWidth == box.width(); });
        if (cut == laid.cuts.end()) {
            if (laid.cuts.size() >= Layout::keptCuts) {
                laid.cuts.erase(laid.cuts.begin());
            }
            const QFontMetricsF metrics(font_);
            Layout::Cut& made = laid.cuts.emplace_back();
            made.boxWidth = box.width();
            made.words = metrics.elidedText(text_, Qt::ElideRight, box.width());
            made.width = metrics.horizontalAdvance(made.words);
            cut = laid.cuts.end() - 1;
        }
        drawAligned(painter, box, prepared(cut->text, cut->words), cut->width);
    } else {
        drawAligned(painter, box, prepared(layout().staticText, text_), width());
    }
}

void DepthText::drawAligned(QPainter& painter, const QRectF& box, const QStaticText& text,
                            double width) const {
    double x = box.left();
    if ((alignment_ & Qt::AlignRight) != 0) {
        x = box.right() - width;
    } else if ((alignment_ & Qt::AlignHCenter) != 0) {
        x = box.left() + (box.width() - width) / 2;
    }
    painter.drawStaticText(QPointF(x, box.top()), text);
}

} // namespace quantelo
