#pragma once

#include "tables/engine/model/CellItem.h"

#include <QColor>

#include <optional>

namespace quantelo {

// A cell that shows a colour swatch; it has no colour until its row or
// column gives one. Main thread only.
class ColorCellItem : public CellItem {
public:
    ColorCellItem(std::weak_ptr<RowItem> row, std::weak_ptr<ColumnItem> column);

    std::optional<QColor> color;
};

} // namespace quantelo
