/*
 * Makes numeric columns whose cells are DecimalCellItem objects.
 */
#include "tables/engine/model/SimpleDecimalColumnItem.h"

#include "tables/engine/model/CellBlock.h"
#include "tables/engine/model/CellItem.h"

#include <utility>

namespace quantelo {

SimpleDecimalColumnItem::SimpleDecimalColumnItem(std::string identifier, std::string title, double width)
    : ColumnItem(std::move(identifier), std::move(title), width) {
    // This base constructor takes no alignment, so it is set afterwards; the other constructor
    // keeps whatever alignment its caller passes.
    alignment = Qt::AlignRight;
}

SimpleDecimalColumnItem::SimpleDecimalColumnItem(std::string identifier, bool hidden, bool available,
                                                 Qt::Alignment alignment, ColumnFilterType filterType,
                                                 bool isConstant)
    : ColumnItem(std::move(identifier), hidden, available, alignment, filterType, isConstant) {}

std::shared_ptr<CellItem>
SimpleDecimalColumnItem::makeCellItem(const std::shared_ptr<RowItem>& row,
                                      const std::shared_ptr<ColumnItem>& column) const {
    // The cell type is fixed here, so code holding a plain ColumnItem still gets decimal cells
    // through the virtual call.
    return makeCellIn<DecimalCellItem>(row, column);
}

} // namespace quantelo
