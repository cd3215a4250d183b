#include "market/timesales/TimeSalesRowItem.h"

#include "trading/TimeSales.h"

namespace quantelo {

TimeSalesRowItem::TimeSalesRowItem(std::shared_ptr<const TimeSales> record) : RowItem(std::move(record)) {}

const TimeSales* TimeSalesRowItem::timeSales() const { return static_cast<const TimeSales*>(object.get()); }

std::shared_ptr<const TimeSales> TimeSalesRowItem::record() const {
    return std::static_pointer_cast<const TimeSales>(object);
}

void TimeSalesRowItem::setRecord(std::shared_ptr<const TimeSales> record) { object = std::move(record); }

const TimeSales* TimeSalesRowItem::timeSalesOf(const RowItem& row) {
    const auto* tape = dynamic_cast<const TimeSalesRowItem*>(&row);
    return tape != nullptr ? tape->timeSales() : nullptr;
}

} // namespace quantelo
