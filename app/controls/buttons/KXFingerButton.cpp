/*
 * Keeps the cursor shape in step with the enabled state by setting it at construction and again at
 * each EnabledChange event.
 */
#include "controls/buttons/KXFingerButton.h"

#include <QEvent>

namespace quantelo {

KXFingerButton::KXFingerButton(QWidget* parent) : KXFingerButton(QString(), parent) {}

KXFingerButton::KXFingerButton(const QString& title, QWidget* parent) : QLButton(title, parent) {
    resetCursorRects();
}

void KXFingerButton::changeEvent(QEvent* event) {
    QLButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        resetCursorRects();
    }
}

void KXFingerButton::resetCursorRects() {
    if (isEnabled()) {
        setCursor(Qt::PointingHandCursor);
    } else {
        // Unsetting brings back the parent's cursor, which is the arrow unless a parent sets
        // another.
        unsetCursor();
    }
}

} // namespace quantelo
