#include "chart/tools/KeptStrokeLayer.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace quantelo {

bool KeptStrokeLayer::Key::operator==(const Key& other) const {
    return antialiased == other.antialiased && deviceSize == other.deviceSize &&
           transform == other.transform && pen == other.pen && lines == other.lines;
}

void KeptStrokeLayer::clear() {
    image_ = QImage();
    last_ = Key();
    haveLast_ = false;
}

void KeptStrokeLayer::strokeLines(QPainter& painter, const std::vector<QLineF>& lines, const QPen& pen) {
    // The painter is left with the pen either way.
    painter.setPen(pen);
    const auto strokeDirectly = [&] { painter.drawLines(lines.data(), static_cast<int>(lines.size())); };
    QPaintDevice* device = painter.device();
    const bool layerable =
        device != nullptr && painter.paintEngine() != nullptr &&
        painter.paintEngine()->type() == QPaintEngine::Raster && device->devType() == QInternal::Image &&
        painter.compositionMode() == QPainter::CompositionMode_SourceOver && painter.opacity() == 1.0;
    if (!layerable || lines.empty()) {
        clear();
        strokeDirectly();
        return;
    }
    // The whole mapping from logical coordinates to the device's pixels,
    // with the scale of a device pixel ratio; an image laid over pixel for
    // pixel needs a whole ratio.
    const qreal ratio = device->devicePixelRatio();
    const QTransform transform = painter.combinedTransform();
    const QSize deviceSize(device->width(), device->height());
    Key key{lines, pen, transform, deviceSize, painter.testRenderHint(QPainter::Antialiasing)};
    if (ratio < 1 || ratio != std::floor(ratio) || !transform.isInvertible()) {
        clear();
        strokeDirectly();
        return;
    }
    if (!haveLast_ || !(key == last_)) {
        // Moving: stroke directly, keep only what was stroked.
        image_ = QImage();
        last_ = std::move(key);
        haveLast_ = true;
        strokeDirectly();
        return;
    }
    if (image_.isNull()) {
        image_ = QImage(deviceSize, QImage::Format_ARGB32_Premultiplied);
        image_.fill(Qt::transparent);
        QPainter layer(&image_);
        layer.setRenderHint(QPainter::Antialiasing, last_.antialiased);
        layer.setWorldTransform(last_.transform);
        layer.setPen(pen);
        layer.drawLines(lines.data(), static_cast<int>(lines.size()));
    }
    // Laid over the device pixel for pixel: the painter's own scale by the
    // ratio undone.
    painter.save();
    painter.setViewTransformEnabled(false);
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    painter.drawImage(QPointF(0, 0), image_);
    painter.restore();
}

} // namespace quantelo
