#pragma once

#include "controls/WeakDelegate.h"
#include "controls/inputs/FocusTextField.h"
#include "controls/inputs/FocusTextFieldDelegate.h"

namespace quantelo {

class FocusSecureTextField;

// The owner of a password field (held weakly).
class FocusSecureTextFieldDelegate {
public:
    virtual ~FocusSecureTextFieldDelegate() = default;
    // The field took the focus, began editing or its text changed.
    virtual void focusSecureTextFieldDidFocus(FocusSecureTextField& field) = 0;
    // Editing ended by Tab, Backtab or another move away (not by Return).
    virtual void focusSecureTextFieldDidEndEditing(FocusSecureTextField& field) = 0;
    // The text changed; sent after focusSecureTextFieldDidFocus.
    virtual void focusSecureTextFieldDidChangeText(FocusSecureTextField& field) = 0;
};

// The password input of the login screens: the framed field of FocusTextField
// (four looks, the same frame and text layout) whose characters are always
// shown masked. It offers no way to reveal them, and the masked text cannot be
// copied or dragged out. Main thread only.
class FocusSecureTextField : public FocusTextField, public FocusTextFieldDelegate {
    Q_OBJECT
public:
    explicit FocusSecureTextField(QWidget* parent = nullptr);

    // `delegate` must implement FocusSecureTextFieldDelegate; nullptr unsets it.
    void setSecureDelegate(QObject* delegate) { secureDelegate_.reset(delegate); }

private:
    void focusTextFieldDidActivate() override;
    void focusTextFieldDidEndEditing() override;
    void focusTextFieldTextDidChange() override;

    WeakDelegate<FocusSecureTextFieldDelegate> secureDelegate_;
};

} // namespace quantelo
