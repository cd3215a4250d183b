/*
 * Gives borrowed widgets a place to be shown outside the toolbar. Being shown, or a direct call to
 * viewDidAppear, asks the delegate for its views and stacks them; being hidden or destroyed, or a
 * call to viewWillDisappear, asks the delegate to take them back. holdsViews_ ties the two
 * together, so one loan is followed by at most one return. Without a delegate nothing is borrowed.
 */
#include "reports/messagelog/FullLoggingPopoverViewController.h"

#include "theme/Colors.h"

#include <QVBoxLayout>

namespace quantelo {

FullLoggingPopoverViewController::FullLoggingPopoverViewController(FullLoggingPopoverDelegate* delegate,
                                                                   QWidget* parent)
    : QWidget(parent), delegate(delegate) {
    setObjectName(QStringLiteral("FullLoggingPopoverViewController"));
    contentStackView_ = new QVBoxLayout(this);
    contentStackView_->setContentsMargins(8, 8, 8, 8);
    contentStackView_->setSpacing(6);
    contentStackView_->addStretch(1);
    // The theme's window colours: the borrowed controls are drawn for them.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Colors::shared().windowsBackground());
    palette.setColor(QPalette::WindowText, Colors::shared().textFieldTextColor());
    setPalette(palette);
}

// Children die with their parent in Qt, so views still on loan have to leave before the QWidget
// part is destroyed.
FullLoggingPopoverViewController::~FullLoggingPopoverViewController() { viewWillDisappear(); }

void FullLoggingPopoverViewController::viewDidAppear() {
    if (delegate == nullptr || holdsViews_) {
        return;
    }
    holdsViews_ = true;
    for (QWidget* view : delegate->popoverViews()) {
        view->setParent(this);
        // At the bottom (trailing) end of the stack.
        contentStackView_->addWidget(view);
        view->show();
    }
    adjustSize();
}

void FullLoggingPopoverViewController::viewWillDisappear() {
    if (!holdsViews_) {
        return;
    }
    holdsViews_ = false;
    if (delegate != nullptr) {
        delegate->popoverWillClose(*this);
    }
}

void FullLoggingPopoverViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    viewDidAppear();
}

void FullLoggingPopoverViewController::hideEvent(QHideEvent* event) {
    viewWillDisappear();
    QWidget::hideEvent(event);
}

} // namespace quantelo
