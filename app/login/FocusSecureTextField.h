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

    // Sets the text (QLineEdit's, which it hides) after overwriting what the
    // field held of the former one in place: its characters, and the typed
    // characters its undo history keeps (each edit's characters, up to the
    // field's maximum length of them). Copies of the former text handed out
    // share its characters and read blanks from then on; a deep copy is its
    // holder's to wipe.
    void setText(const QString& text);
    // The same as setText with no text (QLineEdit's clear keeps the removed
    // characters in the undo history).
    void clear();
    // Empties the field, overwriting what it held.
    void wipe();

private:
    void focusTextFieldDidActivate() override;
    void focusTextFieldDidEndEditing() override;
    void focusTextFieldTextDidChange() override;

    void overwriteHeld(const QString& held);
    // Overwrites the block of characters the text owns, wherever its edits
    // left the characters in it; a text of static characters is left as it is.
    static void overwriteCharacters(const QString& text);

    WeakDelegate<FocusSecureTextFieldDelegate> secureDelegate_;
    // At least as many undo steps as the edits since the last wipe made: each
    // edit keeps a step per character it removed or inserted, and two more.
    qsizetype editedSteps_ = 0;
    qsizetype longestText_ = 0;
};

} // namespace quantelo
