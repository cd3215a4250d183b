#pragma once

#include "tables/engine/model/ColumnItem.h"

namespace quantelo {

// A numeric column: its cells remember their previous value, and its total
// may carry a text before it. Main thread only.
class SimpleDecimalColumnItem : public ColumnItem {
public:
    SimpleDecimalColumnItem(std::string identifier, std::string title, double width);
    SimpleDecimalColumnItem(std::string identifier, bool hidden, bool available, Qt::Alignment alignment,
                            ColumnFilterType filterType, bool isConstant);

    // The text shown before the column's total.
    std::string prefixText;

    std::shared_ptr<CellItem> makeCellItem(const std::shared_ptr<RowItem>& row,
                                           const std::shared_ptr<ColumnItem>& column) const override;
    std::string totalPrefix() const override { return prefixText; }
};

} // namespace quantelo
