#pragma once

#include "controls/buttons/QLButton.h"

namespace quantelo {

// The fixed look of the login form's password-family buttons: a background
// with 1-point corners inside a frame with its own corner radius and border.
struct PasswordFamilyLook {
    double frameRadius = 2.0;
    QColor fill;
    QColor title;
    // The frame's border; none draws no frame border.
    QColor frameBorder;
    // The background's outline, stroked when valid.
    QColor stroke;
};

// Draws a password-family button in `look`: its title centred vertically at
// the height of its font, no image.
void drawPasswordFamilyButton(QLButton& button, QPainter& painter, const PasswordFamilyLook& look);
// Pressed: held down as a button, or on as a check box.
bool passwordFamilyPressed(const QLButton& button);

// The login button of the password form: always filled with the pressed
// colour and a white title, enabled or not.
class PasswordButton : public QLButton {
    Q_OBJECT
public:
    using QLButton::QLButton;

    void drawButton(QPainter& painter) override;
};

} // namespace quantelo
