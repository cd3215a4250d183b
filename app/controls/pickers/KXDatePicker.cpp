#include "controls/pickers/KXDatePicker.h"

namespace quantelo {

KXDatePicker::KXDatePicker(QWidget* parent) : QDateTimeEdit(parent) {}

bool KXDatePicker::becomeFirstResponder() {
    asking_ = true;
    setFocus(Qt::OtherFocusReason);
    asking_ = false;
    const bool answer = hasFocus();
    gained();
    return answer;
}

bool KXDatePicker::resignFirstResponder() {
    asking_ = true;
    clearFocus();
    asking_ = false;
    const bool answer = !hasFocus();
    lost();
    return answer;
}

void KXDatePicker::focusInEvent(QFocusEvent* event) {
    QDateTimeEdit::focusInEvent(event);
    if (!asking_) {
        gained();
    }
}

void KXDatePicker::focusOutEvent(QFocusEvent* event) {
    QDateTimeEdit::focusOutEvent(event);
    if (!asking_) {
        lost();
    }
}

void KXDatePicker::gained() {
    if (auto* owner = pickerDelegate_.get()) {
        owner->datePickerDidGainFocus(*this);
    }
    isInFocus = true;
}

void KXDatePicker::lost() {
    if (auto* owner = pickerDelegate_.get()) {
        owner->datePickerDidLoseFocus(*this);
    }
    isInFocus = false;
}

} // namespace quantelo
