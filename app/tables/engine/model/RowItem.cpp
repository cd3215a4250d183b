#include "tables/engine/model/RowItem.h"

#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColorCellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/ColumnsDictionary.h"
#include "tables/engine/model/ComboBoxCellItem.h"
#include "tables/engine/model/InformativeColumnItem.h"
#include "trading/MarketOperation.h"
#include "trading/Order.h"
#include "trading/Position.h"

#include <algorithm>
#include <utility>

namespace quantelo {

namespace {

// Room for one cell of the common kinds with its shared-pointer control
// block (the counts, its table and the allocator), rounded to the alignment.
constexpr std::size_t kCellRoom =
    (std::max({sizeof(CellItem), sizeof(DecimalCellItem), sizeof(ColorCellItem)}) + 4 * sizeof(void*) +
     alignof(std::max_align_t) - 1) /
    alignof(std::max_align_t) * alignof(std::max_align_t);

} // namespace

RowItem::RowItem(std::shared_ptr<const void> object, bool isTotal, bool isChecked)
    : object(std::move(object)), isTotal(isTotal), isChecked(isChecked) {}

std::optional<std::int64_t> RowItem::superPositionID() const {
    if (positionView_ == nullptr || positionView_->isSuperPosition()) {
        return std::nullopt;
    }
    return positionView_->superPositionID;
}

bool RowItem::stopCellsClickable() const {
    if (positionView_ != nullptr) {
        return !superPositionID().has_value();
    }
    return orderView_ != nullptr;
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

std::shared_ptr<CellItem> RowItem::newCell(const std::shared_ptr<ColumnItem>& column) {
    return newCell(column, shared_from_this());
}

std::shared_ptr<CellItem> RowItem::newCell(const std::shared_ptr<ColumnItem>& column,
                                           const std::shared_ptr<RowItem>& self) {
    auto cell = column->makeCellItem(self, column);
    if (const InformativeColumnItem* informative = column->asInformative();
        informative != nullptr && cell && informative->typeFor(*this) == InformativeColumnType::checkbox) {
        cell->state = isChecked ? CellState::active : CellState::notActive;
    }
    return cell;
}

void RowItem::makeDeferredCell(CellSlot& slot) {
    const std::shared_ptr<ColumnItem> column = slot.deferred.lock();
    slot.deferred.reset();
    if (column) {
        // In what is left of the row's block, if anything.
        const ScopedCellBlock inBlock(cellBlock_.get());
        keepCell(slot, newCell(column));
        // A shown column's cell that makeCellsWhenAsked put off gets the
        // first refresh makeCells gives it.
        if (cellsWhenAsked_ && !column->hidden && slot.cell) {
            slot.cell->updateOwingConstantText();
        }
    }
}

void RowItem::makeCellsWhenAsked(const ColumnsDictionary& columns) {
    int lastTag = -1;
    for (const auto& entry : columns.dictionary.entries) {
        if (const ColumnItem* column = entry->value.get()) {
            lastTag = std::max(lastTag, column->tag);
        }
    }
    if (lastTag >= 0 && cells_.size() <= static_cast<std::size_t>(lastTag)) {
        cells_.resize(static_cast<std::size_t>(lastTag) + 1);
    }
    for (const auto& entry : columns.dictionary.entries) {
        const std::shared_ptr<ColumnItem>& column = entry->value;
        if (!column) {
            continue;
        }
        const CellSlot& stored = storedSlot(column->tag);
        if (stored.isSet || stored.isDeferred()) {
            continue;
        }
        slotToSet(column->tag).deferred = column;
    }
    cellsWhenAsked_ = true;
}

void RowItem::makeCells(const ColumnsDictionary& columns) {
    // Tables make thousands of rows at a time: the columns are walked in
    // place, the slots are made at once, the row is shared once for all its
    // cells, and the shown columns' cells share one piece of memory.
    const std::shared_ptr<RowItem> self = shared_from_this();
    int lastTag = -1;
    std::size_t shown = 0;
    for (const auto& entry : columns.dictionary.entries) {
        if (const ColumnItem* column = entry->value.get()) {
            lastTag = std::max(lastTag, column->tag);
            shown += column->hidden ? 0 : 1;
        }
    }
    if (lastTag >= 0 && cells_.size() <= static_cast<std::size_t>(lastTag)) {
        cells_.resize(static_cast<std::size_t>(lastTag) + 1);
    }
    if (cellBlock_.get() == nullptr && shown > 0) {
        cellBlock_ = CellBlockShare(CellBlock::make(shown * kCellRoom));
    }
    const ScopedCellBlock inBlock(cellBlock_.get());
    for (const auto& entry : columns.dictionary.entries) {
        const std::shared_ptr<ColumnItem>& column = entry->value;
        if (!column) {
            continue;
        }
        const CellSlot& stored = storedSlot(column->tag);
        if (stored.isSet || stored.isDeferred()) {
            continue;
        }
        CellSlot& slot = slotToSet(column->tag);
        if (column->hidden) {
            slot.deferred = column;
            continue;
        }
        keepCell(slot, newCell(column, self));
    }
    updateCells(true);
}

std::shared_ptr<ComboBoxCellItem> RowItem::comboBoxCell() const {
    // Every cell there is to have, so that a hidden column's drop-down counts.
    for (const auto& [tag, slot] : untaggedCells_) {
        slotFor(tag);
    }
    for (std::size_t index = 0; index < cells_.size(); ++index) {
        slotFor(static_cast<int>(index));
    }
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

bool RowItem::hasCell(const ColumnItem& column) const {
    const CellSlot& slot = storedSlot(column.tag);
    return slot.isDeferred() || slot.cell != nullptr;
}

void RowItem::setMarketOperation(std::shared_ptr<const MarketOperation> operation) {
    object = operation;
    positionView_ = dynamic_cast<const Position*>(operation.get());
    orderView_ = positionView_ == nullptr ? dynamic_cast<const Order*>(operation.get()) : nullptr;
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
    slot.deferred.reset();
    searchTexts_.markStale();
}

bool RowItem::updateCells() { return updateCells(false); }

bool RowItem::updateCells(bool owingConstantTexts) {
    // Cleared first: a cell's refresh may read the row's other cells.
    cellsDue_ = false;
    bool changed = refreshCells();
    const auto updateOne = [&changed, owingConstantTexts](CellItem* cell) {
        const auto column = cell != nullptr ? cell->columnItem.lock() : nullptr;
        if (column && !column->hidden &&
            (owingConstantTexts ? cell->updateOwingConstantText() : cell->update())) {
            changed = true;
        }
    };
    // A put-off cell is made once its column shows. The slot keeps the cell
    // while it is updated (an update does not change the row's cells).
    const auto madeIfShown = [this](CellSlot& slot) {
        if (slot.isDeferred()) {
            const auto column = slot.deferred.lock();
            if (column && !column->hidden) {
                makeDeferredCell(slot);
            }
        }
        return slot.cell.get();
    };
    // In tag order, as the cells were kept before.
    for (auto& [tag, slot] : untaggedCells_) {
        updateOne(madeIfShown(slot));
    }
    // By index: a refresh may add cells.
    for (std::size_t index = 0; index < cells_.size(); ++index) {
        updateOne(madeIfShown(cells_[index]));
    }
    // Every shown column's cell is made now.
    cellsWhenAsked_ = false;
    return changed;
}

} // namespace quantelo
