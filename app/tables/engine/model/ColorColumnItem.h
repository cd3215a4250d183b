#pragma once

#include "tables/engine/model/ColumnItem.h"

namespace quantelo {

// A column whose cells are colour swatches. Main thread only.
class ColorColumnItem : public ColumnItem {
public:
    using ColumnItem::ColumnItem;

    // A new colour cell, with no colour preset.
    std::shared_ptr<CellItem> makeCellItem(const std::shared_ptr<RowItem>& row,
                                           const std::shared_ptr<ColumnItem>& column) const override;
};

} // namespace quantelo
