/*
 * Draws an adapter's rows as a scrollable table and applies changes to them. A change edits the
 * adapter's arrayRowItems, runs applyFilter and then reloadData, which sorts if asked, updates the
 * totals, corrects the scroll position and requests a repaint. Painting reads
 * filteredArrayRowItems and the column positions stored by layoutColumns. Most row changes are
 * queued on the table's thread, while insertRow, the filter text and the sort descriptor act at
 * once. A table without an adapter is valid and paints only its background.
 */
#include "tables/QuickTable.h"

#include "tables/CellItem.h"
#include "tables/ColumnItem.h"
#include "tables/QuickTableDelegate.h"
#include "theme/Colors.h"

#include <QJsonArray>
#include <QMetaObject>
#include <QMutexLocker>
#include <QPaintEvent>
#include <QPainter>
#include <QThread>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quantelo {

namespace {

// An invalid theme colour is replaced by the fallback, so painting gets a usable colour for each
// part.
QColor tableColor(ColorEntry entry, const QColor& fallback) {
    const QColor& color = Colors::shared().color(entry);
    return color.isValid() ? color : fallback;
}

// Compares pointers, not contents: two equal but separate objects do not match.
bool sameRowObject(const RowItem& row, const std::shared_ptr<const void>& object) {
    return row.object == object;
}

} // namespace

