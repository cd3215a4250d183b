#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringView>

#include <optional>

namespace quantelo {

// A copy of the image painted in one colour: every pixel takes the colour and
// keeps its own alpha, so a template icon comes out in a palette colour. The
// source is not changed; a null image gives a null image.
QImage tintedImage(const QImage& image, const QColor& color);

// The image as PNG data in Base64 text without line breaks, drawn into a
// 32-bit bitmap of the image's size in device-independent pixels (truncated).
// Nothing, with one console line, when the bitmap or the PNG cannot be made.
std::optional<QString> pngBase64String(const QImage& image);

// The image of a Base64 text of PNG data (line breaks and spaces allowed).
// Nothing, with one console line, when the text is not Base64 or not a PNG.
std::optional<QImage> imageFromPngBase64(QStringView text);

} // namespace quantelo
