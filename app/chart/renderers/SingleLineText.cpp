#include "chart/renderers/SingleLineText.h"

#include "controls/text/KeptTextLine.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace quantelo {

namespace {

constexpr int kSingleLine = Qt::AlignTop | Qt::TextSingleLine;

// Characters drawText lays out exactly as a left-to-right layout does (a
// painter's automatic direction finds no right-to-left character): no controls
// (it turns line breaks and tabs into spaces and splits at U+009C), nothing
// from the combining marks up (marks, right-to-left and complex scripts,
// bidirectional controls, surrogates).
bool plain(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u >= 0x20 && (u < 0x7f || u >= 0xa0) && u < 0x300;
    });
}

} // namespace

SingleLineText::SingleLineText() = default;
SingleLineText::~SingleLineText() = default;
SingleLineText::SingleLineText(SingleLineText&&) noexcept = default;
SingleLineText& SingleLineText::operator=(SingleLineText&&) noexcept = default;

void SingleLineText::reset() {
    set_ = false;
    layout_.reset();
}

void SingleLineText::set(const QString& text, const QFont& font) {
    if (set_ && text == text_ && font == font_) {
        return;
    }
    text_ = text;
    font_ = font;
    set_ = true;
    layout_.reset();
    const QFontMetricsF metrics(font_);
    dpi_ = metrics.fontDpi();
    if (!text_.isEmpty() && plain(text_) && !font_.underline() && !font_.overline() && !font_.strikeOut()) {
        // As drawText lays a text out: left to right, on one unbounded line.
        layout_ = std::make_unique<KeptTextLine>();
        if (layout_->layOut(text_, font_, Qt::LeftToRight)) {
            width_ = layout_->width();
            height_ = layout_->height();
            return;
        }
        layout_.reset();
    }
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | kSingleLine, text_);
    width_ = bounds.width();
    height_ = bounds.height();
}

bool SingleLineText::drawsKept(const QPainter& painter, const QRectF& rect, int flags) const {
    const QPaintDevice* device = painter.device();
    return layout_ && (flags == (Qt::AlignLeft | kSingleLine) || flags == (Qt::AlignHCenter | kSingleLine)) &&
           rect.width() >= 0 && rect.height() >= 0 && painter.layoutDirection() != Qt::RightToLeft &&
           device != nullptr && device->logicalDpiY() == dpi_ && painter.font() == font_;
}

void SingleLineText::draw(QPainter& painter, const QRectF& rect, int flags) const {
    if (!drawsKept(painter, rect, flags)) {
        painter.drawText(rect, flags, text_);
        return;
    }
    if (painter.pen().style() == Qt::NoPen) {
        return;
    }
    layout_->draw(painter, rect, flags);
}

} // namespace quantelo
