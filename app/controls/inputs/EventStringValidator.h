#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QKeyEvent;

namespace quantelo {

// Recognises a fixed sequence of typed characters: the handler runs when the
// whole sequence has been typed in a row. A character is what one key event
// types (one grapheme cluster); letter case counts. A wrong character, or an
// event that types no character or more than one, starts the count afresh
// from the next key, so the breaking character is not tried as a new start.
class EventStringValidator {
public:
    // The text must not be empty (std::invalid_argument otherwise).
    EventStringValidator(const QString& text, std::function<void()> validHeandler);

    void handleKeyEvent(const QKeyEvent& event);
    // The same for the text one key event typed.
    void handleTypedText(const QString& typed);

    int currentCharIndex() const { return currentCharIndex_; }
    const QStringList& characters() const { return characters_; }

private:
    QStringList characters_;
    int currentCharIndex_ = 0;
    std::function<void()> validHeandler_;
};

} // namespace quantelo
