/*
 * Lets the pop-up paint itself, then strokes a rounded outline and the stripe line on top. Both
 * shapes come from const methods that compute them from the current size and arrow type, so
 * nothing has to be refreshed on a resize.
 */
#include "controls/buttons/AlternativePopUpButton.h"

#include "theme/Colors.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>

namespace quantelo {

AlternativePopUpButton::AlternativePopUpButton(QWidget* parent) : KXPopUpButton(parent) {}

QRectF AlternativePopUpButton::outlineRect() const { return QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5); }

QLineF AlternativePopUpButton::stripeLine() const {
    if (arrowType == KXPopUpButtonArrowType::none) {
        return {};
    }
    const QRectF outline = outlineRect();
    // Measured from the inset outline: at width 100 with a stripe of 20 the line stands at 79.5.
    const double x = outline.right() - stripeButtonWidth;
    return QLineF(x, outline.top(), x, outline.bottom());
}

void AlternativePopUpButton::paintEvent(QPaintEvent* event) {
    KXPopUpButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = Colors::shared().connectionBorderColor();
    QPainterPath outline;
    outline.addRoundedRect(outlineRect(), 3.0, 3.0);
    painter.strokePath(outline, QPen(color, 0.8));
    // A line without length counts as null, which is how stripeLine() says there is no arrow.
    if (const QLineF line = stripeLine(); !line.isNull()) {
        painter.setPen(QPen(color, 1.0));
        painter.drawLine(line);
    }
}

} // namespace quantelo
