/*
 * Builds a clickable plate from a coloured child view with a label in it, while the outer widget
 * handles the mouse. Moves and leaves switch the plate's colour, and a left release over the plate
 * reaches the delegate through onClick.
 */
#include "controls/buttons/KXUnlockButton.h"

#include "controls/views/ColoredView.h"
#include "theme/Colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace quantelo {

// A virtual call in a constructor cannot reach a subclass override; the qualified name makes that
// plain.
KXUnlockButton::KXUnlockButton(QWidget* parent) : QWidget(parent) { KXUnlockButton::setupView(); }

void KXUnlockButton::setupView() {
    setMouseTracking(true);
    buttonView_ = new RoundedColoredView(this);
    buttonView_->setCornerRadius(5.0);
    buttonView_->setBackgroundColor(Colors::shared().unlockButtonBackColor());
    // Lets moves and clicks pass through the plate and its label to this widget, whose handlers do
    // the hover and click work.
    buttonView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    buttonView_->setGeometry(rect());
    label_ = new QLabel(buttonView_);
    label_->setAlignment(Qt::AlignCenter);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, Colors::shared().colorButtonTextColor());
    label_->setPalette(palette);
    auto* layout = new QHBoxLayout(buttonView_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label_);
}

QRect KXUnlockButton::buttonRect() const {
    // The plate fills the view.
    const QSize visible = size();
    return QRect(QPoint((width() - visible.width()) / 2, (height() - visible.height()) / 2), visible);
}

void KXUnlockButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The plate is in no layout of this widget, so its size is carried over by hand.
    buttonView_->setGeometry(rect());
}

void KXUnlockButton::mouseEntered() {
    isInside_ = true;
    buttonView_->setBackgroundColor(Colors::shared().unlockButtonHoverBackColor());
}

void KXUnlockButton::mouseExited() {
    isInside_ = false;
    buttonView_->setBackgroundColor(Colors::shared().unlockButtonBackColor());
}

void KXUnlockButton::onClick() {
    if (auto* delegate = delegate_.get()) {
        delegate->unlockButtonClicked();
    }
}

void KXUnlockButton::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    const bool inside = buttonRect().contains(event->position().toPoint());
    if (inside && !isInside_) {
        mouseEntered();
    } else if (!inside && isInside_) {
        mouseExited();
    }
}

void KXUnlockButton::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (isInside_) {
        mouseExited();
    }
}

// Accepting the press makes this widget the mouse grabber, so the matching release arrives here
// even after the pointer has left.
void KXUnlockButton::mousePressEvent(QMouseEvent* event) { event->accept(); }

void KXUnlockButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // The place of the release decides: a press dragged off the plate does nothing.
    if (event->button() == Qt::LeftButton && buttonRect().contains(event->position().toPoint())) {
        onClick();
    }
}

} // namespace quantelo
