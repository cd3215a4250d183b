/*
 * Shows a list of properties as a one-column table with check marks, separators, a select-all box,
 * add and remove buttons and reordering by drag. The view owns the list, and the model keeps no
 * copy: it reads the list through the view and hands check clicks, drags and drops back to it. The
 * mask decides which of the extras are available. Because the model cannot notice a changed list,
 * each replacement or reorder has to be followed by a model reset. Selections, button clicks and
 * new orders are reported to the delegate, when there is one.
 */
#include "properties/editors/DynPropertyTableView.h"

#include "foundation/locale/LanguageSwitch.h"
#include "properties/model/CheckListDynProperty.h"
#include "properties/model/GroupDynProperty.h"
#include "theme/Colors.h"

#include <QAbstractListModel>
#include <QCheckBox>
#include <QDataStream>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIODevice>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPalette>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <iostream>

namespace quantelo {

// The empty defaults let a delegate override just the events it cares about.
void DynPropertyTableViewDelegate::addButtonDidClicked(DynPropertyTableView&) {}
void DynPropertyTableViewDelegate::removeButtonDidClicked(DynPropertyTableView&) {}
void DynPropertyTableViewDelegate::dynPropertiesDidReorder(DynPropertyTableView&, const DynPropertyList&) {}
void DynPropertyTableViewDelegate::dynPropertyDidSelect(DynPropertyTableView&,
                                                        const std::shared_ptr<DynProperty>&) {}

namespace {

// Null both for an empty pointer and for a property of another class; the result is borrowed from
// the shared_ptr.
const CheckListDynProperty* asCheckList(const std::shared_ptr<DynProperty>& property) {
    return dynamic_cast<const CheckListDynProperty*>(property.get());
}

// Only a check list entry can be a separator. A group carrying the same label stays an ordinary
// row.
bool isSeparatorRow(const std::shared_ptr<DynProperty>& property) {
    const CheckListDynProperty* checkList = asCheckList(property);
    return checkList != nullptr && checkList->label() == DynPropertyTableView::separatorLabel;
}

// acceptDrop reads the bytes back as the same QList<int>, so the two must change together.
QByteArray encodeDraggedRows(const QList<int>& rows) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << rows;
    return bytes;
}

} // namespace

// The rows of one table: a view of its owner's list.
class DynPropertyTableModel : public QAbstractListModel {
public:
    explicit DynPropertyTableModel(DynPropertyTableView& table) : QAbstractListModel(&table), table_(table) {}

    // Makes the view read the whole list again. A reset also drops the view's current row and
    // selection, which is why reloadData and acceptDrop select a row afterwards.
    void reset() {
        beginResetModel();
        endResetModel();
    }

    // Repaints the titles without a reset, so selection and scroll position stay. An empty list
    // has no first or last index to announce.
    void labelsChanged() {
        const int rows = rowCount(QModelIndex());
        if (rows > 0) {
            Q_EMIT dataChanged(index(0), index(rows - 1), {Qt::DisplayRole});
        }
    }

    // A flat list: rows have no children, so a valid parent has a count of 0.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(table_.dynProperties().size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const std::shared_ptr<DynProperty> property = propertyAt(index);
        if (!property) {
            return {};
        }
        const bool separator = isSeparatorRow(property);
        const CheckListDynProperty* checkList = asCheckList(property);
        // Check lists and groups have a title; rows of other classes are drawn without text.
        const bool titled = checkList != nullptr || dynamic_cast<const GroupDynProperty*>(property.get());
        switch (role) {
        case Qt::DisplayRole:
            return titled && !separator ? QString::fromStdString(property->label().value_or(std::string{}))
                                        : QVariant();
        case Qt::CheckStateRole:
            if (checkList != nullptr && !separator) {
                return checkList->value() ? Qt::Checked : Qt::Unchecked;
            }
            // An empty value, rather than Unchecked, keeps the view from drawing a box on groups
            // and separators.
            return {};
        // The vertical header sizes rows to their contents, so these heights take effect: a 2
        // pixel bar for a separator, 18 for the rest.
        case Qt::SizeHintRole: return QSize(0, separator ? 2 : 18);
        case Qt::BackgroundRole:
            if (separator) {
                return QColor(Qt::darkGray);
            }
            return {};
        default: return {};
        }
    }

    // Called by the view when the user clicks a check box. The view class stores the value and
    // brings the select-all box up to date; the signal then repaints this row.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::CheckStateRole || !index.isValid()) {
            return false;
        }
        table_.checkListButtonDidClicked(index.row(), value.toInt() == Qt::Checked);
        Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const std::shared_ptr<DynProperty> property = propertyAt(index);
        if (!property) {
            // An invalid index stands for the empty area of the table. Accepting drops there lets
            // a row be dragged to the end of the list.
            return Qt::ItemIsDropEnabled;
        }
        // Separators can be dragged and dropped on, but not selected, which matches selectRow's
        // refusal of them.
        if (isSeparatorRow(property)) {
            return Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
        }
        Qt::ItemFlags flags =
            Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
        if (asCheckList(property) != nullptr) {
            flags |= Qt::ItemIsUserCheckable;
        }
        return flags;
    }

    QStringList mimeTypes() const override { return {DynPropertyTableView::dragType}; }

    QMimeData* mimeData(const QModelIndexList& indexes) const override {
        // The table is in single selection mode, so the first index is the whole drag. A null
        // result makes the view start no drag.
        return indexes.isEmpty() ? nullptr : table_.dragRow(indexes.first().row());
    }

    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction; }

    bool canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const override {
        return data != nullptr && data->hasFormat(DynPropertyTableView::dragType);
    }

    bool dropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                      const QModelIndex& parent) override {
        // On a row or between rows: the same drop row either way.
        const int dropRow = row >= 0 ? row : (parent.isValid() ? parent.row() : rowCount({}));
        return table_.acceptDrop(data, dropRow);
    }

