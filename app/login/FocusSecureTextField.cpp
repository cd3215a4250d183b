#include "login/FocusSecureTextField.h"

namespace quantelo {

FocusSecureTextField::FocusSecureTextField(QWidget* parent) : FocusTextField(parent) {
    setEchoMode(QLineEdit::Password);
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    // The field forwards the frame's notices with itself as the argument.
    setFocusDelegate(this);
}

void FocusSecureTextField::focusTextFieldDidActivate() {
    if (FocusSecureTextFieldDelegate* delegate = secureDelegate_.get()) {
        delegate->focusSecureTextFieldDidFocus(*this);
    }
}

void FocusSecureTextField::focusTextFieldDidEndEditing() {
    if (FocusSecureTextFieldDelegate* delegate = secureDelegate_.get()) {
        delegate->focusSecureTextFieldDidEndEditing(*this);
    }
}

void FocusSecureTextField::focusTextFieldTextDidChange() {
    if (FocusSecureTextFieldDelegate* delegate = secureDelegate_.get()) {
        delegate->focusSecureTextFieldDidChangeText(*this);
    }
}

} // namespace quantelo
