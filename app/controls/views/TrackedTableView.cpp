#include "controls/views/TrackedTableView.h"

#include <QCursor>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPixmap>

#include <cmath>

namespace quantelo {

TrackedTableView::TrackedTableView(QWidget* parent) : QTableView(parent) {
    viewport()->setMouseTracking(true);
}

void TrackedTableView::setCanChangeCursor(bool can) {
    canChangeCursor_ = can;
    resetCursorRects();
}

QRect TrackedTableView::contentRect() const {
    double height = 0;
    if (model() != nullptr) {
        const int rows = model()->rowCount(rootIndex());
        for (int row = 0; row < rows; ++row) {
            height += rowHeight(row);
        }
    }
    return QRect(0, 0, static_cast<int>(std::trunc(static_cast<double>(viewport()->width()))),
                 static_cast<int>(std::trunc(height)));
}

void TrackedTableView::resetCursorRects() {
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    const bool over = canChangeCursor_ && !contentCursorImage.isNull() && contentRect().contains(pointer);
    if (over == showsContentCursor_) {
        return;
    }
    showsContentCursor_ = over;
    if (over) {
        viewport()->setCursor(QCursor(QPixmap::fromImage(contentCursorImage), contentCursorHotSpot.x(),
                                      contentCursorHotSpot.y()));
    } else {
        viewport()->unsetCursor();
    }
}

bool TrackedTableView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter ||
        event->type() == QEvent::Leave) {
        resetCursorRects();
    }
    return QTableView::viewportEvent(event);
}

} // namespace quantelo
