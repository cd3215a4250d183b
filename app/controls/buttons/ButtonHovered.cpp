/*
 * Swaps the picture, background and tint of a button as the pointer comes and goes. Enter, leave
 * and enabled-state events choose one of four optional tints, and applyTint() writes it into the
 * title colours and image() of the styled button. Painting in the image-only style reads baseImage
 * and hoveredImage instead, which adoptImages() fills from the button's two pictures.
 */
#include "controls/buttons/ButtonHovered.h"

#include "controls/views/ImageUtils.h"
#include "theme/Colors.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

namespace quantelo {

ButtonHovered::ButtonHovered(QWidget* parent) : QLButton(parent) {
    cornerRadius = 0;
    ButtonHovered::applyStyle();
}

void ButtonHovered::applyStyle() {
    QLButton::applyStyle();
    // No bezel: the styled button's fills and outlines are clear.
    backgroundColor = Qt::transparent;
    backgroundFocusedColor = Qt::transparent;
    disabledBackground = Qt::transparent;
    borderColor = Qt::transparent;
    borderFocusedColor = Qt::transparent;
    disabledBorder = Qt::transparent;
    lineColor = Colors::shared().dragButtonLineColor();
    // A new theme's title colour gives way to the tint in force.
    applyHoverTint();
}

// Copies the pictures as they are now, so a later setImage() or tint reaches the drawn pair only
// after another call.
void ButtonHovered::adoptImages() {
    baseImage = image();
    hoveredImage = alternateImage();
    update();
}

void ButtonHovered::mouseEntered() {
    isHovered_ = true;
    applyHoverTint();
    update();
}

void ButtonHovered::mouseExited() {
    isHovered_ = false;
    applyHoverTint();
    update();
}

void ButtonHovered::enterEvent(QEnterEvent* event) {
    QLButton::enterEvent(event);
    // The base handler has already run, so the hover tint is the last word on the colours.
    mouseEntered();
}

void ButtonHovered::leaveEvent(QEvent* event) {
    QLButton::leaveEvent(event);
    mouseExited();
}

void ButtonHovered::changeEvent(QEvent* event) {
    QLButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        applyEnabledTint();
    }
}

void ButtonHovered::applyEnabledTint() { applyTint(isEnabled() ? enabledTintColor : disabledTintColor); }

void ButtonHovered::applyHoverTint() {
    if (isHovered_) {
        applyTint(isEnabled() ? hoveredTintColor : disabledHoveredTintColor);
    } else {
        applyEnabledTint();
    }
}

void ButtonHovered::applyTint(const std::optional<QColor>& color) {
    if (!color) {
        // An unset tint leaves the colours of the previous state in place; nothing is reset to an
        // untinted look.
        return;
    }
    buttonTextColor = *color;
    disabledTextColor = *color;
    // The disabled title is built ahead of painting, so it has to be rebuilt once its colour
    // changes.
    updateDisabledAttributedString();
    if (!image().isNull()) {
        setImage(tintedImage(image(), *color));
    }
    update();
}

QPointF ButtonHovered::shownImageOrigin() const {
    const QImage& image = shownImage();
    const QSizeF size = image.deviceIndependentSize();
    double shift = 0;
    if (leftBorder != rightBorder) {
        // Centres the image in what a single side line leaves free. At width 24 with an image 16
        // wide, leftBorder gives x = 1 + 4 = 5 and rightBorder gives 3.
        shift = leftBorder ? 1.0 : -1.0;
    }
    return QPointF(shift + (width() - size.width()) * 0.5, (height() - size.height()) * 0.5);
}

void ButtonHovered::drawImage(QPainter& painter, const QImage& image, const QPointF& topLeft) {
    // The size is in logical units: a picture 32 pixels wide with a device pixel ratio of 2 is
    // drawn 16 wide.
    painter.drawImage(QRectF(topLeft, image.deviceIndependentSize()), image);
}

void ButtonHovered::drawButton(QPainter& painter) {
    if (buttonStyle == ButtonHoveredStyle::simple) {
        QLButton::drawButton(painter);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QPainterPath shape;
    shape.addRoundedRect(bounds, cornerRadius, cornerRadius);
    painter.fillPath(shape, isHovered_ ? backgroundColorHovered : backgroundColor);
    if (const QImage& image = shownImage(); !image.isNull()) {
        drawImage(painter, image, shownImageOrigin());
    }
    // Smoothing is only for the rounded fill and the image; the straight side lines stay sharp
    // without it.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPen pen(lineColor, lineWidth);
    if (leftBorder) {
        painter.setPen(pen);
        // The pen is centred on the edge, so half the line falls outside the widget and is
        // clipped: the default lineWidth of 2 shows about 1.
        painter.drawLine(QPointF(bounds.left(), bounds.top()), QPointF(bounds.left(), bounds.bottom()));
    }
    if (rightBorder) {
        painter.setPen(pen);
        painter.drawLine(QPointF(bounds.right(), bounds.top()), QPointF(bounds.right(), bounds.bottom()));
    }
    painter.restore();
}

} // namespace quantelo
