/*
 * Keeps a row selected when empty space is clicked. A press on a row remembers it; a press
 * elsewhere selects the remembered row again, both after the base class has handled the press and
 * once more after the release.
 */
#include "controls/views/FocusedTableView.h"

#include <QItemSelectionModel>
#include <QMouseEvent>

namespace quantelo {

FocusedTableView::FocusedTableView(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

void FocusedTableView::mousePressEvent(QMouseEvent* event) {
    // Read before the base class runs, since handlers of the press may scroll or change the rows;
    // -1 means no row lies there.
    const int row = rowAt(event->position().toPoint().y());
    QTableView::mousePressEvent(event);
    restorePending_ = row == -1;
    if (row != -1) {
        previousClickedRow = row;
        return;
    }
    restorePreviousRow();
}

void FocusedTableView::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    // The click ends with the release, which may change the selection again.
    if (restorePending_) {
        restorePending_ = false;
        restorePreviousRow();
    }
}

void FocusedTableView::restorePreviousRow() {
    // The model may have shrunk since: with row 3 remembered and two rows left, the selection
    // stays as the base class left it.
    if (model() != nullptr && previousClickedRow >= 0 &&
        previousClickedRow < model()->rowCount(rootIndex()) && selectionModel() != nullptr) {
        selectionModel()->select(model()->index(previousClickedRow, 0, rootIndex()),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

void FocusedTableView::pressAt(QPoint viewportPoint) {
    QMouseEvent press(QEvent::MouseButtonPress, viewportPoint, viewport()->mapToGlobal(viewportPoint),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Calls the handlers directly, and in pairs, so that the restore pending after the press is
    // also finished.
    mousePressEvent(&press);
    QMouseEvent release(QEvent::MouseButtonRelease, viewportPoint, viewport()->mapToGlobal(viewportPoint),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    mouseReleaseEvent(&release);
}

} // namespace quantelo
