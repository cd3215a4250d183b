#pragma once

#include "properties/model/DynProperty.h"
#include "tables/ColumnFilterType.h"
#include "tables/ColumnItemFilterState.h"
#include "theme/KXColor.h"

#include <QColor>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class CellItem;
class ColumnItemDelegate;
class DecimalCellItem;
class RowItem;

// A number and the direction of its last change (-1 down, +1 up), for
// columns that know the direction better than a cell comparing its values.
struct ValueWithDirection {
    std::optional<double> value;
    std::optional<int> direction;
};

// A table column: its identity, its width and the functions that compute a
// row's number, text and grouping key. The table-panel base completes it with
// its header menu and settings. Main thread only.
class ColumnItem : public std::enable_shared_from_this<ColumnItem> {
public:
    ColumnItem(std::string identifier, std::string title, double width);
    virtual ~ColumnItem();

    // Stores the hidden state and tells the delegate, changed or not.
    void setHidden(bool isHidden);
    // The delegate is held weakly: it is told only while `lifetime` lives.
    void setColumnItemDelegate(ColumnItemDelegate* delegate, QObject* lifetime);
    ColumnItemDelegate* columnItemDelegate() const;

    std::string identifier;
    std::string title;
    // The column's own width; the table scales the visible columns to its content.
    double width = 0;
    bool hidden = false;
    // The user's own choice from the header menu, beside `hidden`.
    bool hiddenCell = false;
    bool isConstant = false;
    bool available = true;
    ColumnFilterType filterType = ColumnFilterType::none;
    ColumnItemFilterState filterState = ColumnItemFilterState::none;
    // Numbered by ColumnsDictionary::append: creation order.
    int tag = -1;
    int columnOrder = -1;

    std::function<std::optional<double>(const RowItem&)> realValue;
    // Used when `realValue` is not set: the number with its direction.
    std::function<ValueWithDirection(const RowItem&)> realValueWithDirection;
    std::function<std::optional<std::string>(const RowItem&)> stringValue;
    std::function<std::optional<std::string>(const RowItem&)> groupingValue;

    // The text colour of the column's cells; alpha 0 leaves the row's colour.
    KXColor textColor{QColor(0, 0, 0, 0)};
    // The background of the column's cells; alpha 0 gives none of its own.
    KXColor backgroundColor{QColor(0, 0, 0, 0)};
    // Absent: numbers to the right, texts to the left.
    std::optional<Qt::Alignment> alignment;

    // The colour a decimal cell takes from its last change; none for the row's.
    virtual std::optional<QColor> textColorForCell(const DecimalCellItem& /*cell*/) const {
        return std::nullopt;
    }
    // Whether the totals row and group headers show this column's total, the
    // text put before it and its alignment; only totalling columns show one.
    virtual bool showsTotal() const { return false; }
    virtual std::string totalPrefix() const { return {}; }
    virtual Qt::Alignment alignmentOfTotal() const { return Qt::AlignRight; }

    // The column's settings: its check-list group first (shown or hidden),
    // to which kinds of columns append their own.
    virtual DynPropertyList getProperties();

    // A new cell of this column's kind for the row.
    virtual std::shared_ptr<CellItem> makeCellItem(const std::shared_ptr<RowItem>& row,
                                                   const std::shared_ptr<ColumnItem>& column) const;

private:
    ColumnItemDelegate* delegate_ = nullptr;
    QPointer<QObject> delegateLifetime_;
};

} // namespace quantelo
