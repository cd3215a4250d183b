/*
 * Gives the column filters their common handling of a weakly held column: checking availability,
 * writing the filter state, fetching a row's cell and adding the shared menu items. The column is
 * locked anew on each use, so once it has gone these calls give false or null or do nothing.
 * showFilterState touches only the column; telling the owner is the separate step callOnChange,
 * which the derived models run after it.
 */
#include "tables/filters/FilteringModel.h"

#include "foundation/locale/LanguageSwitch.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/ColumnItemDelegate.h"
#include "tables/engine/model/RowItem.h"

#include <QMenu>
#include <QWidgetAction>

namespace quantelo {

FilteringModel::FilteringModel(const std::shared_ptr<ColumnItem>& column) : columnItem(column) {}

FilteringModel::~FilteringModel() = default;

bool FilteringModel::columnAvailable() const {
    const auto column = columnItem.lock();
    return column && column->available;
}

void FilteringModel::showFilterState(bool active) const {
    const auto column = columnItem.lock();
    if (!column) {
        return;
    }
    column->filterState = active ? ColumnItemFilterState::active : ColumnItemFilterState::none;
    if (auto* delegate = column->columnItemDelegate()) {
        delegate->columnAppearanceDidChange(*column);
    }
}

void FilteringModel::callOnChange() const {
    if (onChange) {
        onChange();
    }
}

std::shared_ptr<CellItem> FilteringModel::cellOf(const RowItem& row) const {
    const auto column = columnItem.lock();
    if (!column) {
        return nullptr;
    }
    auto cell = row.cellItem(*column);
    if (cell && cell->isNeedUpdate) {
        // The result is dropped: the call is made to refresh the stale cell before callers read
        // it.
        cell->stringValue();
    }
    return cell;
}

void FilteringModel::addViewItem(QMenu& menu, QWidget* view) {
    // The menu owns the action and the action owns the view, so destroying the menu destroys both.
    auto* item = new QWidgetAction(&menu);
    item->setDefaultWidget(view);
    menu.addAction(item);
}

void FilteringModel::addClearItem(QMenu& menu, std::function<void()> clear) {
    menu.addSeparator();
    menu.addAction(QString::fromStdString(localized("table.clear")), &menu, std::move(clear));
}

} // namespace quantelo
