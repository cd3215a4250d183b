#include "chart/renderers/SingleLineText.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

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
    if (text_.isEmpty() || !plain(text_) || font_.underline() || font_.overline() || font_.strikeOut()) {
        const QRectF bounds =
            metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | kSingleLine, text_);
        width_ = bounds.width();
        height_ = bounds.height();
        return;
    }
    // As drawText lays a text out: left to right, aligned left (the
    // alignment is applied to the line's place), on one unbounded line.
    layout_ = std::make_unique<QTextLayout>(text_, font_);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    layout_->setTextOption(option);
    layout_->setCacheEnabled(true);
    layout_->beginLayout();
    QTextLine line = layout_->createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    width_ = line.naturalTextWidth();
    height_ = line.ascent() + line.descent();
    layout_->endLayout();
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
    const QTextLine line = layout_->lineAt(0);
    // Where drawText puts the text's bounds (whole device pixels across a
    // centred text) and, when they leave the rectangle, clips to it.
    double boundsOffset = 0;
    double lineOffset = 0;
    if ((flags & Qt::AlignHCenter) != 0) {
        boundsOffset = (rect.width() - width_) / 2;
        const QTransform& transform = painter.transform();
        if (transform.type() <= QTransform::TxScale && transform.m11() != 0) {
            boundsOffset = qRound(boundsOffset * transform.m11()) / transform.m11();
        }
        lineOffset = (rect.width() - line.horizontalAdvance()) / 2;
    }
    const bool clips = !rect.contains(QRectF(rect.x() + boundsOffset, rect.y(), width_, height_));
    if (clips) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    line.draw(&painter, QPointF(rect.x() + lineOffset, rect.y()));
    if (clips) {
        painter.restore();
    }
}

} // namespace quantelo
