/*
 * Keeps buttons pressable but drawn disabled while not live, and gives each its own enabled state
 * back afterwards. An event filter records what the panel sets in between, and put() raises
 * applying_ around the class's own changes so that the filter skips them.
 */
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
        put(held_.back(), true, true);
    }
}

void NotLiveControls::put(Held& held, bool enabled, bool drawnDisabled) {
    // The filter does not take these changes for the panel's.
    const bool was = std::exchange(applying_, true);
    held.button->setDrawnDisabled(drawnDisabled);
    held.button->setEnabled(enabled);
    applying_ = was;
}

void NotLiveControls::setNotLive(bool notLive) {
    assertOnMainThread();
    if (notLive_ == notLive) {
        return;
    }
    notLive_ = notLive;
    for (Held& held : held_) {
        // A destroyed button leaves a null entry in the list, which is passed over.
        if (!held.button) {
            continue;
        }
        if (notLive) {
            // The state has to be read before put(), which enables the button and would overwrite
            // a disabled state.
            held.wanted = held.button->isEnabled();
            put(held, true, true);
        } else {
            put(held, held.wanted, false);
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
            put(held, true, true);
        }
        break;
    }
    // The event is only watched: returning false lets the button handle it and repaint.
    return false;
}

} // namespace quantelo
