/*
 * Switches the top-level window between maximised and normal on a left double-click; other buttons
 * go to ColoredView.
 */
#include "shell/toolbar/ToolBarBackView.h"

#include <QMouseEvent>

namespace quantelo {

void ToolBarBackView::zoomWindow() {
    QWidget* host = window();
    // window() returns the view itself when it has no parent; nothing is resized then.
    if (host == nullptr || host == this) {
        return;
    }
    if (host->isMaximized()) {
        host->showNormal();
    } else {
        host->showMaximized();
    }
}

void ToolBarBackView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        zoomWindow();
        event->accept();
        return;
    }
    ColoredView::mouseDoubleClickEvent(event);
}

} // namespace quantelo
