#pragma once

#include "controls/buttons/QLButton.h"

namespace quantelo {

// The cancel button of the password recovery form: the plain button colours,
// the pressed colour while held; it looks the same enabled or not.
class CancelRecoveryButton : public QLButton {
    Q_OBJECT
public:
    using QLButton::QLButton;

    void drawButton(QPainter& painter) override;
};

} // namespace quantelo
