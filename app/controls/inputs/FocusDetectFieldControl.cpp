#include "controls/inputs/FocusDetectFieldControl.h"

#include <QEvent>

namespace quantelo {

FocusDetectFieldControl::FocusDetectFieldControl(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::returnPressed, this, [this] { reportEnd(); });
}

void FocusDetectFieldControl::reportFocus() {
    if (FocusDetectFieldDelegate* delegate = focusDelegate_.get()) {
        delegate->fieldDidGainFocus(*this);
    }
}

// A click asks for the focus: the owner hears of it whether the field takes
// the focus or not (a field that refuses it, disabled or read-only, too).
bool FocusDetectFieldControl::event(QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && focusPolicy() == Qt::NoFocus) {
        reportFocus();
    }
    return QLineEdit::event(event);
}

void FocusDetectFieldControl::reportEnd() {
    if (FocusDetectFieldDelegate* delegate = focusDelegate_.get()) {
        delegate->fieldDidLoseFocus(*this);
    }
}

void FocusDetectFieldControl::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    reportEnd();
}

void FocusDetectFieldControl::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    reportFocus();
}

} // namespace quantelo
