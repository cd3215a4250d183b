#include "platform/SvgImageRenderer.h"

#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace quantelo {

std::optional<QImage> SvgImageRenderer::render(const SVGNode& node, QSize size, qreal scale, QString* error) {
    auto fail = [error](const QString& reason) -> std::optional<QImage> {
        if (error != nullptr) {
            *error = reason;
        }
        return std::nullopt;
    };
    if (size.isEmpty()) {
        return fail(QStringLiteral("The image size is empty."));
    }
    const qreal factor = scale > 0 ? scale : 1.0;
    const QSize pixels(static_cast<int>(std::ceil(size.width() * factor)),
                       static_cast<int>(std::ceil(size.height() * factor)));
    QSvgRenderer renderer(QByteArray::fromStdString(node.source()));
    if (!renderer.isValid()) {
        return fail(QStringLiteral("The SVG document cannot be rendered."));
    }
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return fail(QStringLiteral("The image is too large."));
    }
    image.setDevicePixelRatio(factor);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

std::optional<QImage> svgImageFromNode(const SVGNode& node, QString* error) {
    QSize size(24, 24);
    if (const auto& box = node.boundingBox()) {
        size = QSize(static_cast<int>(std::ceil(box->width)), static_cast<int>(std::ceil(box->height)));
    }
    return SvgImageRenderer::render(node, size, 0, error);
}

} // namespace quantelo
