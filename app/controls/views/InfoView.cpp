/*
 * Ties a popover's life to the mouse being over the label: Qt's enter and leave events reach the
 * base class first, then mouseEntered or mouseExited, which change the popover before telling the
 * delegate.
 */
#include "controls/views/InfoView.h"

#include <QEnterEvent>

namespace quantelo {

InfoView::InfoView(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("InfoView"));
    setAlignment(Qt::AlignCenter);
}

InfoView::~InfoView() = default;

void InfoView::closePopover() {
    if (infoPopover) {
        infoPopover->hide();
        infoPopover.reset();
    }
}

void InfoView::mouseEntered() {
    closePopover();
    // showPopover answers with an object even when nothing is shown, and infoPopover owns it.
    infoPopover.reset(InfoPopoverViewController::showPopover(*this, rect(), infoViewText, preferedEdge));
    if (auto* owner = hoverDelegate_.get()) {
        owner->infoViewHoverBegan();
    }
}

void InfoView::mouseExited() {
    closePopover();
    if (auto* owner = hoverDelegate_.get()) {
        owner->infoViewHoverEnded();
    }
}

void InfoView::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    mouseEntered();
}

void InfoView::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    mouseExited();
}

} // namespace quantelo
