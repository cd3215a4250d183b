/*
 * Ties a tape row to its shared read-only record and puts off the cells: makeCellsWhenRead keeps a
 * weak adapter, and refreshCells later builds from that adapter's columns, once.
 */
#include "market/timesales/TimeSalesRowItem.h"

#include "tables/engine/view/QuickTableAdapter.h"
#include "trading/TimeSales.h"

namespace quantelo {

TimeSalesRowItem::TimeSalesRowItem(std::shared_ptr<const TimeSales> record) : RowItem(std::move(record)) {}

const TimeSales* TimeSalesRowItem::timeSales() const { return static_cast<const TimeSales*>(object.get()); }

std::shared_ptr<const TimeSales> TimeSalesRowItem::record() const {
    return std::static_pointer_cast<const TimeSales>(object);
}

void TimeSalesRowItem::setRecord(std::shared_ptr<const TimeSales> record) { object = std::move(record); }

void TimeSalesRowItem::makeCellsWhenRead(std::weak_ptr<const QuickTableAdapter> adapter) {
    cellsFrom_ = std::move(adapter);
    deferCellUpdate();
}

bool TimeSalesRowItem::refreshCells() {
    if (cellsMade) {
        return false;
    }
    const std::shared_ptr<const QuickTableAdapter> adapter = cellsFrom_.lock();
    // With the adapter gone the row stays without cells, and cellsMade stays false.
    if (!adapter) {
        return false;
    }
    // Set ahead of makeCells, so a refresh nested inside it would return at once.
    cellsMade = true;
    cellsFrom_.reset();
    makeCells(adapter->columnsDictionary);
    return true;
}

const TimeSales* TimeSalesRowItem::timeSalesOf(const RowItem& row) {
    const auto* tape = dynamic_cast<const TimeSalesRowItem*>(&row);
    return tape != nullptr ? tape->timeSales() : nullptr;
}

} // namespace quantelo
