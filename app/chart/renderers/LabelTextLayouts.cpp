#include "chart/renderers/LabelTextLayouts.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRectF>
#include <QTextLayout>
#include <QTextOption>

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
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\t' || u == 0x9c || u == 0x2028 || u == 0x2029) {
            return false;
        }
    }
    return !text.back().isSpace();
}

} // namespace

struct LabelTextLayouts::Laid {
    QTextLayout layout;
    // The line's natural width, advance and height, as drawText reads them.
    qreal width = 0;
    qreal advance = 0;
    qreal height = 0;
};

LabelTextLayouts::LabelTextLayouts() = default;
LabelTextLayouts::~LabelTextLayouts() = default;

const LabelTextLayouts::Laid* LabelTextLayouts::laidOut(const QFont& font, int dpi,
                                                        Qt::LayoutDirection direction, const QString& text) {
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
    // drawText's layout of one line: left-aligned in the painter's
    // direction, a line width no text reaches, the line at the origin.
    auto laid = std::make_shared<Laid>();
    laid->layout.setText(text);
    laid->layout.setFont(font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    laid->layout.setTextOption(option);
    laid->layout.setCacheEnabled(true);
    laid->layout.beginLayout();
    QTextLine line = laid->layout.createLine();
    bool single = line.isValid();
    if (single) {
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0., 0.));
        // The line's own height, not rounded up to whole pixels as
        // QTextLine::height() is.
        laid->height = line.ascent() + line.descent();
        laid->width = line.naturalTextWidth();
        laid->advance = line.horizontalAdvance();
        single = !laid->layout.createLine().isValid();
    }
    laid->layout.endLayout();
    if (!single) {
        laid.reset();
    }
    // Kept either way: a text that takes drawText's road is tried once.
    return laid_.insert(text, std::move(laid)).value().get();
}

void LabelTextLayouts::draw(QPainter& painter, const QRectF& rectangle, int flags, const QString& text) {
    if (!painter.isActive() || text.isEmpty() || painter.pen().style() == Qt::NoPen) {
        return;
    }
    const QFont& font = painter.font();
    // A right-to-left painter swaps the alignments: not repeated here.
    const Qt::LayoutDirection direction = painter.layoutDirection();
    const bool handled = (flags & ~kHandledFlags) == 0 && direction != Qt::RightToLeft && !font.underline() &&
                         !font.overline() && !font.strikeOut() && plainLine(text);
    const Laid* laid = handled ? laidOut(font, painter.device()->logicalDpiY(), direction, text) : nullptr;
    if (laid == nullptr) {
        painter.drawText(rectangle, flags, text);
        return;
    }
    // drawText's placement: offsets from the line's natural width and
    // height, the line clipped to the rectangle when it does not fit.
    qreal yoff = 0;
    qreal xoff = 0;
    if (flags & Qt::AlignBottom) {
        yoff = rectangle.height() - laid->height;
    } else if (flags & Qt::AlignVCenter) {
        yoff = (rectangle.height() - laid->height) / 2;
    }
    if (flags & Qt::AlignRight) {
        xoff = rectangle.width() - laid->width;
    } else if (flags & Qt::AlignHCenter) {
        xoff = (rectangle.width() - laid->width) / 2;
    }
    const QRectF bounds(rectangle.x() + xoff, rectangle.y() + yoff, laid->width, laid->height);
    const bool clip = (flags & Qt::TextDontClip) == 0 && !rectangle.contains(bounds);
    if (clip) {
        painter.save();
        painter.setClipRect(rectangle, Qt::IntersectClip);
    }
    xoff = 0;
    if (flags & Qt::AlignRight) {
        xoff = rectangle.width() - laid->advance;
    } else if (flags & Qt::AlignHCenter) {
        xoff = (rectangle.width() - laid->advance) / 2;
    }
    laid->layout.lineAt(0).draw(&painter, QPointF(rectangle.x() + xoff, rectangle.y() + yoff));
    if (clip) {
        painter.restore();
    }
}

} // namespace quantelo
