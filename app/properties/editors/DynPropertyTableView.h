#pragma once

#include "properties/editors/PropertyTabTableMask.h"
#include "properties/model/DynProperty.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QCheckBox;
class QMimeData;
class QTableView;
class QToolButton;

namespace quantelo {

class DynPropertyTableView;
class DynPropertyTableModel;

// The owner of a settings table: told of the add and remove buttons, of a new
// order after a drop and of the selected row. Each requirement does nothing
// unless the owner needs it.
class DynPropertyTableViewDelegate {
public:
    virtual ~DynPropertyTableViewDelegate() = default;
    virtual void addButtonDidClicked(DynPropertyTableView& table);
    virtual void removeButtonDidClicked(DynPropertyTableView& table);
    // `properties` is the whole list in its new order; the owner keeps it.
    virtual void dynPropertiesDidReorder(DynPropertyTableView& table, const DynPropertyList& properties);
    virtual void dynPropertyDidSelect(DynPropertyTableView& table,
                                      const std::shared_ptr<DynProperty>& property);
};

// A one-column table of properties: check-list rows (a check box and a title),
// group rows, thin separator rows and plain rows, in the order of the list.
// Around it an optional select-all bar (a tri-state box over every check-list
// row) and an optional add/remove bar. Rows may be reordered by drag. By itself
// the table changes only the check-list values (through their own callbacks)
// and the order of its own list; the rest goes to its delegate. Main thread.
class DynPropertyTableView : public QWidget {
public:
    // The drag type of a dragged row, private to this table.
    static constexpr const char* dragType = "com.property.tab.view.controller.drag.and.drop.type";
    // The label that marks a check-list property as a separator row.
    static constexpr const char* separatorLabel = "SEPARATOR_ITEM_IDENTIFIER";

    explicit DynPropertyTableView(QWidget* parent = nullptr);
    ~DynPropertyTableView() override;

    DynPropertyTableViewDelegate* propertyTableDelegate = nullptr;
    // The row to select at the next reload; consumed (set to -1) when used.
    int selectedIndex = 0;

    PropertyTabTableMask tableMask() const { return tableMask_; }
    // Shows or hides the bars and switches dragging, at once.
    void setTableMask(PropertyTabTableMask mask);

    const DynPropertyList& dynProperties() const { return dynProperties_; }
    void setDynProperties(DynPropertyList properties);
    // Rebuilds the rows from the list and selects selectedIndex when set.
    void reloadData();
    // The rows' properties tell other labels now: the rows show them, the
    // selection kept.
    void labelsChanged();

    // The select-all box was clicked: a mixed box turns on, every check-list
    // row takes the box's state.
    void selectAllAction();
    // The add (0) or remove (1) button was clicked.
    void tableViewControlClicked(int segment);
    // The check box of `row` was clicked.
    void checkListButtonDidClicked(int row, bool on);
    // Recomputes the select-all box from the check-list rows.
    void updateSelectAllState();

    // The drag of `row`, or nothing when the mask refuses it.
    QMimeData* dragRow(int row) const;
    // A drop of a dragged row at `dropRow`; false (and nothing changes) when
    // the data is not a dragged row.
    bool acceptDrop(const QMimeData* data, int dropRow);

    QTableView* tableView() const;
    QCheckBox* selectAllCheckmark() const;
    QWidget* selectAllContainer() const;
    QWidget* tableViewControlsContainer() const;
    QToolButton* addButton() const;
    QToolButton* removeButton() const;

private:
    void applyTableMask();
    void selectRow(int row);

    PropertyTabTableMask tableMask_;
    DynPropertyList dynProperties_;
    QPointer<QTableView> tableView_;
    DynPropertyTableModel* model_ = nullptr;
    QPointer<QCheckBox> selectAllCheckmark_;
    QPointer<QWidget> selectAllContainer_;
    QPointer<QWidget> tableViewControlsContainer_;
    QPointer<QToolButton> addButton_;
    QPointer<QToolButton> removeButton_;
};

} // namespace quantelo
