#include "workspace/containers/ModalWindowController.h"

#include "platform/WindowPlacement.h"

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
    if (control != nullptr) {
        // The frame's own corner: its title bar and border go round the content.
        const QPoint under = control->mapToGlobal(QPoint(0, control->height()));
        const QRect outer(under, WindowPlacement::outerFrame(QRect(QPoint(), size())).size());
        move(WindowPlacement::fittedOnScreens(outer, WindowPlacement::availableScreens()).topLeft());
    }
    return exec();
}

} // namespace quantelo
