/*
 * Chooses fill, title and border colours from the enabled and pressed state at each paint and
 * hands them to the shared password-family drawing.
 */
#include "controls/buttons/PasswordRecoveryButton.h"

#include "controls/buttons/PasswordButton.h"
#include "theme/Colors.h"

namespace quantelo {

namespace {

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

} // namespace

void PasswordRecoveryButton::drawButton(QPainter& painter) {
    const QColor link = Colors::shared().color(ColorEntry::hyperlinkTextColor);
    PasswordFamilyLook look;
    look.frameRadius = 4.0;
    if (isEnabled()) {
        borderColor = link;
        look.fill = passwordFamilyPressed(*this) ? highlightedBackgroundColor : link;
        look.title = withAlpha(Qt::white, 0.9);
        look.frameBorder = link;
        look.stroke = borderColor;
    } else {
        // The stroke stays invalid in this branch, so the faded look has no background outline,
        // only the frame border at a tenth of full opacity.
        look.fill = withAlpha(link, 0.5);
        look.title = withAlpha(Qt::white, 0.5);
        look.frameBorder = withAlpha(link, 0.1);
    }
    setTitleColor(look.title);
    drawPasswordFamilyButton(*this, painter, look);
}

} // namespace quantelo
