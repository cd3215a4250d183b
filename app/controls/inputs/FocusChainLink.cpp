/*
 * Filters the key events of one widget so that Tab and Backtab skip Qt's focus order and a
 * released Tab is posted as a notification instead. The link is a QObject child of the widget it
 * watches, which is how it is found again and when it is deleted.
 */
#include "controls/inputs/FocusChainLink.h"

#include <QKeyEvent>

namespace quantelo {

FocusChainLink::FocusChainLink(QWidget& view) : QObject(&view), view_(&view) {
    setObjectName(QStringLiteral("focusChainLink"));
    view.installEventFilter(this);
}

FocusChainLink& FocusChainLink::of(QWidget& view) {
    if (FocusChainLink* made = find(&view)) {
        return *made;
    }
    return *new FocusChainLink(view);
}

FocusChainLink* FocusChainLink::find(const QWidget* view) {
    // Only direct children count, so a link belonging to a nested widget is not taken for this
    // one's.
    return view != nullptr ? view->findChild<FocusChainLink*>(QString(), Qt::FindDirectChildrenOnly)
                           : nullptr;
}

bool FocusChainLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_ || !focusNotifications_.center() ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)) {
        return QObject::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
        return QObject::eventFilter(watched, event);
    }
    // Tab acts on release, as on the styled controls; Backtab is only kept
    // from Qt's own order.
    if (event->type() == QEvent::KeyRelease && key->key() == Qt::Key_Tab) {
        // The pointer is a QPointer: once the next view is destroyed it reads as null, and the
        // widget itself is posted instead.
        if (nextView_) {
            focusNotifications_.post(Notification(FocusNotification::focusNextView(), nextView_.data()));
        } else {
            focusNotifications_.post(Notification(FocusNotification::focusNextView(), view_,
                                                  UserInfo{{std::string(), std::string("self")}}));
        }
    }
    // Reached by presses and releases of both keys, so none of them gets to the widget.
    return true;
}

} // namespace quantelo
