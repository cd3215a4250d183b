#include "controls/text/LabelTextLayouts.h"

#include "controls/text/KeptTextLine.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRectF>

namespace quantelo {

namespace {

// A few hundred texts at most: the labels of the ranges shown lately.
constexpr qsizetype kKept = 512;

// The flags whose handling draw() repeats; any other goes to drawText.
constexpr int kHandledFlags = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignTop |
                              Qt::AlignBottom | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;

// Texts drawText changes before laying them out (line breaks, tabs, length
// variants), breaks into lines, or lays out with trailing spaces kept.
bool plainLine(const QString& text) {
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\t' || u == 0x9c || u == 0x2028 || u == 0x2029) {
            return false;
        }
    }
    return !text.back().isSpace();
}

} // namespace

LabelTextLayouts::LabelTextLayouts() = default;
LabelTextLayouts::~LabelTextLayouts() = default;

const KeptTextLine* LabelTextLayouts::laidOut(const QFont& font, int dpi, Qt::LayoutDirection direction,
                                              const QString& text) {
    // The painter's font is resolved for its device: another resolution
    // may pick other glyphs.
    if (!hasFont_ || dpi != dpi_ || direction != direction_ || !(font_ == font) || laid_.size() >= kKept) {
        laid_.clear();
        font_ = font;
        dpi_ = dpi;
        direction_ = direction;
        hasFont_ = true;
    }
    const auto found = laid_.constFind(text);
    if (found != laid_.cend()) {
        return found.value().get();
    }
    // drawText's layout of one line in the painter's direction.
    auto laid = std::make_shared<KeptTextLine>();
    if (!laid->layOut(text, font, direction)) {
        laid.reset();
    }
    // Kept either way: a text that takes drawText's road is tried once.
    return laid_.insert(text, std::move(laid)).value().get();
}

int LabelTextLayouts::logicalDpiY(const QPainter& painter) {
    return painter.isActive() && painter.device() != nullptr ? painter.device()->logicalDpiY() : 0;
}

std::optional<qreal> LabelTextLayouts::advance(const QPainter& painter, const QString& text,
                                               int logicalDpiY) {
    if (!painter.isActive()) {
        return std::nullopt;
    }
    const QFont& font = painter.font();
    const Qt::LayoutDirection direction = painter.layoutDirection();
    const bool handled = direction != Qt::RightToLeft && !font.underline() && !font.overline() &&
                         !font.strikeOut() && plainLine(text);
    const KeptTextLine* laid = handled ? laidOut(font, logicalDpiY, direction, text) : nullptr;
    if (laid == nullptr) {
        return std::nullopt;
    }
    return laid->advance();
}

void LabelTextLayouts::draw(QPainter& painter, const QRectF& rectangle, int flags, const QString& text) {
    draw(painter, rectangle, flags, text, logicalDpiY(painter));
}

void LabelTextLayouts::draw(QPainter& painter, const QRectF& rectangle, int flags, const QString& text,
                            int logicalDpiY) {
    if (!painter.isActive() || text.isEmpty() || painter.pen().style() == Qt::NoPen) {
        return;
    }
    const QFont& font = painter.font();
    // A right-to-left painter swaps the alignments: not repeated here.
    const Qt::LayoutDirection direction = painter.layoutDirection();
    const bool handled = (flags & ~kHandledFlags) == 0 && direction != Qt::RightToLeft && !font.underline() &&
                         !font.overline() && !font.strikeOut() && plainLine(text);
    const KeptTextLine* laid = handled ? laidOut(font, logicalDpiY, direction, text) : nullptr;
    if (laid == nullptr) {
        painter.drawText(rectangle, flags, text);
        return;
    }
    laid->draw(painter, rectangle, flags);
}

} // namespace quantelo
