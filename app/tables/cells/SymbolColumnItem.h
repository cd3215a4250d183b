#pragma once

#include "tables/engine/model/ColumnItem.h"

namespace quantelo {

// A column with the symbol's own text colour, which the rows renderer reads.
class SymbolColumnItem : public ColumnItem {
public:
    SymbolColumnItem(std::string identifier, std::string title, double width);
    SymbolColumnItem(std::string identifier, bool hidden, bool available, Qt::Alignment alignment,
                     ColumnFilterType filterType, bool isConstant);

    // Starts as the symbol-column text colour of each theme.
    KXColor changeTextColor;
};

} // namespace quantelo
