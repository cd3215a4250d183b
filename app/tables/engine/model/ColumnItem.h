#pragma once

#include "properties/model/DynProperty.h"
#include "tables/engine/model/ColumnFilterType.h"
#include "tables/engine/model/ColumnItemFilterState.h"
#include "theme/KXColor.h"

#include <QColor>
#include <QFont>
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
class InformativeColumnItem;
class RowItem;

// A number and the direction of its last change (-1 down, +1 up), for
// columns that know the direction better than a cell comparing its values.
struct ValueWithDirection {
    std::optional<double> value;
    std::optional<int> direction;
};

// A table column: its identity, its width, the functions that compute a
// row's number, text and grouping key, how it sorts, aligns and colours its
// cells, whether it may and does show, and the settings the user edits for
// it. Main thread only.
class ColumnItem : public std::enable_shared_from_this<ColumnItem> {
public:
    // The identifier of separator columns.
    static constexpr const char* separatorIdentifier = "SEPARATOR_ITEM_IDENTIFIER";
    // The narrowest a column may be.
    static constexpr double minimumWidth = 30;

    ColumnItem(std::string identifier, std::string title, double width);
    // The header text is the identifier looked up as a localisation key, which
    // is also the sort key; the column is hidden when the user hid it or when
    // it is not available.
    ColumnItem(std::string identifier, bool hidden, bool available, Qt::Alignment alignment,
               ColumnFilterType filterType, bool isConstant);
    virtual ~ColumnItem();

    // Stores the hidden state and tells the delegate, changed or not.
    void setHidden(bool isHidden);
    // The settings check box: a change of the user's choice stores it and
    // hides the column when hidden by the user or unavailable (telling the
    // delegate); the state it already has changes nothing.
    void setShownFromSettings(bool visible);
    // The delegate is held weakly: it is told only while `lifetime` lives.
    void setColumnItemDelegate(ColumnItemDelegate* delegate, QObject* lifetime);
    ColumnItemDelegate* columnItemDelegate() const;

    std::string identifier;
    // The header text.
    std::string title;
    // The localisation key of the title; also the sort key.
    std::string localizabeStringKey;
    // The column's own width; the table scales the visible columns to its content.
    double width = 0;
    // A header drag never makes the column narrower.
    double minWidth = minimumWidth;
    bool hidden = false;
    // The user's own choice from the header menu, beside `hidden`.
    bool hiddenCell = false;
    bool isConstant = false;
    bool available = true;
    ColumnFilterType filterType = ColumnFilterType::none;
    ColumnItemFilterState filterState = ColumnItemFilterState::none;
    // The panel hid the column for good: the header menu does not list it.
    bool isInvisible = false;
    // The second column of a pair with the same identifier: its settings keys
    // end in `secondaryString`, ".secondary" once its settings were built.
    bool isSecondary = false;
    std::string secondaryString;
    // A click on the header sorts by this column, in its current direction.
    bool allowSorting = true;
    bool ascending = true;
    std::optional<QFont> font;
    std::optional<QFont> headerFont;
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
    // The column as an informative column (cells of several kinds); null
    // for other columns. Asked once per cell made, so no cast is needed.
    virtual const InformativeColumnItem* asInformative() const { return nullptr; }
    virtual bool showsTotal() const { return false; }
    virtual std::string totalPrefix() const { return {}; }
    virtual Qt::Alignment alignmentOfTotal() const { return Qt::AlignRight; }

    // The column's settings: its check box (shown or hidden) with the column
    // index label, the content alignment and the column colours under it, to
    // which kinds of columns append their own.
    virtual DynPropertyList getProperties();

    // A new cell of this column's kind for the row.
    virtual std::shared_ptr<CellItem> makeCellItem(const std::shared_ptr<RowItem>& row,
                                                   const std::shared_ptr<ColumnItem>& column) const;

protected:
    // "property.ContentAlignment" and "property.columnColors" (with the
    // suffix) under the column's check box.
    void appendAppearanceProperties(DynPropertyList& properties, const std::string& suffix);

private:
    ColumnItemDelegate* delegate_ = nullptr;
    QPointer<QObject> delegateLifetime_;
};

} // namespace quantelo
