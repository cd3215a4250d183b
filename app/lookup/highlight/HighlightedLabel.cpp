#include "lookup/highlight/HighlightedLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace quantelo {

namespace {

// The font of the text's first style, else the widget's.
QFont baseFontOf(const HighlightedText& text, const QFont& fallback) {
    for (const auto& range : text.formats) {
        if (range.format.hasProperty(QTextFormat::FontFamilies)) {
            return range.format.font();
        }
    }
    return fallback;
}

// The text cut to `length` characters and an ellipsis, its ranges clipped;
// the ellipsis takes the looks of the character before it.
HighlightedText truncated(const HighlightedText& text, qsizetype length) {
    HighlightedText cut{text.text.left(length) + QChar(0x2026), {}, text.truncatesTail};
    for (auto range : text.formats) {
        if (range.start >= length) {
            continue;
        }
        const int end = std::min<int>(range.start + range.length, static_cast<int>(length));
        range.length = end - range.start + (end == length ? 1 : 0);
        cut.formats.append(range);
    }
    return cut;
}

std::unique_ptr<QTextLayout> layoutOf(const HighlightedText& text, const QFont& font) {
    auto layout = std::make_unique<QTextLayout>(text.text, font);
    layout->setFormats(QList<QTextLayout::FormatRange>(text.formats.begin(), text.formats.end()));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid()) {
        line.setLineWidth(1e6);
    }
    layout->endLayout();
    return layout;
}

// The natural width of a text laid out in a font: a scrolled list shows
// each row's text in one cell after another, so the widths found are kept
// (for the last font, a bounded number of texts). Only the ranges' bounds
// and formats change a width, so an entry matches on text, ranges and font.
double naturalWidthOf(const HighlightedText& text, const QFont& font) {
    struct Measured {
        QList<QTextLayout::FormatRange> formats;
        double width = 0;
    };
    struct Kept {
        QFont font;
        QHash<QString, Measured> widths;
    };
    constexpr qsizetype kKept = 512;
    thread_local std::optional<Kept> kept;
    if (!kept || kept->font != font || kept->font.resolveMask() != font.resolveMask()) {
        kept.emplace(Kept{font, {}});
    }
    if (const auto found = kept->widths.constFind(text.text);
        found != kept->widths.constEnd() && found->formats == text.formats) {
        return found->width;
    }
    if (kept->widths.size() >= kKept) {
        kept->widths.clear();
    }
    const auto layout = layoutOf(text, font);
    const double width = layout->lineCount() > 0 ? layout->lineAt(0).naturalTextWidth() : 0;
    kept->widths.insert(text.text, Measured{text.formats, width});
    return width;
}

// The font's widest character, kept for the last font asked (rows of a list
// share their fonts).
double widestCharacter(const QFont& font) {
    thread_local std::optional<std::pair<QFont, double>> measured;
    if (!measured || measured->first != font || measured->first.resolveMask() != font.resolveMask()) {
        measured.emplace(font, QFontMetricsF(font).maxWidth());
    }
    return measured->second;
}

} // namespace

HighlightedLabel::HighlightedLabel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HighlightedLabel::setHighlightedText(std::optional<HighlightedText> text) {
    text_ = std::move(text);
    textWidth_.reset();
    // Only a layout reads the size hint: a parent that places its labels
    // itself would be posted a request by every new text for nothing.
    if (const QWidget* parent = parentWidget(); parent == nullptr || parent->layout() != nullptr) {
        updateGeometry();
    }
    update();
}

double HighlightedLabel::textWidth() const {
    if (!text_ || text_->text.isEmpty()) {
        return 0;
    }
    if (!textWidth_) {
        textWidth_ = naturalWidth(*text_, font());
    }
    return *textWidth_;
}

double HighlightedLabel::textWidthBound() const {
    if (!text_ || text_->text.isEmpty()) {
        return 0;
    }
    return textWidth_ ? *textWidth_ : naturalWidthBound(*text_, font());
}

double HighlightedLabel::naturalWidth(const HighlightedText& text, const QFont& font) {
    return text.text.isEmpty() ? 0 : naturalWidthOf(text, font);
}

double HighlightedLabel::naturalWidthBound(const HighlightedText& text, const QFont& font) {
    const QString& shown = text.text;
    const bool plainAscii = std::all_of(shown.begin(), shown.end(),
                                        [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
    if (!plainAscii) {
        return naturalWidth(text, font);
    }
    // The styles change only colours within one font (see draw).
    return static_cast<double>(shown.size()) * widestCharacter(baseFontOf(text, font));
}

void HighlightedLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        textWidth_.reset();
    }
    QWidget::changeEvent(event);
}

QSize HighlightedLabel::sizeHint() const {
    const QFont base = text_ ? baseFontOf(*text_, font()) : font();
    return QSize(static_cast<int>(std::ceil(textWidth())),
                 static_cast<int>(std::ceil(QFontMetricsF(base).height())));
}

void HighlightedLabel::paintEvent(QPaintEvent*) {
    if (!text_ || text_->text.isEmpty()) {
        return;
    }
    QPainter painter(this);
    draw(painter, rect(), *text_, font());
}

void HighlightedLabel::draw(QPainter& painter, const QRect& area, const HighlightedText& text,
                            const QFont& font) {
    if (text.text.isEmpty()) {
        return;
    }
    HighlightedText shown = text;
    if (shown.truncatesTail && naturalWidth(text, font) > area.width()) {
        // The styles change only colours within one font, so the font's own
        // elision finds where the text is cut.
        const QFontMetricsF metrics(baseFontOf(shown, font));
        const QString elided = metrics.elidedText(shown.text, Qt::ElideRight, area.width());
        const qsizetype kept = elided.endsWith(QChar(0x2026)) ? elided.size() - 1 : elided.size();
        shown = truncated(shown, std::min(kept, shown.text.size()));
    }
    const auto layout = layoutOf(shown, font);
    if (layout->lineCount() == 0) {
        return;
    }
    const QTextLine line = layout->lineAt(0);
    painter.setRenderHint(QPainter::TextAntialiasing);
    layout->draw(&painter, QPointF(area.left(), area.top() + (area.height() - line.height()) / 2));
}

} // namespace quantelo
