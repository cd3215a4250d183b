/*
 * Builds a drop-down cell and looks up its arrow image by name once, at construction.
 */
#include "tables/engine/model/ComboBoxCellItem.h"

#include "tables/engine/model/NamedImage.h"

#include <utility>

namespace quantelo {

ComboBoxCellItem::ComboBoxCellItem(std::weak_ptr<RowItem> row, std::weak_ptr<ColumnItem> column)
    : CellItem(std::move(row), std::move(column)), imgArrDown(namedImage("arrowDown")) {}

} // namespace quantelo
