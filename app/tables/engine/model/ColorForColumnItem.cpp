/*
 * Gives a totalling decimal column one text colour for all its cells. Both constructors load the
 * themed symbol-column colour into changeTextColor, and textColorForCell answers from that field
 * at each call, so replacing the field changes the colour of later answers.
 */
#include "tables/engine/model/ColorForColumnItem.h"

#include "theme/Colors.h"
#include "theme/ThemedColor.h"

#include <utility>

namespace quantelo {

KXColor symbolColumnTextColor() { return themedColor(ColorEntry::symbolСolumnTextColor); }

ColorForColumnItem::ColorForColumnItem(std::string identifier, std::string title, double width)
    : TotalDecimalColumnItem(std::move(identifier), std::move(title), width),
      changeTextColor(symbolColumnTextColor()) {}

ColorForColumnItem::ColorForColumnItem(std::string identifier, bool hidden, bool available,
                                       Qt::Alignment alignment, ColumnFilterType filterType, bool isConstant)
    : TotalDecimalColumnItem(std::move(identifier), hidden, available, alignment, filterType, isConstant),
      changeTextColor(symbolColumnTextColor()) {}

std::optional<QColor> ColorForColumnItem::textColorForCell(const DecimalCellItem& /*cell*/) const {
    // The cell is not consulted, so one without a value gets the same colour.
    return changeTextColor.currentColor();
}

} // namespace quantelo
