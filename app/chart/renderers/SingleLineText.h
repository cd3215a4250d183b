#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include <memory>

class QPainter;

namespace quantelo {

class KeptTextLine;

// A text of one line in one font, laid out once and kept while both stay:
// measured as QFontMetricsF::boundingRect measures it on a single line, and
// drawn into a rectangle with the pixels QPainter::drawText(rect, flags,
// text) gives it, without laying it out again at each drawing. Only texts
// and painters for which that is known to hold take the kept layout: plain
// characters below the combining marks (no controls, no right-to-left or
// complex scripts), a painter not set right to left, in the same font and
// resolution, the top-left and top-centred single-line alignments; anything
// else is measured and drawn through Qt as before. Main thread.
class SingleLineText {
public:
    SingleLineText();
    ~SingleLineText();
    SingleLineText(SingleLineText&&) noexcept;
    SingleLineText& operator=(SingleLineText&&) noexcept;
    SingleLineText(const SingleLineText&) = delete;
    SingleLineText& operator=(const SingleLineText&) = delete;

    // Lays `text` out in `font`; nothing is done while both are the same.
    void set(const QString& text, const QFont& font);
    // Forgets the text (the next `set` lays it out whatever it is).
    void reset();

    bool isSet() const { return set_; }
    const QString& text() const { return text_; }
    const QFont& font() const { return font_; }
    // The size boundingRect gives the text on a single line.
    double width() const { return width_; }
    double height() const { return height_; }

    // Draws the text into `rect` as painter.drawText(rect, flags, text()).
    void draw(QPainter& painter, const QRectF& rect, int flags) const;

private:
    // Whether the kept layout gives drawText's pixels on this painter.
    bool drawsKept(const QPainter& painter, const QRectF& rect, int flags) const;

    QString text_;
    QFont font_;
    bool set_ = false;
    double width_ = 0;
    double height_ = 0;
    // The resolution the font was measured in.
    double dpi_ = 0;
    // None for a text measured and drawn through Qt.
    std::unique_ptr<KeptTextLine> layout_;
};

} // namespace quantelo
