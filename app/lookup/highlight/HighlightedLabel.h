#pragma once

#include "lookup/highlight/SearchTextHighlight.h"

#include <QWidget>

#include <optional>

class QPainter;

namespace quantelo {

// Draws a HighlightedText on one line, vertically centred, in the widget's
// font where the text's styles name none; a text that truncates at the tail
// ends in "…" when it does not fit. Ignores the mouse. Main thread only.
class HighlightedLabel : public QWidget {
    Q_OBJECT
public:
    explicit HighlightedLabel(QWidget* parent = nullptr);

    const std::optional<HighlightedText>& highlightedText() const { return text_; }
    void setHighlightedText(std::optional<HighlightedText> text);
    // The plain text shown (empty without a text).
    QString text() const { return text_ ? text_->text : QString(); }

    // The natural width of the whole text, laid out once per text and font.
    double textWidth() const;
    // At least the natural width, found without laying the text out when it
    // is plain ASCII (its length times the font's widest character), else the
    // natural width: what a caller needs that only asks whether it fits.
    double textWidthBound() const;
    QSize sizeHint() const override;

    // The same for a text drawn in `font` by someone else (rows that paint
    // their texts themselves).
    static double naturalWidth(const HighlightedText& text, const QFont& font);
    static double naturalWidthBound(const HighlightedText& text, const QFont& font);
    // Draws the text as the label does in `area`, the painter's rectangle.
    static void draw(QPainter& painter, const QRect& area, const HighlightedText& text, const QFont& font);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::optional<HighlightedText> text_;
    mutable std::optional<double> textWidth_;
};

} // namespace quantelo
