#include "workspace/containers/ModalWindowController.h"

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

int ModalWindowController::runModal() { return exec(); }

} // namespace quantelo
