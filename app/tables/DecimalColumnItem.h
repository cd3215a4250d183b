#pragma once

#include "tables/ColoringMode.h"
#include "tables/ColumnItem.h"

namespace quantelo {

// A numeric column whose cells take the increase or decrease colour by its
// colouring mode. The table-panel base completes it with its settings.
class DecimalColumnItem : public ColumnItem {
public:
    DecimalColumnItem(std::string identifier, std::string title, double width);

    ColoringMode coloringMode = ColoringMode::difference;
    KXColor increaseTextColor;
    KXColor decreaseTextColor;
    // The text shown before the column's total.
    std::string prefixText;

    std::shared_ptr<CellItem> makeCellItem(const std::shared_ptr<RowItem>& row,
                                           const std::shared_ptr<ColumnItem>& column) const override;
    // The increase colour for a rise (or a positive value with `sign`), the
    // decrease colour for a fall (or a negative value); none otherwise.
    std::optional<QColor> textColorForCell(const DecimalCellItem& cell) const override;
    std::string totalPrefix() const override { return prefixText; }
};

} // namespace quantelo