// Qt does not clear the background of an opaque widget, so paintTable has to fill the whole area
// before it draws anything else.
QuickTable::QuickTable(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

QuickTable::~QuickTable() {
    // The adapter is shared and can outlive the table, so its pointer back must go. The check
    // leaves it alone when another table has since become the delegate.
    if (adapter_ && adapter_->delegate == this) {
        adapter_->delegate = nullptr;
    }
}

void QuickTable::setAdapter(std::shared_ptr<QuickTableAdapter> adapter) {
    if (adapter_ && adapter_->delegate == this) {
        adapter_->delegate = nullptr;
    }
    {
        // adapterAtCall takes the same lock, so it gets either the old adapter or the new one and
        // never a pointer in the middle of being replaced.
        QMutexLocker locker(&adapterLock_);
        adapter_ = std::move(adapter);
    }
    if (adapter_) {
        // The delegate is set before the filter runs, so that what the adapter reports about the
        // result can reach this table.
        adapter_->delegate = this;
        adapter_->applyFilter();
    }
    layoutColumns();
    reloadData(true, true, true);
}

std::shared_ptr<QuickTableAdapter> QuickTable::adapter() const { return adapter_; }

// Queued changes take the adapter that is current when they are requested, not when they run. The
// weak pointer does not keep it alive, and a change whose adapter is gone by then is dropped.
std::weak_ptr<QuickTableAdapter> QuickTable::adapterAtCall() const {
    QMutexLocker locker(&adapterLock_);
    return adapter_;
}

void QuickTable::setShowHeader(bool show) {
    showHeader_ = show;
    update();
}

void QuickTable::setShowTotal(bool show) {
    showTotal_ = show;
    update();
}

void QuickTable::setUsesLegacyScrollers(bool legacy) {
    legacyScrollers_ = legacy;
    layoutColumns();
}

double QuickTable::contentWidth() const {
    const double width = this->width();
    // The scroller's strip is taken off the width, but a widget narrower than the strip gives 0
    // and not a negative width.
    return legacyScrollers_ ? std::max(0.0, width - kScrollerWidth) : width;
}

// Scales the visible columns to fill the content width: widths 100 and 300 in a content width of
// 800 give a scale of 2, so the columns span 0 to 200 and 200 to 800. Painting uses only this
// stored result, so a changed width, order or hidden state shows after the next run.
void QuickTable::layoutColumns() {
    columns_.clear();
    if (!adapter_) {
        return;
    }
    double total = 0;
    for (const auto& entry : adapter_->columnsDictionary.entries) {
        if (!entry->second->hidden) {
            total += std::max(0.0, entry->second->width);
        }
    }
    const double content = contentWidth();
    // With no column width or no room yet, the scale stays 1, which avoids a division by zero and
    // columns squeezed to nothing.
    const double scale = total > 0 && content > 0 ? content / total : 1.0;
    double x = 0;
    for (const auto& entry : adapter_->columnsDictionary.entries) {
        const auto& column = entry->second;
        // Both loops must skip the same columns and treat negative widths as 0, or the columns
        // would not add up to the content width.
        if (column->hidden) {
            continue;
        }
        const double width = std::max(0.0, column->width) * scale;
        columns_.push_back({column, x, width});
        x += width;
    }
}

std::vector<RowItemPtr> QuickTable::displayRows() const {
    return adapter_ ? adapter_->filteredArrayRowItems : std::vector<RowItemPtr>{};
}

// The index counts the shown rows from 1: 3 selects shown[2]. An index of 0, or one past the end,
// just clears the selection.
void QuickTable::selectRow(int index) {
    if (!adapter_) {
        return;
    }
    // Clears rows the filter hides too, so that none comes back still selected when the filter
    // changes.
    for (const auto& row : adapter_->arrayRowItems) {
        row->isSelected = false;
    }
    const auto& shown = adapter_->filteredArrayRowItems;
    if (index >= 1 && static_cast<std::size_t>(index) <= shown.size()) {
        shown[static_cast<std::size_t>(index - 1)]->isSelected = true;
    }
    update();
}

void QuickTable::setStartPoint(int row) {
    const int count = adapter_ ? static_cast<int>(adapter_->filteredArrayRowItems.size()) : 0;
    // With 10 rows the first drawn row stays within 0 to 9, so the last row can stand alone at the
    // top. The inner max keeps the upper bound at 0 for an empty table, since std::clamp needs
    // bounds in order.
    startPoint_ = std::clamp(row, 0, std::max(0, count - 1));
    update();
}

int QuickTable::visibleRowCount() const {
    double rowsHeight = height() - (showHeader_ ? rowHeight_ : 0) - (showTotal_ ? rowHeight_ : 0);
    // A partly visible row counts: 190 of free height at a row height of 20 is 9.5 and gives 10.
    // This is the room for rows, whether or not that many exist.
    return std::max(0, static_cast<int>(std::ceil(rowsHeight / rowHeight_)));
}

void QuickTable::setFilterString(const QString& text) {
    if (!adapter_) {
        return;
    }
    // The adapter receives the text in lower case. The rows keep their present order, as the
    // reload below does not sort.
    adapter_->setFilterString(text.toLower().toStdString());
    adapter_->applyFilter();
    reloadData(false, false, true);
}

void QuickTable::setSortDescriptor(QuickTableSortDescriptor descriptor) {
    descriptor_ = std::move(descriptor);
    // An empty key means no sorting: reloadData then leaves the rows in the order they have.
    reloadData(true, true, true);
}

template <typename Work>
void QuickTable::onMainQueue(Work work) {
    // Queued on the table's thread even from the main thread, so changes apply in
    // call order; the event goes with the table when it is destroyed first.
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void QuickTable::removeAllRows() {
    onMainQueue([this, weakAdapter = adapterAtCall()] {
        const auto adapter = weakAdapter.lock();
        if (!adapter) {
            return;
        }
        adapter->arrayRowItems.clear();
        adapter->applyFilter();
        reloadData(false, false, true);
    });
}

void QuickTable::removeRowsWithObjects(std::vector<std::shared_ptr<const void>> objects) {
    onMainQueue([this, weakAdapter = adapterAtCall(), objects = std::move(objects)] {
        const auto adapter = weakAdapter.lock();
        if (!adapter) {
            return;
        }
        // Each object removes at most the first row that holds it, so a second row with the same
        // object stays unless the object is given twice. Null objects match nothing.
        for (const auto& object : objects) {
            auto& rows = adapter->arrayRowItems;
            const auto found = std::find_if(rows.begin(), rows.end(), [&object](const RowItemPtr& row) {
                return row->object && object && sameRowObject(*row, object);
            });
            if (found != rows.end()) {
                rows.erase(found);
                // The filter runs after each removal, so the filtered list does not keep a row
                // that has left arrayRowItems.
                adapter->applyFilter();
            }
        }
        reloadData(false, false, true);
    });
}

// Rows are matched by their object and not by the row pointer, so a row built anew around the same
// object is still found. The given pointers must not be null.
void QuickTable::removeRows(std::vector<RowItemPtr> given) {
    onMainQueue([this, weakAdapter = adapterAtCall(), given = std::move(given)] {
        const auto adapter = weakAdapter.lock();
        if (!adapter) {
            return;
        }
        for (const auto& item : given) {
            auto& rows = adapter->arrayRowItems;
            const auto found = std::find_if(rows.begin(), rows.end(), [&item](const RowItemPtr& row) {
                return sameRowObject(*row, item->object);
            });
            // A row no longer in the table changes nothing.
            if (found != rows.end()) {
                rows.erase(found);
                adapter->applyFilter();
            }
        }
        reloadData(false, false, true);
    });
}

void QuickTable::setRows(std::vector<RowItemPtr> rows, bool resort) {
    // The lambda is mutable so that the captured rows can be moved into the adapter instead of
    // copied.
    onMainQueue([this, weakAdapter = adapterAtCall(), rows = std::move(rows), resort]() mutable {
        const auto adapter = weakAdapter.lock();
        if (!adapter) {
            return;
        }
        adapter->arrayRowItems = std::move(rows);
        adapter->applyFilter();
        reloadData(resort, false, true);
    });
}

void QuickTable::scheduleRowsChange(std::vector<RowItemPtr> rows, bool resort) {
    onMainQueue([this, weakAdapter = adapterAtCall(), rows = std::move(rows), resort] {
        const auto adapter = weakAdapter.lock();
        if (!adapter) {
            return;
        }
        // Unlike setRows, this runs the filter twice, first on the emptied list and then on the
        // new rows, so the old rows are gone from the filtered list before the new ones arrive.
        adapter->arrayRowItems.clear();
        adapter->applyFilter();
        adapter->arrayRowItems.insert(adapter->arrayRowItems.end(), rows.begin(), rows.end());
        adapter->applyFilter();
        reloadData(resort, false, true);
    });
}

void QuickTable::addRows(std::vector<RowItemPtr> rows, bool resort) {
    onMainQueue([this, rows = std::move(rows), resort] {
        // The adapter is looked up when the work runs, so the rows go to the one the table has
        // then, not the one it had at the call.
        if (!adapter_) {
            return;
        }
        // New rows go to the front in the order given: C, D added to A, B gives C, D, A, B.
        adapter_->arrayRowItems.insert(adapter_->arrayRowItems.begin(), rows.begin(), rows.end());
        adapter_->applyFilter();
        reloadData(resort, false, true);
    });
}

void QuickTable::reloadIfNeeded() {
    onMainQueue([this] {
        if (adapter_) {
            // Iterates over a copy of the list, so a change to the adapter's rows during
            // updateCells cannot invalidate the loop.
            const auto rows = adapter_->arrayRowItems;
            bool changed = false;
            for (const auto& row : rows) {
                // updateCells stands first on purpose: with `changed` in front, the short circuit
                // would skip the remaining rows once one had changed.
                changed = row->updateCells() || changed;
                for (const auto& sub : row->subRows) {
                    changed = sub->updateCells() || changed;
                }
            }
            if (changed) {
                reloadData(false, false, true);
            }
        }
    });
}

void QuickTable::reloadRowsIfNeeded(std::vector<RowItemPtr> rows) {
    onMainQueue([this, rows = std::move(rows)] {
        if (!adapter_ || rows.empty()) {
            return;
        }
        bool changed = false;
        // Only the given rows and their sub-rows are updated, and the table reloads only if one of
        // them changed. The pointers must not be null.
        for (const auto& row : rows) {
            changed = row->updateCells() || changed;
            for (const auto& sub : row->subRows) {
                changed = sub->updateCells() || changed;
            }
        }
        if (changed) {
            reloadData(false, false, true);
        }
    });
}

// Acts at once and so must be called on the table's thread. It takes effect before changes that
// are already queued but have not run.
void QuickTable::insertRow(RowItemPtr row) {
    if (!adapter_ || !row) {
        return;
    }
    adapter_->arrayRowItems.insert(adapter_->arrayRowItems.begin(), std::move(row));
    adapter_->applyFilter();
    reloadData(false, false, true);
}

// Does not filter, so code that changed the rows must call applyFilter first.
void QuickTable::reloadData(bool resort, bool /*redrawAll*/, bool /*regroup*/) {
    if (adapter_) {
        if (resort && !descriptor_.key.empty()) {
            // A key that names no column skips the sort, so a descriptor from saved state may
            // refer to a column this table lacks.
            if (const auto column = adapter_->columnsDictionary.column(descriptor_.key)) {
                adapter_->sort(*column, descriptor_.ascending);
            }
        }
        adapter_->isSorted = false;
        adapter_->updateTotals();
        // The row count may have shrunk, so the scroll position is clamped again: a start of 40
        // with 10 rows left becomes 9.
        setStartPoint(startPoint_);
    }
    update();
}

void QuickTable::didApplyFilter(QuickTableAdapter& adapter) {
    if (delegate_ == nullptr) {
        return;
    }
    // The general notice comes first, then exactly one of the two filter notices, depending on
    // whether the adapter is filtered.
    delegate_->quickTableRowsDidChange(*this);
    if (adapter.isFiltered) {
        delegate_->quickTableDidFilterRows(*this, adapter.filteredArrayRowItems);
    } else {
        delegate_->quickTableDidResetFilter(*this);
    }
}

// The key spellings are the saved format, "opendGroups" included: decodeState looks for the same
// strings, so changing one here alone would make stored states unreadable.
QJsonObject QuickTable::encodeState() const {
    QJsonObject state;
    state.insert("isGrouped", isGrouped_);
    QJsonObject groups;
    for (const auto& [name, open] : openGroups_) {
        groups.insert(name, open);
    }
    state.insert("opendGroups", groups);
    state.insert("groupByIdentifier", groupByIdentifier_);
    state.insert("showTotal", showTotal_);
    state.insert("sortingDescriptor", QJsonObject{{"key", QString::fromStdString(descriptor_.key)},
                                                  {"ascending", descriptor_.ascending}});
    QJsonArray columns;
    if (adapter_) {
        // Lists the identifiers in working order, hidden columns among them.
        for (const auto& entry : adapter_->columnsDictionary.entries) {
            columns.append(QString::fromStdString(entry->first));
        }
    }
    state.insert("columnsList", columns);
    return state;
}

// Everything is read into locals and checked before the first member is assigned, so a false
// result leaves the table as it was.
bool QuickTable::decodeState(const QJsonObject& state) {
    const auto grouped = state.value("isGrouped");
    const auto groups = state.value("opendGroups");
    const auto groupBy = state.value("groupByIdentifier");
    const auto total = state.value("showTotal");
    if (!grouped.isBool() || !groups.isObject() || !groupBy.isString() || !total.isBool()) {
        return false;
    }
    QuickTableSortDescriptor descriptor;
    // The sorting descriptor may be absent, which resets it to the default. If present it must be
    // complete: a non-object value becomes an empty object and fails the check below.
    if (state.contains("sortingDescriptor")) {
        const auto sorting = state.value("sortingDescriptor").toObject();
        if (!sorting.value("key").isString() || !sorting.value("ascending").isBool()) {
            return false;
        }
        descriptor = {sorting.value("key").toString().toStdString(), sorting.value("ascending").toBool()};
    }
    std::map<QString, bool> openGroups;
    // Group entries are read and checked only in a grouped state; otherwise the open groups end up
    // empty.
    if (grouped.toBool()) {
        const QJsonObject members = groups.toObject();
        for (auto it = members.begin(); it != members.end(); ++it) {
            if (!it.value().isBool()) {
                return false;
            }
            openGroups[it.key()] = it.value().toBool();
        }
    }
    isGrouped_ = grouped.toBool();
    openGroups_ = std::move(openGroups);
    groupByIdentifier_ = groupBy.toString();
    showTotal_ = total.toBool();
    // The sort is only stored here. The rows take its order at the next reloadData that asks for
    // sorting.
    descriptor_ = std::move(descriptor);
    update();
    return true;
}

void QuickTable::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A widget with no area keeps its last column layout instead of computing one for zero width.
    if (width() > 0 && height() > 0) {
        layoutColumns();
    }
}

void QuickTable::wheelEvent(QWheelEvent* event) {
    if (delegate_ != nullptr) {
        delegate_->quickTableWillHandleMouse(*this);
    }
    // One row per notch step of 40 units (a notch is 120).
    const int steps = event->angleDelta().y() / 40;
    if (steps != 0) {
        // A positive delta moves towards the first row: 120 gives 3 steps, so a start of 10
        // becomes 7. setStartPoint stops it at either end.
        setStartPoint(startPoint_ - steps);
    }
    event->accept();
    // Sent for each wheel event, even when the position did not change.
    if (delegate_ != nullptr) {
        delegate_->quickTableDidScroll(*this);
    }
}

void QuickTable::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    try {
        paintTable(painter);
    } catch (...) {
        // A failing cell must not take the window down: the frame stays as drawn.
    }
}

