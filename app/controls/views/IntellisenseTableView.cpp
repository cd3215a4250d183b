/*
 * Fills the table's viewport with the palette's cell colour, at construction and again after each
 * style change.
 */
#include "controls/views/IntellisenseTableView.h"

#include "theme/Colors.h"

#include <QEvent>

namespace quantelo {

IntellisenseTableView::IntellisenseTableView(QWidget* parent) : QTableView(parent) { applyBackground(); }

void IntellisenseTableView::applyBackground() {
    // The colour is copied into the viewport's own palette, so a new theme colour shows only after
    // another call.
    QPalette cells = viewport()->palette();
    cells.setColor(QPalette::Base, Colors::shared().tableCellBackgroundColor());
    viewport()->setPalette(cells);
    viewport()->setAutoFillBackground(true);
}

void IntellisenseTableView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::StyleChange) {
        applyBackground();
    }
}

} // namespace quantelo
