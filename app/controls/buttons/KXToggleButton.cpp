/*
 * Feeds the base button's image and alternate image from four stored pictures: the pointer's place
 * picks a pair, the checked state picks within it. Move and leave events find the crossings of the
 * inset rectangle, and each crossing or setter call runs updateImages before the next paint.
 */
#include "controls/buttons/KXToggleButton.h"

#include "theme/Colors.h"

#include <QMouseEvent>
#include <QPainter>

namespace quantelo {

KXToggleButton::KXToggleButton(QWidget* parent) : QLButton(parent) {
    setCheckable(true);
    // Without tracking, moves arrive only while a mouse button is held and the hover would go
    // unnoticed.
    setMouseTracking(true);
}

void KXToggleButton::setDefaultImage(const QImage& image) {
    defaultImage_ = image;
    updateImages();
}

void KXToggleButton::setAlternativeImage(const QImage& image) {
    alternativeImage_ = image;
    updateImages();
}

void KXToggleButton::setHoverImage(const QImage& image) {
    hoverImage_ = image;
    updateImages();
}

void KXToggleButton::setAlternativeHoverImage(const QImage& image) {
    alternativeHoverImage_ = image;
    updateImages();
}

void KXToggleButton::updateImages() {
    setImage(isInside_ ? hoverImage_ : defaultImage_);
    setAlternateImage(isInside_ ? alternativeHoverImage_ : alternativeImage_);
}

void KXToggleButton::mouseEntered() {
    isInside_ = true;
    updateImages();
    update();
}

void KXToggleButton::mouseExited() {
    isInside_ = false;
    updateImages();
    update();
}

void KXToggleButton::mouseMoveEvent(QMouseEvent* event) {
    QLButton::mouseMoveEvent(event);
    // In a 30 by 30 button the inner rectangle covers pixels 4 to 25 on both axes, so x = 3 is
    // still outside.
    const bool inside = trackingRect().contains(event->position().toPoint());
    if (inside && !isInside_) {
        mouseEntered();
    } else if (!inside && isInside_) {
        mouseExited();
    }
}

void KXToggleButton::leaveEvent(QEvent* event) {
    QLButton::leaveEvent(event);
    if (isInside_) {
        mouseExited();
    }
}

void KXToggleButton::drawButton(QPainter& painter) {
    painter.save();
    if (isInside_) {
        painter.fillRect(rect(), Colors::shared().closeButtonBackgroundColor());
    }
    const QImage& image = shownImage();
    if (!image.isNull()) {
        // Logical pixels: a 32 by 32 image with a device pixel ratio of 2 is drawn 16 by 16.
        const QSizeF size = image.deviceIndependentSize();
        painter.drawImage(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size),
                          image);
    }
    painter.restore();
}

} // namespace quantelo
