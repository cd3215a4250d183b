#include "tables/InformativeColumnItem.h"

#include "tables/RowItem.h"

namespace quantelo {

double InformativeColumnItem::iconWidth(const RowItem& row, double rowHeight) const {
    switch (typeFor(row)) {
    case InformativeColumnType::info: return row.isSelected ? 12 : 0;
    case InformativeColumnType::details:
    case InformativeColumnType::close: return rowHeight;
    case InformativeColumnType::checkbox:
    case InformativeColumnType::link:
    case InformativeColumnType::none: break;
    }
    return 0;
}

} // namespace quantelo
