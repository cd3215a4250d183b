#pragma once

#include "tables/engine/model/TotalDecimalColumnItem.h"

namespace quantelo {

// A totalling numeric column whose text always takes one colour, whatever its
// colouring mode and values; its background follows the decimal rule.
// Main thread only.
class ColorForColumnItem : public TotalDecimalColumnItem {
public:
    ColorForColumnItem(std::string identifier, std::string title, double width);
    ColorForColumnItem(std::string identifier, bool hidden, bool available, Qt::Alignment alignment,
                       ColumnFilterType filterType, bool isConstant);

    // Starts as the symbol-column text colour of each theme.
    KXColor changeTextColor;

    std::optional<QColor> textColorForCell(const DecimalCellItem& cell) const override;
};

// The text colour of symbol columns in each theme, as the colour tables give it.
KXColor symbolColumnTextColor();

} // namespace quantelo
