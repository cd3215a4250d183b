#pragma once

#include "lookup/highlight/SearchTextHighlight.h"

#include <QWidget>

#include <optional>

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

    // The natural width of the whole text.
    double textWidth() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<HighlightedText> text_;
};

} // namespace quantelo
