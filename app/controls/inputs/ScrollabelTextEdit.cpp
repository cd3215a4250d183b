#include "controls/inputs/ScrollabelTextEdit.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace quantelo {

ScrollabelTextEdit::ScrollabelTextEdit(KXColoringStyle style, QWidget* parent) : KXTextEdit(style, parent) {}

void ScrollabelTextEdit::keyReleaseEvent(QKeyEvent* event) {
    KXTextEdit::keyReleaseEvent(event);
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
    const int rolled = event->inverted() ? -event->angleDelta().y() : event->angleDelta().y();
    if (delegate == nullptr || !isEnabled() || rolled == 0) {
        return;
    }
    if (rolled > 0) {
        delegate->scrollabelTextEditUp(*this);
    } else {
        delegate->scrollabelTextEditDown(*this);
    }
    event->accept();
}

} // namespace quantelo
