#include "workspace/containers/ModalWindowController.h"

#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QPointer>
#include <QVBoxLayout>

namespace quantelo {

ModalWindowController::ModalWindowController(QWidget& view)
    : QDialog(nullptr,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      view_(&view) {
    setWindowModality(Qt::ApplicationModal);
    const QSize size = view.size();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(&view);
    view.show();
    resize(size);
}

ModalWindowController::~ModalWindowController() {
    // The view is the caller's: it must outlive the window.
    if (view_ && view_->parentWidget() == this) {
        view_->hide();
        view_->setParent(nullptr);
    }
}

int ModalWindowController::runModal(const QWidget* control) {
    // The window that asked: the control's, or the one with the keys now.
    const QPointer<QWidget> asked(control != nullptr ? control->window() : QApplication::activeWindow());
    if (control != nullptr) {
        // The frame's own corner: its title bar and border go round the content.
        const QPoint under = control->mapToGlobal(QPoint(0, control->height()));
        const QRect outer(under, WindowPlacement::outerFrame(QRect(QPoint(), size())).size());
        move(WindowPlacement::fittedOnScreens(outer, WindowPlacement::availableScreens()).topLeft());
    }
    const int result = exec();
    // The keys go back to the window that asked, not to whichever window
    // the window system picks (or none) when this one goes.
    if (asked && asked != this && asked->isVisible() && !asked->isActiveWindow() &&
        QApplication::activeModalWidget() == nullptr) {
        asked->activateWindow();
    }
    return result;
}

} // namespace quantelo
