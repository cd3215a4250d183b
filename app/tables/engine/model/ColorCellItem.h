#pragma once

#include "tables/engine/model/CellItem.h"

#include <QColor>

#include <optional>

namespace quantelo {

// The cell of a colour column, one per row. Its preset colour is absent when
// the column makes it. Main thread only.
class ColorCellItem : public CellItem {
public:
    ColorCellItem(std::weak_ptr<RowItem> row, std::weak_ptr<ColumnItem> column);

    std::optional<QColor> presetColor;
};

} // namespace quantelo
