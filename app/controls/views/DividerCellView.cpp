/*
 * Constructs the cell with its divider and label pointers still null.
 */
#include "controls/views/DividerCellView.h"

#include "controls/views/ColoredRectangleView.h"

#include <QLabel>

namespace quantelo {

DividerCellView::DividerCellView(QWidget* parent) : KXTableCellView(parent) {}

} // namespace quantelo
