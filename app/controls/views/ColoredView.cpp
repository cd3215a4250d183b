/*
 * Paints a fill and an optional inner border, and keeps Qt's opaque-paint attribute in step with
 * that fill. Whatever changes the colour or the corner radius calls followFill before update. The
 * two own flags record which colours an owner has set, and a palette change reloads only the
 * others.
 */
#include "controls/views/ColoredView.h"

#include "theme/Colors.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace quantelo {

ColoredView::ColoredView(QWidget* parent)
    : QWidget(parent), backgroundColor_(Colors::shared().tableBackgroundColor()),
      borderedColor_(Colors::shared().borderColor()) {}

void ColoredView::setBackgroundColor(const QColor& color) {
    backgroundColor_ = color;
    ownBackground_ = true;
    followFill();
    update();
}

void ColoredView::setOpaqueWhenSolid(bool on) {
    opaqueWhenSolid_ = on;
    followFill();
}

// With the attribute set Qt does not clear the area before painting, so it may be on only while
// the fill covers every pixel. Colour alpha 255 with radius 0 turns it on; radius 8 or alpha 200
// turns it off.
void ColoredView::followFill() {
    // An opaque kind keeps the attribute it set itself.
    if (!isOpaque()) {
        setAttribute(Qt::WA_OpaquePaintEvent, opaqueWhenSolid_ && fillsSolid());
    }
}

void ColoredView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && (!ownBackground_ || !ownBorder_)) {
        if (!ownBackground_) {
            backgroundColor_ = Colors::shared().tableBackgroundColor();
        }
        if (!ownBorder_) {
            borderedColor_ = Colors::shared().borderColor();
        }
        // The theme's new colour may differ in transparency, so the attribute is worked out again.
        followFill();
        update();
    }
}

void ColoredView::setIsBordered(bool bordered) {
    isBordered_ = bordered;
    update();
}

void ColoredView::setBorderedColor(const QColor& color) {
    borderedColor_ = color;
    ownBorder_ = true;
    update();
}

void ColoredView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const double radius = cornerRadiusForPainting();
    if (radius > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
    }
    const QRectF bounds = rect();
    QPainterPath fill;
    fill.addRoundedRect(bounds, radius, radius);
    painter.fillPath(fill, backgroundColor_);
    if (isBordered_) {
        // A one-pixel line on the inside of the bounds.
        QPainterPath border;
        border.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.setPen(QPen(borderedColor_, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(border);
    }
}

OpaqueColoredView::OpaqueColoredView(QWidget* parent) : ColoredView(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

RoundedColoredView::RoundedColoredView(QWidget* parent) : ColoredView(parent) {}

void RoundedColoredView::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    // Rounded corners leave pixels unpainted, so a radius above 0 has to drop the attribute, and
    // going back to 0 may restore it.
    followFill();
    update();
}

} // namespace quantelo
