#include "tables/engine/model/InformativeColumnItem.h"

#include "instruments/SymbolInfo.h"
#include "tables/engine/model/ColorForColumnItem.h"
#include "tables/engine/model/RowItem.h"
#include "tables/engine/model/TablePanelHooks.h"

namespace quantelo {

InformativeColumnItem::InformativeColumnItem(std::string identifier, std::string title, double width)
    : DecimalColumnItem(std::move(identifier), std::move(title), width),
      changeTextColor(symbolColumnTextColor()) {
    alignment.reset();
}

InformativeColumnItem::InformativeColumnItem(std::string identifier, bool hidden, bool available,
                                             Qt::Alignment alignment, ColumnFilterType filterType,
                                             bool isConstant)
    : DecimalColumnItem(std::move(identifier), hidden, available, alignment, filterType, isConstant),
      changeTextColor(symbolColumnTextColor()) {}

std::optional<QColor> InformativeColumnItem::textColorForCell(const DecimalCellItem& /*cell*/) const {
    return changeTextColor.currentColor();
}

double InformativeColumnItem::iconWidth(const RowItem& row, double rowHeight,
                                        const TablePanelHooks* hooks) const {
    double width = 0;
    switch (typeFor(row)) {
    case InformativeColumnType::info: width = row.isSelected ? 12 : 0; break;
    case InformativeColumnType::details:
    case InformativeColumnType::close: width = rowHeight; break;
    case InformativeColumnType::checkbox:
    case InformativeColumnType::link:
    case InformativeColumnType::none: break;
    }
    // An instrument some panel follows shows the mark of its live quotes.
    if (const SymbolInfo* symbol = row.symbolObject(); symbol != nullptr && hooks != nullptr) {
        if (hooks->quotesFollowed(symbol->symbolID())) {
            width = 12;
        }
    }
    return width;
}

} // namespace quantelo
