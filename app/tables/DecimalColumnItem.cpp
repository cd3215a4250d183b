/*
 * Makes decimal cells and picks their colours. Both colour methods go through changeSign, so text
 * and background agree on whether a cell counts as a rise, a fall or neither.
 */
#include "tables/DecimalColumnItem.h"

#include "tables/CellItem.h"
#include "theme/Colors.h"

namespace quantelo {

DecimalColumnItem::DecimalColumnItem(std::string identifier, std::string title, double width)
    : ColumnItem(std::move(identifier), std::move(title), width),
      increaseTextColor(Colors::shared().color(ColorEntry::columnTextIncreaseColor)),
      decreaseTextColor(Colors::shared().color(ColorEntry::columnTextDecreaseColor)) {
    alignment = Qt::AlignRight;
}

std::shared_ptr<CellItem> DecimalColumnItem::makeCellItem(const std::shared_ptr<RowItem>& row,
                                                          const std::shared_ptr<ColumnItem>& column) const {
    return std::make_shared<DecimalCellItem>(row, column);
}

int DecimalColumnItem::changeSign(const DecimalCellItem& cell) const {
    switch (coloringMode) {
    case ColoringMode::none: return 0;
    case ColoringMode::difference:
        // A direction stored in the cell wins over comparing values, even when it is 0. Without
        // one, a change from 10.5 to 10.2 gives -1, and a cell with no old value gives 0.
        if (cell.direction) {
            return *cell.direction;
        }
        if (cell.realValue() && cell.oldValue) {
            return *cell.realValue() > *cell.oldValue ? 1 : (*cell.realValue() < *cell.oldValue ? -1 : 0);
        }
        return 0;
    // Only the current value counts here: -3 gives -1 even if it has just risen from -5.
    case ColoringMode::sign:
        if (cell.realValue()) {
            return *cell.realValue() > 0 ? 1 : (*cell.realValue() < 0 ? -1 : 0);
        }
        return 0;
    }
    return 0;
}

std::optional<QColor> DecimalColumnItem::textColorForCell(const DecimalCellItem& cell) const {
    const int sign = changeSign(cell);
    if (sign > 0) {
        return increaseTextColor.currentColor();
    }
    if (sign < 0) {
        return decreaseTextColor.currentColor();
    }
    return std::nullopt;
}

// With the default background colours a rise or fall returns a fully transparent colour, not an
// empty optional, so a caller must look at the alpha as well.
std::optional<QColor> DecimalColumnItem::backgroundColorForCell(const DecimalCellItem& cell) const {
    const int sign = changeSign(cell);
    if (sign > 0) {
        return increaseBackgroundColor.currentColor();
    }
    if (sign < 0) {
        return decreaseBackgroundColor.currentColor();
    }
    return std::nullopt;
}

} // namespace quantelo
