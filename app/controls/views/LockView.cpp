/*
 * Covers the parent with a widget that consumes clicks, wheel and key events, and keeps itself and
 * its inner view at full size. An event filter on the parent reports its resizes; the overlay's
 * own resize then stretches the inner view.
 */
#include "controls/views/LockView.h"

#include <QEvent>
#include <QResizeEvent>

namespace quantelo {
namespace {

bool lockSwallows(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu: return true;
    default: return false;
    }
}

} // namespace

LockView::LockView(QWidget* parent) : QWidget(parent) {
    // Key events go to the widget with the focus, so the overlay must be able to take it.
    setFocusPolicy(Qt::StrongFocus);
    lockView_ = new QWidget(this);
    lockView_->setGeometry(rect());
    if (parent != nullptr) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
}

// The overlay takes every mouse and key event that reaches it, and does nothing.
bool LockView::event(QEvent* event) {
    if (lockSwallows(event->type())) {
        // Accepting the event and returning true keeps Qt from passing it on to the parent.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::Resize) {
        lockView_->setGeometry(rect());
    }
    return QWidget::event(event);
}

// It follows its parent's size.
bool LockView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) {
        setGeometry(static_cast<QWidget*>(watched)->rect());
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quantelo
