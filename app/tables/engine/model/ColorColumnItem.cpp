/*
 * Makes a colour column's cells through the makeCellIn helper that the base column also uses, so
 * only the cell type differs.
 */
#include "tables/engine/model/ColorColumnItem.h"

#include "tables/engine/model/CellBlock.h"
#include "tables/engine/model/ColorCellItem.h"

namespace quantelo {

std::shared_ptr<CellItem> ColorColumnItem::makeCellItem(const std::shared_ptr<RowItem>& row,
                                                        const std::shared_ptr<ColumnItem>& column) const {
    return makeCellIn<ColorCellItem>(row, column);
}

} // namespace quantelo
