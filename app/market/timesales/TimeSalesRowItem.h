#pragma once

#include "tables/engine/model/RowItem.h"

#include <memory>

namespace quantelo {

class QuickTableAdapter;
class TimeSales;

// A row of the time and sales tape: one trade print or level 1 quote. The
// feed may give the row a new record while it shows (a merged print); the
// row's cells then read the new one at their next refresh. Main thread only.
class TimeSalesRowItem : public RowItem {
public:
    explicit TimeSalesRowItem(std::shared_ptr<const TimeSales> record);

    // The row's record.
    const TimeSales* timeSales() const;
    std::shared_ptr<const TimeSales> record() const;
    void setRecord(std::shared_ptr<const TimeSales> record);

    // The record of a tape row; none for a row of another kind or without one.
    static const TimeSales* timeSalesOf(const RowItem& row);

    // A row is made without cells. Given its adapter, it makes them at its
    // first read (a cell asked for: the table draws, or reads, the row), so
    // that the rows a flush adds and cuts before they show cost no cells.
    void makeCellsWhenRead(std::weak_ptr<const QuickTableAdapter> adapter);
    bool refreshCells() override;
    bool cellsMade = false;

private:
    std::weak_ptr<const QuickTableAdapter> cellsFrom_;
};

} // namespace quantelo
