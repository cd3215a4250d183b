/*
 * Takes the focus in place of a parent control and turns what happens to it into delegate calls,
 * each skipped when there is no delegate.
 */
#include "controls/inputs/FocusedButtonController.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace quantelo {

FocusedButtonController::FocusedButtonController(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("focusedView"));
    setFocusPolicy(Qt::ClickFocus);
    setGeometry(0, 0, 0, 0);
}

// Accepting stops the press from travelling up to the parent.
void FocusedButtonController::keyPressEvent(QKeyEvent* event) { event->accept(); }

void FocusedButtonController::keyReleaseEvent(QKeyEvent* event) {
    QWidget::keyReleaseEvent(event);
    if (auto* delegate = delegate_.get()) {
        delegate->keyUpInFocus(*event);
    }
}

void FocusedButtonController::focusInEvent(QFocusEvent* event) {
    if (auto* delegate = delegate_.get()) {
        delegate->didBecomeFocused();
    }
    QWidget::focusInEvent(event);
}

void FocusedButtonController::focusOutEvent(QFocusEvent* event) {
    if (auto* delegate = delegate_.get()) {
        delegate->didResignFocus();
    }
    QWidget::focusOutEvent(event);
}

// With false, Qt hands the Tab press on to keyPressEvent, which swallows it.
bool FocusedButtonController::focusNextPrevChild(bool /*next*/) { return false; }

} // namespace quantelo
