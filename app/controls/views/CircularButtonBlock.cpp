/*
 * Paints a round button and keeps the square it covered, which click later tests. draw does not
 * consult isVisible; only click does, so a square left from an earlier drawing gives no hits while
 * the button is hidden.
 */
#include "controls/views/CircularButtonBlock.h"

#include <QPainter>

#include <utility>

namespace quantelo {

CircularButtonBlock::CircularButtonBlock(std::optional<QColor> bkgColor, std::optional<QColor> borderColor,
                                         QImage icon, std::function<bool()> isVisible,
                                         std::function<bool()> tapAction, double size)
    : bkgColor(std::move(bkgColor)), borderColor(std::move(borderColor)), icon(std::move(icon)), size(size),
      tapAction(std::move(tapAction)), isVisible(std::move(isVisible)) {}

QRectF CircularButtonBlock::iconRect(QSizeF iconSize, QPointF centre) {
    return {centre.x() - iconSize.width() / 2, centre.y() - iconSize.height() / 2, iconSize.width(),
            iconSize.height()};
}

QRectF CircularButtonBlock::draw(QPainter& painter, QPointF centre) {
    const double radius = size / 2;
    const QRectF square(centre.x() - radius, centre.y() - radius, size, size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(bkgColor.value_or(QColor(Qt::transparent)));
    QPen pen(borderColor.value_or(QColor(Qt::transparent)));
    pen.setWidthF(1.0);
    painter.setPen(pen);
    painter.drawEllipse(square);
    if (!icon.isNull()) {
        // The size in points, not pixels: a 32-pixel icon with a device pixel ratio of 2 is
        // centred as 16 wide.
        const QSizeF iconSize = icon.deviceIndependentSize();
        painter.drawImage(iconRect(iconSize, centre), icon);
    }
    painter.restore();
    rect = square;
    return square;
}

bool CircularButtonBlock::click(QPointF point) const {
    // The whole square takes clicks, corners included: size 20 centred on (50, 50) covers 40 to
    // 60, so (41, 41) hits although it lies outside the circle.
    if (!isVisible || !isVisible() || !rect || !rect->contains(point)) {
        return false;
    }
    return tapAction ? tapAction() : false;
}

} // namespace quantelo