private:
    // Null for an invalid or out-of-range index. The upper check matters because the list can be
    // replaced before the model is reset.
    std::shared_ptr<DynProperty> propertyAt(const QModelIndex& index) const {
        const DynPropertyList& list = table_.dynProperties();
        if (!index.isValid() || index.row() < 0 || index.row() >= static_cast<int>(list.size())) {
            return nullptr;
        }
        return list[static_cast<std::size_t>(index.row())];
    }

    DynPropertyTableView& table_;
};

DynPropertyTableView::DynPropertyTableView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    selectAllContainer_ = new QWidget(this);
    auto* selectAllLayout = new QHBoxLayout(selectAllContainer_);
    selectAllLayout->setContentsMargins(9, 2, 4, 2);
    selectAllCheckmark_ =
        new QCheckBox(QString::fromStdString(localized("PropertiesVC.SelectAll")), selectAllContainer_);
    // Needed to show the mixed state; selectAllAction keeps a user's click from ending in it.
    selectAllCheckmark_->setTristate(true);
    QPalette checkPalette = selectAllCheckmark_->palette();
    // An invalid theme colour leaves the default palette entry in place.
    if (Colors::shared().textFieldTextColor().isValid()) {
        checkPalette.setColor(QPalette::WindowText, Colors::shared().textFieldTextColor());
    }
    selectAllCheckmark_->setPalette(checkPalette);
    selectAllLayout->addWidget(selectAllCheckmark_);
    // clicked fires only for the user's own clicks, so the setCheckState calls in
    // updateSelectAllState do not come back here.
    QObject::connect(selectAllCheckmark_, &QCheckBox::clicked, this, [this] { selectAllAction(); });
    layout->addWidget(selectAllContainer_);

    tableView_ = new QTableView(this);
    model_ = new DynPropertyTableModel(*this);
    tableView_->setModel(model_);
    tableView_->horizontalHeader()->hide();
    tableView_->horizontalHeader()->setStretchLastSection(true);
    tableView_->verticalHeader()->hide();
    tableView_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Without this low minimum the header would stretch the 2 pixel separators to its default
    // minimum height.
    tableView_->verticalHeader()->setMinimumSectionSize(2);
    tableView_->setShowGrid(false);
    tableView_->setFrameShape(QFrame::NoFrame);
    tableView_->setSelectionMode(QAbstractItemView::SingleSelection);
    tableView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView_->setDragDropMode(QAbstractItemView::DragDrop);
    // A drop reorders the list itself: the view must not also remove the
    // dragged row as it would after a move.
    tableView_->setDefaultDropAction(Qt::CopyAction);
    tableView_->setDropIndicatorShown(true);
    // Has to follow setDragDropMode, which switches dragging on. applyTableMask enables it when
    // the mask asks for it.
    tableView_->setDragEnabled(false);
    tableView_->viewport()->setAutoFillBackground(false);
    // Connected after setModel, because setting a model gives the view a new selection model. Both
    // user clicks and selectRow arrive here. The range check covers a list that has shrunk since
    // the last reset.
    QObject::connect(tableView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                     [this](const QModelIndex& current) {
                         if (!current.isValid() || propertyTableDelegate == nullptr ||
                             current.row() >= static_cast<int>(dynProperties_.size())) {
                             return;
                         }
                         propertyTableDelegate->dynPropertyDidSelect(
                             *this, dynProperties_[static_cast<std::size_t>(current.row())]);
                     });
    layout->addWidget(tableView_, 1);

    tableViewControlsContainer_ = new QWidget(this);
    auto* controlsLayout = new QHBoxLayout(tableViewControlsContainer_);
    controlsLayout->setContentsMargins(4, 2, 4, 2);
    addButton_ = new QToolButton(tableViewControlsContainer_);
    addButton_->setText("+");
    removeButton_ = new QToolButton(tableViewControlsContainer_);
    removeButton_->setText(QString::fromUtf8("\u2212"));
    controlsLayout->addWidget(addButton_);
    controlsLayout->addWidget(removeButton_);
    controlsLayout->addStretch(1);
    QObject::connect(addButton_, &QToolButton::clicked, this, [this] { tableViewControlClicked(0); });
    QObject::connect(removeButton_, &QToolButton::clicked, this, [this] { tableViewControlClicked(1); });
    layout->addWidget(tableViewControlsContainer_);
    tableViewControlsContainer_->hide();

    setAutoFillBackground(true);
    QPalette palette = this->palette();
    if (Colors::shared().darkBackgroundColor().isValid()) {
        palette.setColor(QPalette::Window, Colors::shared().darkBackgroundColor());
        palette.setColor(QPalette::Base, Colors::shared().darkBackgroundColor());
    }
    if (Colors::shared().textFieldTextColor().isValid()) {
        palette.setColor(QPalette::Text, Colors::shared().textFieldTextColor());
    }
    setPalette(palette);
}

