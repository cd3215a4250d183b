/*
 * Hangs an event filter on a button that swallows the double-click press before the button sees
 * it.
 */
#include "controls/buttons/DoubleClickGuard.h"

#include <QAbstractButton>
#include <QEvent>

namespace quantelo {

DoubleClickGuard::DoubleClickGuard(QAbstractButton* button) : QObject(button) {
    button->installEventFilter(this);
}

void DoubleClickGuard::install(QAbstractButton* button) {
    if (button == nullptr || isInstalled(button)) {
        return;
    }
    // No pointer is kept: the constructor makes the button the parent, which deletes the guard.
    new DoubleClickGuard(button);
}

void DoubleClickGuard::install(std::initializer_list<QAbstractButton*> buttons) {
    for (QAbstractButton* button : buttons) {
        install(button);
    }
}

bool DoubleClickGuard::isInstalled(const QAbstractButton* button) {
    // The child itself is the record of being guarded; looking at direct children only keeps a
    // guard on a nested button from counting.
    return button != nullptr &&
           button->findChild<DoubleClickGuard*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

bool DoubleClickGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quantelo
