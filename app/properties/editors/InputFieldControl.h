#pragma once

#include "controls/WeakDelegate.h"
#include "controls/inputs/LeftRighthButtonTextEdit.h"

#include <QString>

#include <optional>

class QPlainTextEdit;

namespace quantelo {

// Told each text the user's change left in an input field (trimmed when the
// field trims).
class InputFieldControlDelegate {
public:
    virtual ~InputFieldControlDelegate() = default;
    virtual void inputFieldDidChange(const QString& text) = 0;
};

// A multi-line text box in the outline of the button text edit (both button
// areas off), wrapping by character, without a vertical scroller. With a
// limit, a change that leaves more characters than it (as the user sees
// them: a flag emoji is one) is undone silently: the box shows the last
// accepted text again and nobody is told. With trimming, the reported text
// loses its leading and trailing blanks and tabs (line breaks stay); the box
// keeps what was typed. Main thread only.
class InputFieldControl : public LeftRighthButtonTextEdit {
    Q_OBJECT
public:
    // `delegate` must implement InputFieldControlDelegate.
    InputFieldControl(const QString& text, QObject* delegate, QWidget* parent = nullptr);
    ~InputFieldControl() override;

    void setDelegate(QObject* delegate) { delegate_.reset(delegate); }

    // The owner writes a text of its own: shown and accepted, nobody told.
    void setText(const QString& text);
    QString text() const;

    QPlainTextEdit* field() const { return field_; }
    const std::optional<QString>& prevText() const { return prevText_; }

    // Characters as the user sees them (grapheme clusters).
    static int visibleCharacterCount(const QString& text);
    // Without leading and trailing blanks and tabs.
    static QString trimmedBlanks(const QString& text);

    std::optional<int> maxSymbols;
    bool shouldTrim = false;

private:
    void fieldTextDidChange();

    QPlainTextEdit* field_ = nullptr;
    std::optional<QString> prevText_;
    WeakDelegate<InputFieldControlDelegate> delegate_;
    bool restoring_ = false;
};

} // namespace quantelo
