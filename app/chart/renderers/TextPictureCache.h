#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

class QPainter;

namespace quantelo {

// Texts a renderer draws again and again over a plain opaque background
// (an info window's captions and repeating values), kept as small
// pictures: the pixels `QPainter::drawText` gives the text over that
// background. A text drawn the same way (font, pen, hints, rectangle size
// and place within a pixel, flags, resolution) in two frames in a row gets
// a picture, and is copied from it from then on where
// every pixel it would touch holds exactly the background; anywhere else,
// and for any painter that does not write straight into an
// ARGB32-premultiplied image (transform, clip, opacity, composition), the
// text is drawn as before. The copy is the same pixels the text would
// have given there. Main thread only, as the renderers.
class TextPictureCache {
public:
    // As painter.drawText(rect, flags, text) with the painter's font and
    // pen, over a rectangle whose touched pixels are expected to hold
    // `background`.
    void drawText(QPainter& painter, const QRect& rect, int flags, const QString& text,
                  const QColor& background);
    // The same for a rectangle at fractions: the picture is kept for its
    // size and its place within its first pixel.
    void drawText(QPainter& painter, const QRectF& rect, int flags, const QString& text,
                  const QColor& background);
    // A new frame begins (a paint of the renderer that keeps the texts).
    void nextFrame();
    void clear();
    // The texts kept (pictures and texts seen once).
    std::size_t size() const { return count_; }
    // Pictures made and texts copied from one (for tests).
    int madeCount = 0;
    int copiedCount = 0;

private:
    struct Picture {
        QFont font;
        QRgb pen = 0;
        QRgb background = 0;
        QSizeF size;
        QPointF within;
        int flags = 0;
        int hints = 0;
        int direction = 0;
        int dotsX = 0;
        int dotsY = 0;
        // Null until the text is drawn in a second frame in a row; the
        // pixels the text touches (`box`, from the rectangle's first pixel,
        // in or around the rectangle) over the background.
        QImage image;
        QRect box;
        bool made = false;
        // Drawn every time (the text reaches far out of its rectangle).
        bool straight = false;
        std::uint64_t lastFrame = 0;
    };
    bool matches(const Picture& picture, const QPainter& painter, const QImage& device, const QSizeF& size,
                 const QPointF& within, int flags, QRgb background) const;
    void make(Picture& picture, const QPainter& painter, const QString& text) const;
    void sweep();

    QHash<QString, std::vector<Picture>> pictures_;
    std::size_t count_ = 0;
    std::uint64_t frame_ = 0;
};

} // namespace quantelo
