#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

namespace quantelo {

// A copy of the image painted in one colour: every pixel takes the colour and
// keeps its own alpha, so a template icon comes out in a palette colour. The
// source is not changed; a null image gives a null image.
QImage tintedImage(const QImage& image, const QColor& color);

// A copy of a picture of a mark on a fill (an "i" in a disc, a box's frame
// round its face) with the fill and the mark in the given colours: the fill
// is the colour most of its opaque pixels show, the mark the one furthest
// from it; each pixel takes the mix of the new colours its own colour lies
// at between the two, and keeps its alpha. A null image gives a null image.
QImage twoToneImage(const QImage& image, const QColor& fill, const QColor& mark);

// A template picture and its copy in the last colour asked for: a view that
// draws the glyph on every paint in a colour of the theme in force tints it
// again only when that colour changed (after a switch of the theme).
class TintedGlyph {
public:
    TintedGlyph() = default;
    explicit TintedGlyph(QImage glyph) : glyph_(std::move(glyph)) {}

    bool isNull() const { return glyph_.isNull(); }
    // The glyph in the colour; a null glyph gives a null image.
    const QImage& in(const QColor& color) const;

private:
    QImage glyph_;
    mutable QImage tinted_;
    mutable QRgb tint_ = 0;
    mutable bool made_ = false;
};

// The image as PNG data in Base64 text without line breaks, drawn into a
// 32-bit bitmap of the image's size in device-independent pixels (truncated).
// Nothing, with one console line, when the bitmap or the PNG cannot be made.
std::optional<QString> pngBase64String(const QImage& image);

// The image of a Base64 text of PNG data (line breaks and spaces allowed).
// Nothing, with one console line, when the text is not Base64 or not a PNG.
std::optional<QImage> imageFromPngBase64(QStringView text);

} // namespace quantelo
