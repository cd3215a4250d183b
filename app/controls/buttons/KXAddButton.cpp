/*
 * Paints a fixed-size square button with a fill, a frame and a centred add picture. applyStyle()
 * caches the theme's colours and picture, and drawButton() uses only those, so a change of theme
 * shows once applyStyle() has run again.
 */
#include "controls/buttons/KXAddButton.h"

#include "platform/NamedImage.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quantelo {

KXAddButton::KXAddButton(QWidget* parent) : QLButton(parent) {
    setFixedSize(side, side);
    // Needed here because the colours and the picture have no values until a style is applied.
    KXAddButton::applyStyle();
}

void KXAddButton::applyStyle() {
    QLButton::applyStyle();
    const Colors& colors = Colors::shared();
    addSymbolButtonBackgroundColor = colors.addSymbolButtonBackgroundColor();
    addSymbolButtonBackgroundHighlightedColor = colors.addSymbolButtonBackgroundHighlightedColor();
    frameColor = colors.ecStrokeDefaultColor();
    setImage(namedImage(currentColorTheme() == ColorTheme::dark ? QStringLiteral("addListButtonDark")
                                                                : QStringLiteral("addListIcon")));
    update();
}

void KXAddButton::drawButton(QPainter& painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const QRectF fill = hasBorder ? bounds.adjusted(0.4, 0.4, -0.4, -0.4) : bounds;
    // Drops the rounding when half of either side is 1 or less: a fill 2 wide gets square corners,
    // one 20 by 20 a radius of 1.
    const double radius = (fill.width() / 2 <= 1.0 || fill.height() / 2 <= 1.0) ? 0.0 : 1.0;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(fill, radius, radius);
    painter.fillPath(path,
                     isDown() ? addSymbolButtonBackgroundHighlightedColor : addSymbolButtonBackgroundColor);
    QPainterPath frame;
    // The half-pixel inset puts the 1-wide stroke on whole pixels, and stroking after the fill
    // keeps the frame on top.
    frame.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 4.0, 4.0);
    painter.strokePath(frame, QPen(frameColor, 1.0));
    if (!image().isNull()) {
        const QSizeF size = image().deviceIndependentSize();
        const double x = (bounds.width() - size.width()) * 0.5;
        // Only y is cut to a whole number: a height of 24 with an image 15 high gives 4 rather
        // than 4.5, while x may stay fractional.
        const double y = std::trunc((bounds.height() - size.height()) * 0.5);
        painter.drawImage(QRectF(QPointF(x, y), size), image());
    }
    painter.restore();
}

} // namespace quantelo
