/*
 * Both constructors leave the rest to ColumnItem and set changeTextColor from
 * symbolColumnTextColor(), so a column has its text colour however it is built; a further
 * constructor would have to do the same.
 */
#include "tables/cells/SymbolColumnItem.h"

#include "tables/engine/model/ColorForColumnItem.h"

#include <utility>

namespace quantelo {

SymbolColumnItem::SymbolColumnItem(std::string identifier, std::string title, double width)
    : ColumnItem(std::move(identifier), std::move(title), width), changeTextColor(symbolColumnTextColor()) {}

SymbolColumnItem::SymbolColumnItem(std::string identifier, bool hidden, bool available,
                                   Qt::Alignment alignment, ColumnFilterType filterType, bool isConstant)
    : ColumnItem(std::move(identifier), hidden, available, alignment, filterType, isConstant),
      changeTextColor(symbolColumnTextColor()) {}

} // namespace quantelo