// Layers go from back to front: the row's background, the delegate's cell background, then either
// the delegate's own drawing or the default text. A cell missing from the row shows just the row's
// background.
void QuickTable::paintRow(QPainter& painter, RowItem& row, double y, const QColor& background,
                          const QColor& text) {
    painter.fillRect(QRectF(0, y, width(), rowHeight_), background);
    for (const auto& visible : columns_) {
        const QRectF rect(visible.x, y, visible.width, rowHeight_);
        const auto cell = row.cellItem(*visible.column);
        if (!cell) {
            continue;
        }
        QColor textColor = text;
        if (delegate_ != nullptr) {
            const auto colors = delegate_->quickTableCellColors(*this, *visible.column, row);
            if (colors.second) {
                painter.fillRect(rect, *colors.second);
            }
            if (colors.first) {
                textColor = *colors.first;
            }
            // True means the delegate has drawn the cell, so the default text is left out. The
            // colour passed already includes the delegate's own choice.
            if (delegate_->quickTableDrawCell(*this, *cell, row, *visible.column, painter, rect, textColor)) {
                continue;
            }
        }
        const auto& value = cell->stringValue();
        if (!value || value->empty()) {
            continue;
        }
        painter.setPen(textColor);
        const int alignment =
            (cell->realValue() ? Qt::AlignRight : Qt::AlignLeft) | static_cast<int>(Qt::AlignVCenter);
        painter.drawText(rect.adjusted(4, 0, -4, 0), alignment, QString::fromStdString(*value));
    }
}

