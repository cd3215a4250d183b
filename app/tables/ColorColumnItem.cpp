/*
 * Gives a colour column its own kind of cell, a ColorCellItem built from the row and column passed
 * in.
 */
#include "tables/ColorColumnItem.h"

#include "tables/ColorCellItem.h"

namespace quantelo {

std::shared_ptr<CellItem> ColorColumnItem::makeCellItem(const std::shared_ptr<RowItem>& row,
                                                        const std::shared_ptr<ColumnItem>& column) const {
    return std::make_shared<ColorCellItem>(row, column);
}

} // namespace quantelo
