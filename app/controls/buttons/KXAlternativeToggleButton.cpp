/*
 * Swaps the button's one shown image among four stored ones, picked by an on/off state and the
 * pointer's place. The press, enter and leave handlers make the choice, so a picture stored later
 * shows only at the next such event.
 */
#include "controls/buttons/KXAlternativeToggleButton.h"

#include <QEnterEvent>
#include <QMouseEvent>

namespace quantelo {

KXAlternativeToggleButton::KXAlternativeToggleButton(QWidget* parent) : AlternativeButton(parent) {}

void KXAlternativeToggleButton::toggleState() {
    onState_ = !onState_;
    setImage(onState_ ? alternativeHoverImage : hoverImage);
}

void KXAlternativeToggleButton::mouseEntered() { setImage(onState_ ? alternativeHoverImage : hoverImage); }

void KXAlternativeToggleButton::mouseExited() { setImage(onState_ ? alternativeImage : defaultImage); }

void KXAlternativeToggleButton::mousePressEvent(QMouseEvent* event) {
    // Only a left press flips; a right or middle press leaves the state alone.
    if (event->button() == Qt::LeftButton && isEnabled()) {
        toggleState();
    }
    AlternativeButton::mousePressEvent(event);
}

void KXAlternativeToggleButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    mouseEntered();
}

void KXAlternativeToggleButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    mouseExited();
}

} // namespace quantelo
