#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class CellItem;
class RowItem;

// A number and the direction of its last change (-1 down, +1 up), for
// columns that know the direction better than a cell comparing its values.
struct ValueWithDirection {
    std::optional<double> value;
    std::optional<int> direction;
};

// How a column can be filtered from its header.
enum class ColumnFilterType { none, text };

// A table column: its identity, its width and the functions that compute a
// row's number, text and grouping key. The table-panel base completes it with
// its header menu and settings. Main thread only.
class ColumnItem {
public:
    ColumnItem(std::string identifier, std::string title, double width);
    virtual ~ColumnItem();

    std::string identifier;
    std::string title;
    // The column's own width; the table scales the visible columns to its content.
    double width = 0;
    bool hidden = false;
    bool isConstant = false;
    bool available = true;
    ColumnFilterType filterType = ColumnFilterType::none;
    // Numbered by ColumnsDictionary::append: creation order.
    int tag = -1;
    int columnOrder = -1;

    std::function<std::optional<double>(const RowItem&)> realValue;
    // Used when `realValue` is not set: the number with its direction.
    std::function<ValueWithDirection(const RowItem&)> realValueWithDirection;
    std::function<std::optional<std::string>(const RowItem&)> stringValue;
    std::function<std::optional<std::string>(const RowItem&)> groupingValue;

    // A new cell of this column's kind for the row.
    virtual std::shared_ptr<CellItem> makeCellItem(const std::shared_ptr<RowItem>& row,
                                                   const std::shared_ptr<ColumnItem>& column) const;
};

} // namespace quantelo
