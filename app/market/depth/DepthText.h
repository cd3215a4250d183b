#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QStaticText>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QPainter;

namespace quantelo {

// A text of the depth views as their rows and strips carry it: the words,
// the face and colour they are drawn in and how they sit in their box (the
// alignment; a text wider than its box is cut at its tail with an ellipsis).
// Its size is measured once, on first use, and its layout made at its
// first drawing; copies share both, and so do the texts a `Layouts` keeper
// is shown. A value; main thread only.
class DepthText {
    struct Layout;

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
    // Draws as draw does, for a caller drawing many texts within one save
    // and restore of its own: the painter is left in this text's face and
    // colour with text antialiasing on, and only what differs is set. The
    // antialiasing hint stays as it is (the glyphs are drawn from the
    // engine's cache either way).
    void paint(QPainter& painter, const QRectF& box) const;

    // The measured sizes and layouts of the texts a row build made lately:
    // a text of the same words in the same face as one of them takes its
    // layout, so rows made again from the same values measure and lay out
    // nothing anew. Bounded: the texts of about two full tables.
    class Layouts {
    public:
        void share(DepthText& text);

    private:
        struct Made {
            QFont font;
            std::shared_ptr<DepthText::Layout> layout;
        };
        struct KeyHash {
            std::size_t operator()(const QString& text) const noexcept;
        };
        using Generation = std::unordered_map<QString, std::vector<Made>, KeyHash>;
        static constexpr std::size_t generationSize = 4096;
        // Found in either, kept in the newer; a full newer becomes the older.
        Generation newer_;
        Generation older_;
    };

private:
    QString text_;
    QFont font_;
    QColor color_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    // What depends on the words and the face alone.
    struct Layout {
        QSizeF size{-1, -1};
        // The laid-out text, made at the first drawing; none before (an
        // empty one would allocate only to be replaced).
        std::optional<QStaticText> staticText;
        // The words cut at their tail for a box too narrow for them: the
        // box's width, the cut words, their width and their layout (made at
        // their first drawing). Kept for the last few widths: a header's or
        // strip's boxes keep theirs from one paint to the next, and the
        // same words may stand in columns of several widths (a price and an
        // average price).
        struct Cut {
            double boxWidth = -1;
            QString words;
            double width = 0;
            std::optional<QStaticText> text;
        };
        static constexpr std::size_t keptCuts = 4;
        // The newest last.
        std::vector<Cut> cuts;
    };
    Layout& layout() const;
    // Draws laid-out words of the given width into the box as aligned.
    void drawAligned(QPainter& painter, const QRectF& box, const QStaticText& text, double width) const;
    mutable std::shared_ptr<Layout> layout_;
};

} // namespace quantelo
