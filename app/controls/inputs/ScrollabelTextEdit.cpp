/*
 * Extends the text edit so that the arrow keys, the wheel and Escape also reach a delegate as up,
 * down and escape calls. The base class handles each event first, except an Escape the delegate
 * claims at the press, which is withheld from it until after the release.
 */
#include "controls/inputs/ScrollabelTextEdit.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include <utility>

namespace quantelo {

ScrollabelTextEdit::ScrollabelTextEdit(KXColoringStyle style, QWidget* parent) : KXTextEdit(style, parent) {}

void ScrollabelTextEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
        const auto* delegate = scrollabelDelegate_.get();
        escapeTaken_ = delegate != nullptr && delegate->scrollabelTextEditTakesEscape(*this);
        if (escapeTaken_) {
            // Put away at the release; the page or window under the edit
            // keeps what the user typed.
            event->accept();
            return;
        }
    }
    KXTextEdit::keyPressEvent(event);
}

void ScrollabelTextEdit::keyReleaseEvent(QKeyEvent* event) {
    // The exchange clears the claim, so it covers one press and release; releasing another key
    // leaves it pending.
    const bool escapeTaken = event->key() == Qt::Key_Escape && std::exchange(escapeTaken_, false);
    if (escapeTaken) {
        event->accept();
    } else {
        KXTextEdit::keyReleaseEvent(event);
    }
    // Looked up after the base handler has run, and told of Escape whether or not the press was
    // claimed.
    auto* delegate = scrollabelDelegate_.get();
    if (delegate == nullptr) {
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up: delegate->scrollabelTextEditUp(*this); break;
    case Qt::Key_Down: delegate->scrollabelTextEditDown(*this); break;
    case Qt::Key_Escape: delegate->scrollabelTextEditEscape(*this); break;
    default: break;
    }
}

void ScrollabelTextEdit::wheelEvent(QWheelEvent* event) {
    KXTextEdit::wheelEvent(event);
    auto* delegate = scrollabelDelegate_.get();
    // Undoes inverted scrolling, so a delta of 120 marked inverted counts as -120 and moves down.
    const int rolled = event->inverted() ? -event->angleDelta().y() : event->angleDelta().y();
    if (delegate == nullptr || !isEnabled() || rolled == 0) {
        return;
    }
    if (rolled > 0) {
        delegate->scrollabelTextEditUp(*this);
    } else {
        delegate->scrollabelTextEditDown(*this);
    }
    // Accepting keeps the roll from also scrolling a parent widget.
    event->accept();
}

} // namespace quantelo
