#include "workspace/panel/FSViewController.h"

#include "controls/views/PlaceholderView.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace quantelo {

namespace {

// The layout of `parent` that holds `child`, searched through nested layouts.
QLayout* layoutHolding(QLayout* layout, QWidget* child) {
    if (layout == nullptr) {
        // Ends the recursion too: an item that holds a widget or a spacer answers null from
        // layout().
        return nullptr;
    }
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == child) {
            return layout;
        }
        if (QLayout* inner = layoutHolding(item->layout(), child)) {
            return inner;
        }
    }
    return nullptr;
}

// The widget's class alone decides, so a read-only text field counts as well.
bool takesText(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QTextEdit*>(widget) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

} // namespace

FSViewController::FSViewController(QWidget* related) : relatedViewController(related) {}

FSViewController::~FSViewController() {
    // Nothing outlives the host: the panel goes back, the filter and the window go.
    if (window_) {
        qApp->removeEventFilter(this);
        // Must come before the delete: the panel is a child of window_ by now and would be
        // destroyed with it.
        putBack();
        delete window_;
    }
}

void FSViewController::present(WindowClosure onStart) {
    onStart_ = std::move(onStart);
    QWidget* panel = relatedViewController;
    if (panel == nullptr || window_) {
        return;
    }
    // Read before any move, while it is still in the former parent's coordinates; it sizes the
    // slot and places it when no layout does.
    const QRect frame = panel->geometry();
    formerParent_ = panel->parentWidget();
    slot_ = new QWidget;
    slot_->setSizePolicy(panel->sizePolicy());
    slot_->setMinimumSize(panel->minimumSize());
    slot_->resize(frame.size());
    placeholder_ = new PlaceholderView(slot_);
    // The slot is deleted late, so its click handler must not count on the host still being there.
    QPointer<FSViewController> weak(this);
    placeholder_->onClickHandler = [weak] {
        if (weak) {
            weak->leave();
        }
    };
    slotKind_ = SlotKind::none;
    if (formerParent_) {
        // A stacked widget keeps its pages in a layout of its own, so it has to be recognised
        // before the general layout search.
        if (auto* splitter = qobject_cast<QSplitter*>(formerParent_.data())) {
            splitter->replaceWidget(splitter->indexOf(panel), slot_);
            slotKind_ = SlotKind::splitter;
        } else if (auto* stack = qobject_cast<QStackedWidget*>(formerParent_.data())) {
            const int index = stack->indexOf(panel);
            // Noted first, because removing the current page makes the stack choose another. With
            // the panel at index 2, the slot is inserted at 2, the panel shifts to 3 and is
            // removed, and the slot stays at 2.
            const bool current = stack->currentWidget() == panel;
            stack->insertWidget(index, slot_);
            stack->removeWidget(panel);
            if (current) {
                stack->setCurrentWidget(slot_);
            }
            slotKind_ = SlotKind::stack;
        } else if (QLayout* layout = layoutHolding(formerParent_->layout(), panel)) {
            // replaceWidget() hands back the old layout item, which the caller owns; deleting it
            // leaves the panel itself alone.
            delete layout->replaceWidget(panel, slot_);
            slotKind_ = SlotKind::layout;
        } else {
            slot_->setParent(formerParent_);
            slot_->setGeometry(frame);
            slotKind_ = SlotKind::free;
        }
        slot_->show();
    }
    window_ = new QWidget(nullptr, Qt::Window);
    window_->setObjectName(QStringLiteral("fullScreenWindow"));
    auto* layout = new QVBoxLayout(window_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    // Qt hides a widget when its parent changes, so the panel has to be shown again.
    panel->show();
    qApp->installEventFilter(this);
    if (onStart_) {
        // Runs before the window is shown, so the closure can still set it up unseen.
        onStart_(window_);
    }
    window_->showFullScreen();
    window_->activateWindow();
}

void FSViewController::putBack() {
    QWidget* panel = relatedViewController;
    if (panel == nullptr) {
        delete slot_;
        return;
    }
    if (window_ && window_->layout() != nullptr) {
        window_->layout()->removeWidget(panel);
    }
    // Null when the container was destroyed meanwhile. The panel then stays a child of the window
    // and is not shown below.
    QWidget* holder = formerParent_;
    switch (slotKind_) {
    case SlotKind::splitter:
        if (auto* splitter = qobject_cast<QSplitter*>(holder); splitter && slot_) {
            splitter->replaceWidget(splitter->indexOf(slot_), panel);
        }
        break;
    case SlotKind::stack:
        if (auto* stack = qobject_cast<QStackedWidget*>(holder); stack && slot_) {
            const int index = stack->indexOf(slot_);
            const bool current = stack->currentWidget() == slot_;
            stack->insertWidget(index, panel);
            stack->removeWidget(slot_);
            if (current) {
                stack->setCurrentWidget(panel);
            }
        }
        break;
    case SlotKind::layout:
        if (holder && slot_) {
            if (QLayout* layout = layoutHolding(holder->layout(), slot_)) {
                delete layout->replaceWidget(slot_, panel);
            }
        }
        break;
    case SlotKind::free:
        if (holder) {
            panel->setParent(holder);
            if (slot_) {
                // Takes the slot's present geometry, not the one saved at the start, so a slot
                // moved meanwhile is followed.
                panel->setGeometry(slot_->geometry());
            }
        }
        break;
    case SlotKind::none: panel->setParent(nullptr); break;
    }
    if (holder || slotKind_ == SlotKind::none) {
        panel->show();
    }
    if (slot_) {
        slot_->hide();
        slot_->setParent(nullptr);
        // The placeholder's own click may be running.
        slot_->deleteLater();
    }
    placeholder_ = nullptr;
    slotKind_ = SlotKind::none;
}

void FSViewController::leave() {
    if (!window_ || leaving_) {
        return;
    }
    // window_ stays set until putBack() is done, so this flag is what turns away a nested call
    // during the move.
    leaving_ = true;
    qApp->removeEventFilter(this);
    putBack();
    QWidget* window = window_;
    // Cleared before the closure runs: window() already answers null there, and the closure gets
    // the window as its argument.
    window_ = nullptr;
    if (onFinishClosure) {
        onFinishClosure(window);
    }
    window->hide();
    // Deferred because leave() may be running inside this window's own Close event.
    window->deleteLater();
    leaving_ = false;
}

// Returns false on every path, so a press given to hotKeys still goes on to its receiver.
bool FSViewController::eventFilter(QObject* watched, QEvent* event) {
    if (window_ == nullptr) {
        return false;
    }
    if (watched == window_ && event->type() == QEvent::Close) {
        leave();
        return false;
    }
    // The filter sees events of non-widget objects too; the widget test is what makes the cast
    // below valid.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
        return false;
    }
    auto* target = static_cast<QWidget*>(watched);
    // A dialog or popup opened over the panel is a window of its own, so its keys are left alone.
    if (target->window() != window_ || !hotKeys) {
        return false;
    }
    auto* press = static_cast<QKeyEvent*>(event);
    // A press the first receiver left travels up to its parents: it is
    // taken (or, typed into a text field, left to typing) once, at its first
    // receiver. Its key tells it from the next press of the same moment (a
    // modifier and the key it goes with, typed at once).
    if (lastKeyTarget_ && target->isAncestorOf(lastKeyTarget_) && press->timestamp() == lastKeyTime_ &&
        press->key() == lastKey_ && press->modifiers() == lastModifiers_) {
        return false;
    }
    // Remembered before the text test: a key that a line edit ignores reaches its parent with the
    // same time, key and modifiers, and is dropped there instead of running as a hot key.
    lastKeyTarget_ = target;
    lastKeyTime_ = press->timestamp();
    lastKey_ = press->key();
    lastModifiers_ = press->modifiers();
    if (takesText(target)) {
        return false;
    }
    hotKeys(*press);
    return false;
}

} // namespace quantelo
