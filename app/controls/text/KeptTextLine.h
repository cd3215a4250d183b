#pragma once

#include <QGlyphRun>
#include <QList>
#include <QTextLayout>

class QFont;
class QPainter;
class QRectF;
class QString;

namespace quantelo {

// One line of text laid out once as QPainter::drawText(rect, flags, text)
// lays it out (left-aligned in a direction, on a line no text fills, at the
// origin), and drawn where drawText places that line, with the clip drawText
// sets when the text leaves the rectangle. Callers decide which texts, fonts
// and painters this holds for and hand the rest to drawText. Main thread.
class KeptTextLine {
public:
    // Lays `text` out in `font` and `direction`; false when it takes more
    // than one line (nothing is then drawn from it).
    bool layOut(const QString& text, const QFont& font, Qt::LayoutDirection direction);

    // The line's natural width and height (ascent plus descent, not rounded
    // up as QTextLine::height() is) and its horizontal advance.
    qreal width() const { return width_; }
    qreal height() const { return height_; }
    qreal advance() const { return advance_; }

    // Draws the line into `rect` for the alignment and clip flags among
    // Left/Right/HCenter, Top/Bottom/VCenter and TextDontClip.
    void draw(QPainter& painter, const QRectF& rect, int flags) const;

private:
    QTextLayout layout_;
    // The line's glyphs as laid out, drawn as QTextLine::draw draws them
    // without going through the layout's items and formats at every pass.
    QList<QGlyphRun> runs_;
    qreal width_ = 0;
    qreal height_ = 0;
    qreal advance_ = 0;
};

} // namespace quantelo
