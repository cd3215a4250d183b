#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace quantelo {

// A text with the look it is drawn in: its colour, its font (the painter's
// when none) and, for an aligned text, its alignment with the tail cut off
// ("…") when it does not fit. Used by the trading forms and other views that
// draw short texts into cells.
struct AttributedText {
    QString text;
    QColor color;
    std::optional<QFont> font;
    std::optional<Qt::Alignment> alignment;
    bool truncatesTail = false;

    // The size of the text on one line in its font (the application font
    // when none).
    QSizeF size() const;
};

AttributedText makeAttributedString(const QString& text, const QColor& color,
                                    const std::optional<QFont>& font = std::nullopt);
// The same, aligned in its rectangle and cut at the tail.
AttributedText makeAttributedStringAligned(const QString& text, const QColor& color,
                                           const std::optional<QFont>& font, Qt::Alignment alignment);

// Draws the text in a rectangle as wide as `rect` and as high as the text,
// centred vertically in `rect`; a text taller than `rect` starts at its top,
// never above it. Answers the rectangle drawn in.
QRectF drawVerticallyCentered(QPainter& painter, const AttributedText& text, const QRectF& rect);

} // namespace quantelo
