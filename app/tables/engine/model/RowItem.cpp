#include "tables/engine/model/RowItem.h"

#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/ColumnsDictionary.h"
#include "tables/engine/model/ComboBoxCellItem.h"
#include "tables/engine/model/InformativeColumnItem.h"
#include "trading/MarketOperation.h"
#include "trading/Order.h"
#include "trading/Position.h"

#include <utility>

namespace quantelo {

RowItem::RowItem(std::shared_ptr<const void> object, bool isTotal, bool isChecked)
    : object(std::move(object)), isTotal(isTotal), isChecked(isChecked) {}

std::optional<std::int64_t> RowItem::superPositionID() const {
    const auto* position = dynamic_cast<const Position*>(marketOperation_.get());
    if (position == nullptr || position->isSuperPosition()) {
        return std::nullopt;
    }
    return position->superPositionID;
}

bool RowItem::stopCellsClickable() const {
    const MarketOperation* operation = marketOperation_.get();
    if (dynamic_cast<const Position*>(operation) != nullptr) {
        return !superPositionID().has_value();
    }
    return dynamic_cast<const Order*>(operation) != nullptr;
}

RowItem::~RowItem() {
    // Cells held elsewhere outlive the row: they stop reporting to it.
    const auto release = [this](const CellSlot& slot) {
        if (slot.cell && slot.cell->isNeedUpdate.reportsTo(searchTexts_.staleFlag())) {
            slot.cell->isNeedUpdate.reportTo(nullptr);
        }
    };
    for (const auto& [tag, slot] : untaggedCells_) {
        release(slot);
    }
    for (const auto& slot : cells_) {
        release(slot);
    }
}

const RowItem::CellSlot RowItem::emptySlot_{};

const RowItem::CellSlot& RowItem::untaggedSlot(int tag) const {
    const auto found = untaggedCells_.find(tag);
    return found == untaggedCells_.end() ? emptySlot_ : found->second;
}

RowItem::CellSlot& RowItem::slotToSet(int tag) {
    if (tag < 0) {
        return untaggedCells_[tag];
    }
    const auto index = static_cast<std::size_t>(tag);
    if (index >= cells_.size()) {
        cells_.resize(index + 1);
    }
    return cells_[index];
}

void RowItem::makeCells(const ColumnsDictionary& columns) {
    for (const auto& column : columns.orderedColumns()) {
        if (slotFor(column->tag).isSet) {
            continue;
        }
        auto cell = column->makeCellItem(shared_from_this(), column);
        if (const auto* informative = dynamic_cast<const InformativeColumnItem*>(column.get());
            informative != nullptr && cell &&
            informative->typeFor(*this) == InformativeColumnType::checkbox) {
            cell->state = isChecked ? CellState::active : CellState::notActive;
        }
        keepCell(slotToSet(column->tag), std::move(cell));
    }
    updateCells();
}

std::shared_ptr<ComboBoxCellItem> RowItem::comboBoxCell() const {
    for (const auto& [tag, slot] : untaggedCells_) {
        if (auto comboBox = std::dynamic_pointer_cast<ComboBoxCellItem>(slot.cell)) {
            return comboBox;
        }
    }
    for (const auto& slot : cells_) {
        if (auto comboBox = std::dynamic_pointer_cast<ComboBoxCellItem>(slot.cell)) {
            return comboBox;
        }
    }
    return nullptr;
}

std::shared_ptr<CellItem> RowItem::cellItem(const ColumnItem& column) const {
    return slotFor(column.tag).cell;
}

CellItem* RowItem::cellFor(const ColumnItem& column) const { return slotFor(column.tag).cell.get(); }

void RowItem::setMarketOperation(std::shared_ptr<const MarketOperation> operation) {
    object = operation;
    marketOperation_ = std::move(operation);
}

void RowItem::setCell(int tag, std::shared_ptr<CellItem> cell) { keepCell(slotToSet(tag), std::move(cell)); }

void RowItem::keepCell(CellSlot& slot, std::shared_ptr<CellItem> cell) {
    bool* const stale = searchTexts_.staleFlag();
    if (slot.cell && slot.cell != cell && slot.cell->isNeedUpdate.reportsTo(stale)) {
        slot.cell->isNeedUpdate.reportTo(nullptr);
    }
    if (cell) {
        cell->isNeedUpdate.reportTo(stale);
    }
    slot.isSet = true;
    slot.cell = std::move(cell);
    searchTexts_.markStale();
}

bool RowItem::updateCells() {
    bool changed = false;
    const auto updateOne = [&changed](std::shared_ptr<CellItem> cell) {
        const auto column = cell ? cell->columnItem.lock() : nullptr;
        if (column && !column->hidden && cell->update()) {
            changed = true;
        }
    };
    // In tag order, as the cells were kept before.
    for (const auto& [tag, slot] : untaggedCells_) {
        updateOne(slot.cell);
    }
    // By index: a refresh may add cells.
    for (std::size_t index = 0; index < cells_.size(); ++index) {
        updateOne(cells_[index].cell);
    }
    return changed;
}

} // namespace quantelo
