/*
 * Picks a side cell's text colour from its value alone: 0 takes the increase colour, 1 the
 * decrease colour, and other values none.
 */
#include "trading/SideTotalColumnItem.h"

#include "tables/engine/model/CellItem.h"

namespace quantelo {

std::optional<QColor> SideTotalColumnItem::textColorForCell(const DecimalCellItem& cell) const {
    const auto value = cell.realValue();
    if (value == 0.0) {
        return increaseTextColor.currentColor();
    }
    if (value == 1.0) {
        return decreaseTextColor.currentColor();
    }
    return std::nullopt;
}

} // namespace quantelo
