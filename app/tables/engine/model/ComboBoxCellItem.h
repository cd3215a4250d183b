#pragma once

#include "tables/engine/model/CellItem.h"

#include <QImage>
#include <QSizeF>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// A drop-down cell: its choices, the chosen one and the arrow drawn beside
// the text. The rows renderer draws it and keeps its hit rectangles.
class ComboBoxCellItem : public CellItem {
public:
    ComboBoxCellItem(std::weak_ptr<RowItem> row, std::weak_ptr<ColumnItem> column);

    bool isFocused = false;
    // The image "arrowDown"; null when the resources lack it.
    QImage imgArrDown;
    QSizeF imgArrSize{8, 5};
    std::function<void()> tappedAction;
    std::optional<std::vector<std::string>> items;
    int selectedIndex = 0;
};

} // namespace quantelo
