#pragma once

#include "properties/editors/PropertyTableView.h"
#include "properties/kinds/PropertyTableRecord.h"
#include "properties/model/DynProperty.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QToolButton>
#include <QWidget>

namespace quantelo {

class PropertyTable;

// The owner of a PropertyTable's rows: the record of a row the user adds, and
// the records after a row was added or removed.
class PropertyTableDelegate {
public:
    virtual ~PropertyTableDelegate() = default;
    virtual std::shared_ptr<PropertyTableRecord> newValue(PropertyTable& table) = 0;
    virtual void valuesChanged(PropertyTable& table, const PropertyTableRecords& records) = 0;
};

// Supplies the property that presents a record at a row.
class PropertyTablePresenter {
public:
    virtual ~PropertyTablePresenter() = default;
    virtual std::shared_ptr<DynProperty> propertyForValue(const std::shared_ptr<PropertyTableRecord>& record,
                                                          int row) = 0;
};

// A small two-column table of records, one row each, presented by a
// settings property: its title on the left, its editor on the right, right
// aligned. An editable table has a bar of add and remove buttons under it.
// The table keeps every property it placed, each once. Built in code only.
// Main thread.
class PropertyTable : public QWidget {
public:
    static constexpr int barHeight = 20;

    PropertyTable(PropertyTableRecords records, bool editable, const QRect& frame, QWidget* parent = nullptr);

    QPointer<PropertyTableView> tableView;
    double rowHeight = 30;
    QColor cellColor;
    PropertyTableRecords values;
    DynPropertyList properties;
    // Held weakly: the owner outlives the table or unsets them.
    PropertyTableDelegate* delegate = nullptr;
    PropertyTablePresenter* presenter = nullptr;
    QString titleIdentifier = QStringLiteral("title");
    QString valueIdentifier = QStringLiteral("value");

    // The button bar; none for a read-only table.
    QWidget* buttonBar() const { return buttonBar_; }
    QToolButton* addButton() const { return addButton_; }
    QToolButton* removeButton() const { return removeButton_; }

    // Asks the delegate for a record; with one, appends it, hands all
    // records over and reloads.
    void addRow();
    // Removes the selected record, hands the rest over and drops its row;
    // nothing without a selection. The removed row's property stays kept.
    void deleteRow();
    // Rebuilds every row's cells.
    void reloadData();
    // The cell of a column (0 title, 1 value) at a row; none for a row
    // outside the records or without a presented property.
    QWidget* makeCellView(int column, int row);

private:
    QPointer<QWidget> buttonBar_;
    QPointer<QToolButton> addButton_;
    QPointer<QToolButton> removeButton_;
};

} // namespace quantelo
