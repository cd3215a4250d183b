#pragma once

#include "tables/ColumnItem.h"

#include <functional>

namespace quantelo {

// What an informative cell shows: an icon the button layer draws, a check
// box, a link or nothing.
enum class InformativeColumnType : int { info = 0, details = 1, close = 2, checkbox = 3, link = 4, none = 5 };

// A column of icons and short notes beside them (an info mark, a details or
// close button). The table-panel base completes it with its kinds; here it
// has what the rows renderer reads. Main thread only.
class InformativeColumnItem : public ColumnItem {
public:
    using ColumnItem::ColumnItem;

    // The kind of a row's cell; none without a function.
    std::function<InformativeColumnType(const RowItem&)> type;
    // The text colour of the column's cells, whatever the column colour.
    KXColor changeTextColor{QColor(0, 0, 0, 0)};

    InformativeColumnType typeFor(const RowItem& row) const {
        return type ? type(row) : InformativeColumnType::none;
    }
    // The room kept free at the right of the text for the icon drawn in the
    // cell: 12 for the info mark of a selected row, the row height for a
    // details or close button, nothing otherwise; 12 for a row of an
    // instrument that has quote subscribers.
    double iconWidth(const RowItem& row, double rowHeight) const;
};

} // namespace quantelo
