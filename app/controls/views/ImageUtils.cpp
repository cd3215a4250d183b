#include "controls/views/ImageUtils.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <limits>

namespace quantelo {

QImage tintedImage(const QImage& image, const QColor& color) {
    if (image.isNull()) {
        return {};
    }
    QImage copy = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&copy);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), copy.deviceIndependentSize()), color);
    painter.end();
    return copy;
}

std::optional<QString> pngBase64String(const QImage& image) {
    const QSizeF size = image.deviceIndependentSize();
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
