/*
 * Matches typed text against a fixed list of characters, one key event at a time. The sequence and
 * the typed text are split by the same function, and currentCharIndex_ carries the progress
 * between calls.
 */
#include "controls/inputs/EventStringValidator.h"

#include <QKeyEvent>
#include <QTextBoundaryFinder>

#include <stdexcept>

namespace quantelo {

namespace {

QStringList sequenceCharacters(const QString& text) {
    QStringList characters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // At the end of the text toNextBoundary gives -1, which ends the loop; an empty text gives an
    // empty list.
    for (qsizetype end = finder.toNextBoundary(); end > start; end = finder.toNextBoundary()) {
        characters.append(text.mid(start, end - start));
        start = end;
    }
    return characters;
}

} // namespace

EventStringValidator::EventStringValidator(const QString& text, std::function<void()> validHeandler)
    : characters_(sequenceCharacters(text)), validHeandler_(std::move(validHeandler)) {
    if (characters_.isEmpty()) {
        throw std::invalid_argument("EventStringValidator: the sequence is empty");
    }
}

void EventStringValidator::handleKeyEvent(const QKeyEvent& event) { handleTypedText(event.text()); }

void EventStringValidator::handleTypedText(const QString& typed) {
    const QStringList typedCharacters = sequenceCharacters(typed);
    if (typedCharacters.size() != 1) {
        currentCharIndex_ = 0;
        return;
    }
    if (typedCharacters.front() != characters_[currentCharIndex_]) {
        currentCharIndex_ = 0;
        return;
    }
    // With "ab", "a" moves the index to 1 and "b" meets 1 + 1 == 2. The index returns to 0 before
    // the handler runs, so text fed in from the handler starts a new count.
    if (currentCharIndex_ + 1 == characters_.size()) {
        currentCharIndex_ = 0;
        if (validHeandler_) {
            validHeandler_();
        }
        return;
    }
    ++currentCharIndex_;
}

} // namespace quantelo
