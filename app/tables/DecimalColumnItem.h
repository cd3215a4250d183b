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
    // The cell backgrounds of a rise and a fall; alpha 0 (the default) leaves
    // the column's own background.
    KXColor increaseBackgroundColor{QColor(0, 0, 0, 0)};
    KXColor decreaseBackgroundColor{QColor(0, 0, 0, 0)};
    // The text shown before the column's total.
    std::string prefixText;

    std::shared_ptr<CellItem> makeCellItem(const std::shared_ptr<RowItem>& row,
                                           const std::shared_ptr<ColumnItem>& column) const override;
    // The increase colour for a rise (or a positive value with `sign`), the
    // decrease colour for a fall (or a negative value); none otherwise.
    std::optional<QColor> textColorForCell(const DecimalCellItem& cell) const override;
    // The same choice between the two background colours.
    std::optional<QColor> backgroundColorForCell(const DecimalCellItem& cell) const;
    std::string totalPrefix() const override { return prefixText; }

private:
    // +1 for a rise (or a positive value), -1 for a fall, 0 otherwise.
    int changeSign(const DecimalCellItem& cell) const;
};

} // namespace quantelo
