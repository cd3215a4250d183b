/*
 * Recolours pictures and converts them to and from Base64 PNG text. Recolouring works on a
 * converted copy and leaves the source alone; TintedGlyph keeps the last result of tintedImage so
 * that repeated paints in one colour reuse it. The PNG functions report failure through an empty
 * optional.
 */
#include "controls/views/ImageUtils.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

namespace quantelo {

QImage tintedImage(const QImage& image, const QColor& color) {
    if (image.isNull()) {
        return {};
    }
    // SourceIn weighs the colour by the alpha already there, so the copy needs an alpha channel;
    // an opaque source becomes one solid block.
    QImage copy = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&copy);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The painter counts in device-independent units: a 40x40 image at ratio 2 is covered by a
    // 20x20 rectangle.
    painter.fillRect(QRectF(QPointF(0, 0), copy.deviceIndependentSize()), color);
    painter.end();
    return copy;
}

QImage twoToneImage(const QImage& image, const QColor& fill, const QColor& mark) {
    if (image.isNull()) {
        return {};
    }
    // Colour channels are not multiplied by alpha in this format, so a translucent pixel can be
    // compared with an opaque one.
    QImage copy = image.convertToFormat(QImage::Format_ARGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < copy.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(copy.constScanLine(y));
        for (int x = 0; x < copy.width(); ++x) {
            // Faint edge pixels get no vote on the two colours, though they are recoloured below.
            if (qAlpha(line[x]) >= 200) {
                ++counts[line[x]];
            }
        }
    }
    // Without a single pixel of alpha 200 or more there is no fill to find, and the colours stay
    // as they are.
    if (counts.empty()) {
        return copy;
    }
    const QRgb from = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                          return a.second < b.second;
                      })->first;
    const auto distance = [](QRgb a, QRgb b) {
        const int red = qRed(a) - qRed(b);
        const int green = qGreen(a) - qGreen(b);
        const int blue = qBlue(a) - qBlue(b);
        return red * red + green * green + blue * blue;
    };
    // Starting at the fill means a picture of one colour ends with a span of 0, and every pixel
    // then takes the new fill.
    QRgb to = from;
    for (const auto& [rgb, count] : counts) {
        if (distance(rgb, from) > distance(to, from)) {
            to = rgb;
        }
    }
    const double span = distance(to, from);
    for (int y = 0; y < copy.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x) {
            const QRgb pixel = line[x];
            double at = 0;
            if (span > 0) {
                // Where the pixel lies on the line from the fill to the mark.
                at = ((qRed(pixel) - qRed(from)) * (qRed(to) - qRed(from)) +
                      (qGreen(pixel) - qGreen(from)) * (qGreen(to) - qGreen(from)) +
                      (qBlue(pixel) - qBlue(from)) * (qBlue(to) - qBlue(from))) /
                     span;
                // With a black fill and a white mark, a grey of 51 lies at 0.2; new reds of 0 and
                // 200 then mix to 40. Colours beyond either end are held to it.
                at = std::clamp(at, 0.0, 1.0);
            }
            const auto mix = [at](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * at)); };
            line[x] = qRgba(mix(fill.red(), mark.red()), mix(fill.green(), mark.green()),
                            mix(fill.blue(), mark.blue()), qAlpha(pixel));
        }
    }
    return copy;
}

const QImage& TintedGlyph::in(const QColor& color) const {
    // The flag is needed because 0 is itself a valid colour value, transparent black. The returned
    // reference shows the new tint after a call with another colour.
    if (!made_ || tint_ != color.rgba()) {
        tinted_ = tintedImage(glyph_, color);
        tint_ = color.rgba();
        made_ = true;
    }
    return tinted_;
}

std::optional<QString> pngBase64String(const QImage& image) {
    const QSizeF size = image.deviceIndependentSize();
    // Four bytes a pixel keep the bitmap's data below the int maximum; the checks run before the
    // sizes are cast to int.
    const double limit = std::numeric_limits<int>::max() / 4.0;
    const bool drawable = !image.isNull() && std::isfinite(size.width()) && std::isfinite(size.height()) &&
                          size.width() >= 1 && size.height() >= 1 && size.width() * size.height() < limit;
    QImage bitmap;
    if (drawable) {
        bitmap = QImage(static_cast<int>(size.width()), static_cast<int>(size.height()),
                        QImage::Format_ARGB32_Premultiplied);
    }
    if (bitmap.isNull()) {
        std::fprintf(stderr, "Couldn't create bitmap representation\n");
        return std::nullopt;
    }
    // A new QImage holds uninitialised memory, which would show through the transparent parts.
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QRectF(QPointF(0, 0), size), image);
    painter.end();

    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!bitmap.save(&buffer, "PNG")) {
        std::fprintf(stderr, "Couldn't create PNG\n");
        return std::nullopt;
    }
    return QString::fromLatin1(data.toBase64());
}

std::optional<QImage> imageFromPngBase64(QStringView text) {
    QByteArray base64 = text.toLatin1();
    // Decoding stops at any character outside the alphabet, so these three are removed first; a
    // tab still makes it fail.
    base64.replace('\n', QByteArray()).replace('\r', QByteArray()).replace(' ', QByteArray());
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    QImage image;
    if (!decoded || decoded.decoded.isEmpty() || !image.loadFromData(decoded.decoded, "PNG")) {
        std::fprintf(stderr, "Couldn't read PNG from Base64 text\n");
        return std::nullopt;
    }
    return image;
}

} // namespace quantelo
