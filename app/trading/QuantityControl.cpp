#include "trading/QuantityControl.h"

namespace quantelo {

QuantityControl::QuantityControl(QWidget* parent) : LeftRightButtonNumericControl(parent) {
    leftRightButtonTextEdit->useLeftButton = false;
    leftRightButtonTextEdit->useRightButton = false;
    leftRightButtonTextEdit->updateLayout();
}

void QuantityControl::increment() {
    const Decimal next = value + step;
    if (!(maxValue < next)) {
        setValue(next);
        if (LeftRightButtonNumericControlDelegate* owner = valueDelegate()) {
            owner->numericControlValueChanged(*this, value);
        }
    }
    clearError();
}

void QuantityControl::decrement() {
    const Decimal next = value - step;
    if (!(next < minValue())) {
        setValue(next);
        if (LeftRightButtonNumericControlDelegate* owner = valueDelegate()) {
            owner->numericControlValueChanged(*this, value);
        }
    }
    clearError();
}

void QuantityControl::leftButtonClicked() {
    if (auto* owner = valueDelegate()) {
        owner->numericControlLeftButtonToggled(leftRightButtonTextEdit->leftButtonIsChecked);
    }
}

} // namespace quantelo