void QuickTable::paintTable(QPainter& painter) {
    const QColor background = tableColor(ColorEntry::tableBackgroundColor, Qt::white);
    const QColor textColor = tableColor(ColorEntry::tableBlackTextColor, Qt::black);
    const QColor grid = tableColor(ColorEntry::tableGridColor, Qt::lightGray);
    painter.fillRect(rect(), background);
    if (!adapter_) {
        return;
    }
    double y = 0;
    if (showHeader_) {
        painter.fillRect(QRectF(0, 0, width(), rowHeight_),
                         tableColor(ColorEntry::tableHeaderColor, Qt::lightGray));
        painter.setPen(textColor);
        for (const auto& visible : columns_) {
            painter.drawText(QRectF(visible.x, 0, visible.width, rowHeight_).adjusted(4, 0, -4, 0),
                             Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(visible.column->title));
        }
        y = rowHeight_;
    }
    const auto& rows = adapter_->filteredArrayRowItems;
    // The totals band takes room only if the adapter has a totals row, so switching it on without
    // one does not leave an empty strip.
    const bool withTotal = showTotal_ && adapter_->totalRowItem != nullptr;
    const double bottom = height() - (withTotal ? rowHeight_ : 0);
    const QColor odd = tableColor(ColorEntry::tableOddRowBackgroundColor, background);
    const QColor even = tableColor(ColorEntry::tableEvenRowBackgroundColor, background);
    const QColor selected = tableColor(ColorEntry::tableSelectedRowBackgroundColor, Qt::darkBlue);
    const QColor selectedText = tableColor(ColorEntry::tableSelectedRowTextColor, Qt::white);
    // The visible band plus one row.
    for (std::size_t index = static_cast<std::size_t>(startPoint_); index < rows.size() && y < bottom;
         ++index) {
        RowItem& row = *rows[index];
        // The stripe follows the row's index in the list and not its place on screen, so a row
        // keeps its shade while scrolling.
        const QColor rowBackground = row.isSelected ? selected : (index % 2 == 0 ? even : odd);
        paintRow(painter, row, y, rowBackground, row.isSelected ? selectedText : textColor);
        y += rowHeight_;
    }
    painter.setPen(grid);
    for (const auto& visible : columns_) {
        // Half a pixel inside the column's right edge: a column ending at 200 gets its line at
        // 199.5, within its own last pixel.
        const double x = visible.x + visible.width - 0.5;
        painter.drawLine(QPointF(x, 0), QPointF(x, bottom));
    }
    // Drawn last because the last row can reach below `bottom`: the totals band then covers the
    // part that sticks out.
    if (withTotal) {
        const double totalY = height() - rowHeight_;
        paintRow(painter, *adapter_->totalRowItem, totalY,
                 tableColor(ColorEntry::tableHeaderColor, Qt::lightGray), textColor);
        painter.setPen(grid);
        painter.drawLine(QPointF(0, totalY), QPointF(width(), totalY));
    }
}

} // namespace quantelo
