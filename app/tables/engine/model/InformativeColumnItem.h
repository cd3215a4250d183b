#pragma once

#include "tables/engine/model/DecimalColumnItem.h"

#include <functional>

namespace quantelo {

class TablePanelHooks;

// What an informative cell shows: an icon the button layer draws, a check
// box, a link or nothing.
enum class InformativeColumnType : int { info = 0, details = 1, close = 2, checkbox = 3, link = 4, none = 5 };

// A column of icons and short notes beside them (an info mark, a details or
// close button, a check box, a link), one kind per row; its text takes one
// colour and its background follows the decimal rule. Main thread only.
class InformativeColumnItem : public DecimalColumnItem {
public:
    InformativeColumnItem(std::string identifier, std::string title, double width);
    InformativeColumnItem(std::string identifier, bool hidden, bool available, Qt::Alignment alignment,
                          ColumnFilterType filterType, bool isConstant);

    const InformativeColumnItem* asInformative() const override { return this; }

    // The kind of a row's cell: info for every row unless a panel says more;
    // none when the function is cleared.
    std::function<InformativeColumnType(const RowItem&)> type = [](const RowItem&) {
        return InformativeColumnType::info;
    };
    // The text colour of the column's cells, whatever the column colour;
    // starts as the symbol-column text colour of each theme.
    KXColor changeTextColor;

    InformativeColumnType typeFor(const RowItem& row) const {
        return type ? type(row) : InformativeColumnType::none;
    }
    std::optional<QColor> textColorForCell(const DecimalCellItem& cell) const override;
    // The room kept free at the right of the text for the icon drawn in the
    // cell: 12 for the info mark of a selected row, the row height for a
    // details or close button, nothing otherwise; 12 for a row of an
    // instrument that has quote subscribers (as the table's panel `hooks`
    // answer; none: no instrument has).
    double iconWidth(const RowItem& row, double rowHeight, const TablePanelHooks* hooks) const;
};

} // namespace quantelo
