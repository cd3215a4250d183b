#include "trading/NotLiveControls.h"

#include "controls/buttons/QLButton.h"
#include "platform/QueueAffinity.h"

#include <QEvent>

#include <utility>

namespace quantelo {

NotLiveControls::NotLiveControls(QObject* parent) : QObject(parent) {}

void NotLiveControls::add(QLButton* button) {
    assertOnMainThread();
    if (button == nullptr) {
        return;
    }
    held_.push_back({button, button->isEnabled()});
    button->installEventFilter(this);
    if (notLive_) {
        hold(held_.back());
    }
}

void NotLiveControls::hold(Held& held) {
    const bool was = std::exchange(applying_, true);
    held.button->setEnabled(true);
    held.button->setDrawnDisabled(true);
    applying_ = was;
}

void NotLiveControls::setNotLive(bool notLive) {
    assertOnMainThread();
    if (notLive_ == notLive) {
        return;
    }
    notLive_ = notLive;
    for (Held& held : held_) {
        if (!held.button) {
            continue;
        }
        if (notLive) {
            held.wanted = held.button->isEnabled();
            hold(held);
        } else {
            const bool was = std::exchange(applying_, true);
            held.button->setDrawnDisabled(false);
            held.button->setEnabled(held.wanted);
            applying_ = was;
        }
    }
}

bool NotLiveControls::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::EnabledChange || applying_) {
        return false;
    }
    for (Held& held : held_) {
        if (held.button != watched) {
            continue;
        }
        // The panel's checks decide the state it takes once live again;
        // meanwhile the button keeps taking presses.
        held.wanted = held.button->isEnabled();
        if (notLive_ && !held.wanted) {
            hold(held);
        }
        break;
    }
    return false;
}

} // namespace quantelo
