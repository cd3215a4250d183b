#pragma once

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>

class QPainter;
class QRectF;

namespace quantelo {

// A label text with its attributes: font and colour, centred in the
// rectangle it is drawn in and cut at its tail when the rectangle is too
// narrow. Its size is measured once, when it is made. A value; the label
// blocks keep one until their text, font or colour changes.
class TradingToolText {
public:
    TradingToolText(QString text, QFont font, QColor color);

    const QString& text() const { return text_; }
    const QFont& font() const { return font_; }
    const QColor& color() const { return color_; }
    // The text's advance and the font's line height.
    QSizeF size() const { return size_; }

    void draw(QPainter& painter, const QRectF& rect) const;

private:
    QString text_;
    QFont font_;
    QColor color_;
    QSizeF size_;
};

} // namespace quantelo
