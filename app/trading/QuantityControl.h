#pragma once

#include "controls/inputs/LeftRightButtonNumericControl.h"

namespace quantelo {

// The quantity input of the order forms, in its least form: a numeric edit
// stepping by `step` from a lower bound of 0, with the position-sizing
// calculator on its left button when the row asks for it (off by default) and
// no right button. Main thread only.
class QuantityControl : public LeftRightButtonNumericControl {
    Q_OBJECT
public:
    explicit QuantityControl(QWidget* parent = nullptr);

    // One step; a step past a limit is refused.
    void increment() override;
    void decrement() override;
    // The calculator button: reported as pressed, with its new checked state;
    // the edit stays as the row built it (the form rebuilds the row).
    void leftButtonClicked() override;
};

} // namespace quantelo
