/*
 * Builds a colour cell by handing its weak row and column links to the base cell.
 */
#include "tables/engine/model/ColorCellItem.h"

#include <utility>

namespace quantelo {

ColorCellItem::ColorCellItem(std::weak_ptr<RowItem> row, std::weak_ptr<ColumnItem> column)
    : CellItem(std::move(row), std::move(column)) {}

} // namespace quantelo
