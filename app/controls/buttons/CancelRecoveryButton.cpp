/*
 * Chooses the fill, title and frame colours from the pressed state and leaves the painting to the
 * drawing routine of the password buttons. Frame and fill share one colour in both states.
 */
#include "controls/buttons/CancelRecoveryButton.h"

#include "controls/buttons/PasswordButton.h"

namespace quantelo {

void CancelRecoveryButton::drawButton(QPainter& painter) {
    PasswordFamilyLook look;
    look.frameRadius = 4.0;
    if (passwordFamilyPressed(*this)) {
        look.fill = highlightedBackgroundColor;
        look.title = Qt::white;
        look.frameBorder = highlightedBackgroundColor;
    } else {
        look.fill = backgroundColor;
        look.title = buttonTextColor;
        look.frameBorder = backgroundColor;
    }
    setTitleColor(look.title);
    drawPasswordFamilyButton(*this, painter, look);
}

} // namespace quantelo
