/*
 * Shows a list of records as a two-column table, a title on the left and an editor on the right,
 * with an optional bar to add and remove rows. The records in values are the source: reloadData
 * makes one table row for each, and makeCellView asks the presenter for the property that stands
 * for a record. The delegate supplies new records and hears of each addition or removal after
 * values has changed but before the table is updated.
 */
#include "properties/editors/PropertyTable.h"

#include "controls/views/Font.h"
#include "theme/Colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quantelo {

PropertyTable::PropertyTable(PropertyTableRecords records, bool editable, const QRect& frame, QWidget* parent)
    : QWidget(parent), cellColor(Colors::shared().tableCellBackgroundColor()), values(std::move(records)) {
    setGeometry(frame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    tableView = new PropertyTableView(this);
    QPalette cells = tableView->palette();
    cells.setColor(QPalette::Base, cellColor);
    cells.setColor(QPalette::AlternateBase, Colors::shared().tableOddRowBackgroundColor());
    cells.setColor(QPalette::Text, Colors::shared().textFieldTextColor());
    tableView->setPalette(cells);
    layout->addWidget(tableView, 1);
    // Style sheets write the namespace separator as two hyphens. Naming the class keeps the border
    // off the child widgets, which a bare rule would also reach.
    setStyleSheet(QStringLiteral("quantelo--PropertyTable { border: 1px solid %1; }")
                      .arg(Colors::shared().hyperlinkTextColor().name()));
    if (editable) {
        buttonBar_ = new QWidget(this);
        buttonBar_->setFixedHeight(barHeight);
        buttonBar_->setAutoFillBackground(true);
        QPalette palette = buttonBar_->palette();
        palette.setColor(QPalette::Window, Colors::shared().scrollerBackgroundColor());
        buttonBar_->setPalette(palette);
        auto* bar = new QHBoxLayout(buttonBar_);
        bar->setContentsMargins(0, 0, 0, 0);
        bar->setSpacing(0);
        addButton_ = new QToolButton(buttonBar_);
        addButton_->setText(QStringLiteral("+"));
        removeButton_ = new QToolButton(buttonBar_);
        removeButton_->setText(QString::fromUtf8("\u2212"));
        for (QToolButton* button : {addButton_.data(), removeButton_.data()}) {
            button->setFixedSize(barHeight, barHeight);
            button->setAutoRaise(true);
            bar->addWidget(button);
        }
        bar->addStretch(1);
        connect(addButton_, &QToolButton::clicked, this, [this] { addRow(); });
        connect(removeButton_, &QToolButton::clicked, this, [this] { deleteRow(); });
        layout->addWidget(buttonBar_);
    }
    reloadData();
}

void PropertyTable::addRow() {
    if (delegate == nullptr) {
        return;
    }
    std::shared_ptr<PropertyTableRecord> record = delegate->newValue(*this);
    // The delegate can decline by returning null; the list then stays as it was and no change is
    // reported.
    if (!record) {
        return;
    }
    values.push_back(std::move(record));
    delegate->valuesChanged(*this, values);
    reloadData();
}

void PropertyTable::deleteRow() {
    // selectedRows lists only rows selected across all their columns. If there are several, just
    // the first is deleted.
    const QModelIndexList selected = tableView->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        return;
    }
    const int row = selected.first().row();
    // Table rows and values share their numbering, so the row is checked against the list before
    // it is used to erase.
    if (row < 0 || row >= static_cast<int>(values.size())) {
        return;
    }
    values.erase(values.begin() + row);
    if (delegate != nullptr) {
        delegate->valuesChanged(*this, values);
    }
    tableView->removeRow(row);
}

// Rebuilds all the rows from values. A cell for which makeCellView returns null stays blank, and
// the table takes ownership of the widgets it is given.
void PropertyTable::reloadData() {
    tableView->clearContents();
    tableView->setRowCount(static_cast<int>(values.size()));
    for (int row = 0; row < tableView->rowCount(); ++row) {
        tableView->setRowHeight(row, static_cast<int>(rowHeight));
        for (int column = 0; column < 2; ++column) {
            if (QWidget* cell = makeCellView(column, row)) {
                tableView->setCellWidget(row, column, cell);
            }
        }
    }
}

QWidget* PropertyTable::makeCellView(int column, int row) {
    if (column < 0 || column > 1 || row < 0 || row >= static_cast<int>(values.size()) ||
        presenter == nullptr) {
        return nullptr;
    }
    // The presenter is asked once per cell, so twice for each row: first for the title, then for
    // the editor.
    std::shared_ptr<DynProperty> property =
        presenter->propertyForValue(values[static_cast<std::size_t>(row)], row);
    if (!property) {
        return nullptr;
    }
    auto* cell = new QWidget;
    cell->setObjectName(column == 0 ? titleIdentifier : valueIdentifier);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(4, 4, 8, 4);
    if (column == 0) {
        // A property without a title gets an empty label.
        auto* title = new QLabel(QString::fromStdString(property->title.value_or(std::string())), cell);
        title->setFont(Font::propertyEditor());
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, Colors::shared().hyperlinkTextColor());
        title->setPalette(palette);
        layout->addWidget(title);
        layout->addStretch(1);
        return cell;
    }
    // The shared pointer stored here keeps the property alive while its editor is on show. The
    // search compares pointers, so a presenter that returns the same object on every reload does
    // not make the list grow.
    if (std::find(properties.begin(), properties.end(), property) == properties.end()) {
        properties.push_back(property);
    }
    // The stretch comes before the editor and pushes it to the right edge; in the title column it
    // comes after the label, which stays on the left.
    layout->addStretch(1);
    if (QWidget* editor = property->presentationView()) {
        layout->addWidget(editor);
    }
    return cell;
}

} // namespace quantelo
