#pragma once

#include "tables/engine/model/ColoringMode.h"
#include "tables/engine/model/SimpleDecimalColumnItem.h"

namespace quantelo {

// A numeric column whose cells take the increase or decrease colours by its
// colouring mode: by the direction of the last change, or by the sign of the
// value. It starts uncoloured. Main thread only.
class DecimalColumnItem : public SimpleDecimalColumnItem {
public:
    DecimalColumnItem(std::string identifier, std::string title, double width);
    DecimalColumnItem(std::string identifier, bool hidden, bool available, Qt::Alignment alignment,
                      ColumnFilterType filterType, bool isConstant);

    ColoringMode coloringMode = ColoringMode::none;
    KXColor increaseTextColor;
    KXColor decreaseTextColor;
    // The cell backgrounds of a rise and a fall; alpha 0 (the default) leaves
    // the column's own background.
    KXColor increaseBackgroundColor{QColor(0, 0, 0, 0)};
    KXColor decreaseBackgroundColor{QColor(0, 0, 0, 0)};

    // The text colour of a cell: with difference colouring by the direction,
    // or without one by the value against the old value; with sign colouring
    // by the value. None without a value, with no colouring or for no change.
    std::optional<QColor> textColorForCell(const DecimalCellItem& cell) const override;
    // The background of a cell: the same choice, except that difference
    // colouring reads only the direction.
    std::optional<QColor> backgroundColorForCell(const DecimalCellItem& cell) const;

    // The column's settings with "property.ColouringMode" and the
    // "property.valueUpColors" and "property.valueDownColors" editors, which
    // hide while the column is not coloured.
    DynPropertyList getProperties() override;

protected:
    // +1, -1 or 0 for the text colour's rule; none when it gives no colour.
    std::optional<double> textChange(const DecimalCellItem& cell) const;
    std::optional<double> backgroundChange(const DecimalCellItem& cell) const;
};

} // namespace quantelo
