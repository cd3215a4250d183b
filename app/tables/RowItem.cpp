#include "tables/RowItem.h"

#include "tables/CellItem.h"
#include "tables/ColumnItem.h"
#include "tables/ColumnsDictionary.h"
#include "tables/ComboBoxCellItem.h"
#include "tables/InformativeColumnItem.h"
#include "trading/MarketOperation.h"

#include <utility>

namespace quantelo {

RowItem::RowItem(std::shared_ptr<const void> object, bool isTotal, bool isChecked)
    : object(std::move(object)), isTotal(isTotal), isChecked(isChecked) {}

RowItem::~RowItem() = default;

void RowItem::makeCells(const ColumnsDictionary& columns) {
    for (const auto& column : columns.orderedColumns()) {
        if (cells_.find(column->tag) != cells_.end()) {
            continue;
        }
        auto cell = column->makeCellItem(shared_from_this(), column);
        if (const auto* informative = dynamic_cast<const InformativeColumnItem*>(column.get());
            informative != nullptr && cell &&
            informative->typeFor(*this) == InformativeColumnType::checkbox) {
            cell->state = isChecked ? CellState::active : CellState::notActive;
        }
        cells_[column->tag] = std::move(cell);
    }
    updateCells();
}

std::shared_ptr<ComboBoxCellItem> RowItem::comboBoxCell() const {
    for (const auto& [tag, cell] : cells_) {
        if (auto comboBox = std::dynamic_pointer_cast<ComboBoxCellItem>(cell)) {
            return comboBox;
        }
    }
    return nullptr;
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
        const auto column = cell ? cell->columnItem.lock() : nullptr;
        if (!column || column->hidden) {
            continue;
        }
        if (cell->update()) {
            changed = true;
        }
    }
    return changed;
}

} // namespace quantelo
