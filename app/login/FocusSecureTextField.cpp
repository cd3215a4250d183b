#include "login/FocusSecureTextField.h"

#include <QSignalBlocker>

#include <algorithm>

namespace quantelo {

FocusSecureTextField::FocusSecureTextField(QWidget* parent) : FocusTextField(parent) {
    setEchoMode(QLineEdit::Password);
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    // The field forwards the frame's notices with itself as the argument.
    setFocusDelegate(this);
    // An edit removes at most the longest text the field held and inserts at
    // most the text it leaves (textChanged comes before textEdited).
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& now) { longestText_ = std::max(longestText_, now.size()); });
    connect(this, &QLineEdit::textEdited, this, [this](const QString& now) {
        editedSteps_ = std::min<qsizetype>(editedSteps_ + longestText_ + now.size() + 2, maxLength());
    });
}

void FocusSecureTextField::setText(const QString& text) {
    const QString held = this->text();
    // The same characters (the field's own text handed back): nothing goes.
    if (held.isEmpty() || held.constData() == text.constData()) {
        QLineEdit::setText(text);
        return;
    }
    overwriteHeld(held);
    QLineEdit::setText(text);
    // The text went with the notices held back; the change is told once.
    if (text.isEmpty()) {
        Q_EMIT textChanged(text);
    }
}

void FocusSecureTextField::overwriteCharacters(const QString& text) {
    // `text` shares the field's own characters: its whole block is
    // overwritten where it is, the free room before the characters (an edit
    // at the front moves their start forward in place) and after them
    // included. A text that owns no block (static characters) has none.
    const QString::DataPointer& owned = text.data_ptr();
    if (!owned.isMutable()) {
        return;
    }
    auto* start = const_cast<char16_t*>(owned.data()) - owned.freeSpaceAtBegin();
    const qsizetype length = owned.freeSpaceAtBegin() + owned.size + owned.freeSpaceAtEnd();
    volatile char16_t* const characters = start;
    for (qsizetype index = 0; index < length; ++index) {
        characters[index] = u'\0';
    }
}

void FocusSecureTextField::clear() { setText(QString()); }

void FocusSecureTextField::wipe() { setText(QString()); }

void FocusSecureTextField::overwriteHeld(const QString& held) {
    const QSignalBlocker blocker(this);
    overwriteCharacters(held);
    // Emptied, the undo history keeps its room, and the typed characters in
    // it: as many blank insertions as the edits made steps overwrite them.
    QLineEdit::setText(QString());
    if (editedSteps_ > 0) {
        insert(QString(editedSteps_, QChar(u'\0')));
        QLineEdit::setText(QString());
    }
    editedSteps_ = 0;
    longestText_ = 0;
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
