#include "tables/RowItem.h"

#include "tables/CellItem.h"
#include "tables/ColumnItem.h"
#include "tables/ColumnsDictionary.h"
#include "trading/MarketOperation.h"

#include <utility>

namespace quantelo {

RowItem::RowItem(std::shared_ptr<const void> object) : object(std::move(object)) {}

RowItem::~RowItem() = default;

void RowItem::makeCells(const ColumnsDictionary& columns) {
    for (const auto& column : columns.orderedColumns()) {
        if (cells_.find(column->tag) == cells_.end()) {
            cells_[column->tag] = column->makeCellItem(shared_from_this(), column);
        }
    }
}

std::shared_ptr<CellItem> RowItem::cellItem(const ColumnItem& column) const {
    const auto found = cells_.find(column.tag);
    return found == cells_.end() ? nullptr : found->second;
}

void RowItem::setMarketOperation(std::shared_ptr<const MarketOperation> operation) {
    object = operation;
    marketOperation_ = std::move(operation);
}

void RowItem::setCell(int tag, std::shared_ptr<CellItem> cell) { cells_[tag] = std::move(cell); }

bool RowItem::updateCells() {
    bool changed = false;
    for (auto& [tag, cell] : cells_) {
        if (cell && cell->update()) {
            changed = true;
        }
    }
    return changed;
}

} // namespace quantelo