DynPropertyTableView::~DynPropertyTableView() = default;

QTableView* DynPropertyTableView::tableView() const { return tableView_; }
QCheckBox* DynPropertyTableView::selectAllCheckmark() const { return selectAllCheckmark_; }
QWidget* DynPropertyTableView::selectAllContainer() const { return selectAllContainer_; }
QWidget* DynPropertyTableView::tableViewControlsContainer() const { return tableViewControlsContainer_; }
QToolButton* DynPropertyTableView::addButton() const { return addButton_; }
QToolButton* DynPropertyTableView::removeButton() const { return removeButton_; }

void DynPropertyTableView::setTableMask(PropertyTabTableMask mask) {
    tableMask_ = mask;
    applyTableMask();
}

// Dragging needs the mask in two places: here for the view, and in dragRow, which refuses the
// data.
void DynPropertyTableView::applyTableMask() {
    tableViewControlsContainer_->setVisible(tableMask_.contains(PropertyTabTableMask::tableControls));
    selectAllContainer_->setVisible(tableMask_.contains(PropertyTabTableMask::selectAll));
    const bool dragging = tableMask_.contains(PropertyTabTableMask::dragAndDrop);
    tableView_->setDragEnabled(dragging);
    tableView_->viewport()->setCursor(dragging ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

// Only swaps the list. Call reloadData afterwards, or the table, the select-all box and the remove
// button still reflect the old one.
void DynPropertyTableView::setDynProperties(DynPropertyList properties) {
    dynProperties_ = std::move(properties);
}

void DynPropertyTableView::labelsChanged() {
    if (model_ != nullptr) {
        model_->labelsChanged();
    }
}

void DynPropertyTableView::reloadData() {
    model_->reset();
    // The last remaining entry cannot be removed with the button. Separators count as entries
    // here.
    removeButton_->setEnabled(dynProperties_.size() >= 2);
    updateSelectAllState();
    // selectedIndex is a one-time request: it is cleared before selecting, so the next reload does
    // not repeat it, and a value the delegate sets during the selection is kept. An index out of
    // range stays pending for a later reload.
    if (selectedIndex >= 0 && selectedIndex < static_cast<int>(dynProperties_.size())) {
        const int row = selectedIndex;
        selectedIndex = -1;
        selectRow(row);
    }
}

// Making the row current also triggers currentRowChanged, so the delegate hears of a selection
// made from code just as of a click. Out-of-range rows and separators are ignored.
void DynPropertyTableView::selectRow(int row) {
    if (row < 0 || row >= static_cast<int>(dynProperties_.size()) ||
        isSeparatorRow(dynProperties_[static_cast<std::size_t>(row)])) {
        return;
    }
    const QModelIndex index = model_->index(row, 0);
    tableView_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
}

void DynPropertyTableView::updateSelectAllState() {
    switch (checkListSelection(dynProperties_)) {
    case CheckListSelection::on: selectAllCheckmark_->setCheckState(Qt::Checked); break;
    case CheckListSelection::off: selectAllCheckmark_->setCheckState(Qt::Unchecked); break;
    case CheckListSelection::mixed: selectAllCheckmark_->setCheckState(Qt::PartiallyChecked); break;
    }
}

void DynPropertyTableView::selectAllAction() {
    // Qt has already advanced the box when clicked arrives, and a tristate box goes from unchecked
    // to partial, then checked. Turning partial into checked makes a click on an empty box select
    // everything; from mixed Qt itself moves to checked, and from checked to unchecked.
    if (selectAllCheckmark_->checkState() == Qt::PartiallyChecked) {
        selectAllCheckmark_->setCheckState(Qt::Checked);
    }
    selectAllCheckLists(dynProperties_, selectAllCheckmark_->checkState() == Qt::Checked);
    // The box is set again from the entries themselves, so it shows their real state rather than
    // the click.
    updateSelectAllState();
    model_->reset();
}

// Segment 0 is the add button and 1 the remove button. The list is not touched here: changing it
// and reloading is left to the delegate.
void DynPropertyTableView::tableViewControlClicked(int segment) {
    if (segment != 0 && segment != 1) {
        std::cout << "DynPropertyTableView.tableViewControls:(" << segment
                  << ") ----> Unsupported button. Check DynPropertyTableView TableViewEditorButtons enum."
                  << std::endl;
        return;
    }
    if (propertyTableDelegate == nullptr) {
        return;
    }
    if (segment == 0) {
        propertyTableDelegate->addButtonDidClicked(*this);
    } else {
        propertyTableDelegate->removeButtonDidClicked(*this);
    }
}

void DynPropertyTableView::checkListButtonDidClicked(int row, bool on) {
    if (row < 0 || row >= static_cast<int>(dynProperties_.size())) {
        return;
    }
    // Rows of other classes have no check value and are skipped. The select-all box is recomputed
    // after the value is stored, since it is derived from all entries.
    if (auto* checkList =
            dynamic_cast<CheckListDynProperty*>(dynProperties_[static_cast<std::size_t>(row)].get())) {
        checkList->setValue(on);
        updateSelectAllState();
    }
}

// Null means the row may not be dragged: either the mask has no dragAndDrop, or row 0 is held in
// place while selectAll is on. Otherwise the caller owns the returned data.
QMimeData* DynPropertyTableView::dragRow(int row) const {
    if (!tableMask_.contains(PropertyTabTableMask::dragAndDrop) ||
        (tableMask_.contains(PropertyTabTableMask::selectAll) && row == 0)) {
        return nullptr;
    }
    auto* data = new QMimeData;
    data->setData(dragType, encodeDraggedRows({row}));
    return data;
}

// Moves the dragged entry within the list, tells the delegate the new order, then refreshes the
// table. Returns false, with the list unchanged, when the data has another format, cannot be read
// or names a row outside the list.
bool DynPropertyTableView::acceptDrop(const QMimeData* data, int dropRow) {
    if (data == nullptr || !data->hasFormat(dragType)) {
        return false;
    }
    QByteArray bytes = data->data(dragType);
    QDataStream in(&bytes, QIODevice::ReadOnly);
    QList<int> rows;
    in >> rows;
    const int count = static_cast<int>(dynProperties_.size());
    if (in.status() != QDataStream::Ok || rows.isEmpty() || rows.first() < 0 || rows.first() >= count) {
        return false;
    }
    const int source = rows.first();
    // The count itself is a valid target and means after the last row.
    const int target = std::clamp(dropRow, 0, count);
    // Holds its own reference, so the property stays alive while it is out of the list between
    // erase and insert.
    const std::shared_ptr<DynProperty> moved = dynProperties_[static_cast<std::size_t>(source)];
    // Moving down, A B C D with source 0 and target 2 becomes A B A C D, then B A C D. Inserting
    // behind the source leaves its index valid for the erase.
    if (source < target) {
        // Inserted before the drop row first, it ends one above it.
        dynProperties_.insert(dynProperties_.begin() + target, moved);
        dynProperties_.erase(dynProperties_.begin() + source);
    } else {
        // Moving up, erasing first does not shift the target, which lies at or before the source:
        // A B C D with source 3 and target 1 becomes A B C, then A D B C. With source equal to
        // target the order stays the same.
        dynProperties_.erase(dynProperties_.begin() + source);
        dynProperties_.insert(dynProperties_.begin() + target, moved);
    }
    if (propertyTableDelegate != nullptr) {
        propertyTableDelegate->dynPropertiesDidReorder(*this, dynProperties_);
    }
    model_->reset();
    selectRow(target);
    return true;
}

} // namespace quantelo
