#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QStaticText>
#include <QString>

#include <optional>

class QPainter;

namespace quantelo {

// A text of the depth views as their rows and strips carry it: the words,
// the face and colour they are drawn in and how they sit in their box (the
// alignment; a text wider than its box is cut at its tail with an ellipsis).
// Its size is measured once, on first use, and its layout made at its
// first drawing. A value; main thread only.
class DepthText {
public:
    DepthText() = default;
    DepthText(QString text, const QFont& font, QColor color, Qt::Alignment alignment = Qt::AlignLeft);

    const QString& text() const { return text_; }
    const QFont& font() const { return font_; }
    const QColor& color() const { return color_; }
    Qt::Alignment alignment() const { return alignment_; }
    bool isEmpty() const { return text_.isEmpty(); }
    // Recolours or realigns the whole text; its measured size and laid out
    // form stay valid (neither depends on them).
    void setColor(const QColor& color) { color_ = color; }
    void setAlignment(Qt::Alignment alignment) { alignment_ = alignment; }

    // The bounding size of the text in its face, measured from the line's
    // origin (the line height, whatever letters it holds).
    QSizeF size() const;
    double width() const { return size().width(); }
    double height() const { return size().height(); }

    // Draws the text into the box, aligned horizontally and set at the box's
    // top, cut at its tail when it is wider. Antialiasing is switched on for
    // the text and put back as it was.
    void draw(QPainter& painter, const QRectF& box) const;

private:
    QString text_;
    QFont font_;
    QColor color_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    mutable QSizeF size_{-1, -1};
    // The laid-out text, made at the first drawing; none before (an empty
    // one would allocate only to be replaced).
    mutable std::optional<QStaticText> staticText_;
};

} // namespace quantelo
