/*
 * Paints the password-family look in one routine that takes colours and frame radius as data, so
 * its callers differ only in the look they pass. The clip comes first, then the background, its
 * outline, the frame border and the title on top.
 */
#include "controls/buttons/PasswordButton.h"

#include <QPainter>
#include <QPainterPath>

namespace quantelo {

bool passwordFamilyPressed(const QLButton& button) {
    return (button.isDown() && button.buttonType() == QLButtonType::button) ||
           (button.isChecked() && button.buttonType() == QLButtonType::checkBox);
}

void drawPasswordFamilyButton(QLButton& button, QPainter& painter, const PasswordFamilyLook& look) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = button.rect();
    QPainterPath frame;
    frame.addRoundedRect(bounds, look.frameRadius, look.frameRadius);
    // Cuts the background's small corners down to the frame's radius, and holds until the restore.
    painter.setClipPath(frame);

    QRectF outline = bounds;
    if (button.hasBorder) {
        outline.adjust(0.4, 0.4, -0.4, -0.4);
    }
    // Used only while below half of each side: with a border, a height of 2 leaves 1.2, half is
    // 0.6, and the radius drops to 0.
    const double radius = 1.0 < outline.width() / 2 && 1.0 < outline.height() / 2 ? 1.0 : 0.0;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(outline, radius, radius);
    painter.fillPath(path, look.fill);
    if (look.stroke.isValid()) {
        painter.strokePath(path, QPen(look.stroke, 1));
    }
    if (look.frameBorder.isValid()) {
        QPainterPath border;
        // Half a pixel in, the 1-wide pen stays within the clip instead of losing its outer half.
        border.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), look.frameRadius, look.frameRadius);
        painter.strokePath(border, QPen(look.frameBorder, 1));
    }

    const double titleHeight = QFontMetricsF(button.font()).height();
    // Grows outward to whole pixels: a 15-high font in a height of 30 gives 7.5 to 22.5, which
    // becomes 7 to 23.
    const QRectF titleArea =
        QRectF(bounds.x(), bounds.y() + (bounds.height() - titleHeight) / 2, bounds.width(), titleHeight)
            .toAlignedRect();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(button.font());
    painter.setPen(look.title);
    painter.drawText(titleArea, Qt::AlignCenter, button.text());
    painter.restore();
}

void PasswordButton::drawButton(QPainter& painter) {
    setTitleColor(Qt::white);
    drawPasswordFamilyButton(*this, painter,
                             {2.0, highlightedBackgroundColor, Qt::white, QColor(), QColor()});
}

} // namespace quantelo
