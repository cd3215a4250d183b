/*
 * Sets up a headerless two-column table that selects one whole row at a time, edits no items
 * itself and refuses keyboard focus, which leaves typing to the widgets in its cells.
 */
#include "properties/editors/PropertyTableView.h"

#include <QHeaderView>

namespace quantelo {

PropertyTableView::PropertyTableView(QWidget* parent) : QTableWidget(0, 2, parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAlternatingRowColors(true);
    setShowGrid(false);
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

} // namespace quantelo
