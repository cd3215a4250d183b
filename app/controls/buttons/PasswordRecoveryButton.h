#pragma once

#include "controls/buttons/QLButton.h"

namespace quantelo {

// The recover button of the password recovery form: filled with the hyperlink
// colour (the pressed colour while held), a faded look while disabled.
class PasswordRecoveryButton : public QLButton {
    Q_OBJECT
public:
    using QLButton::QLButton;

    void drawButton(QPainter& painter) override;
};

} // namespace quantelo
