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

std::optional<QColor> DecimalColumnItem::textColorForCell(const DecimalCellItem& cell) const {
    int sign = 0;
    switch (coloringMode) {
    case ColoringMode::none: return std::nullopt;
    case ColoringMode::difference:
        if (cell.direction) {
            sign = *cell.direction;
        } else if (cell.realValue() && cell.oldValue) {
            sign = *cell.realValue() > *cell.oldValue ? 1 : (*cell.realValue() < *cell.oldValue ? -1 : 0);
        }
        break;
    case ColoringMode::sign:
        if (cell.realValue()) {
            sign = *cell.realValue() > 0 ? 1 : (*cell.realValue() < 0 ? -1 : 0);
        }
        break;
    }
    if (sign > 0) {
        return increaseTextColor.currentColor();
    }
    if (sign < 0) {
        return decreaseTextColor.currentColor();
    }
    return std::nullopt;
}

} // namespace quantelo
